/*
 * Drives text countdowns through a window's TextCD calls and compares the text of the widget
 * "left" after a known number of frames. Begin takes the end as a point on the client's clock and
 * BeginSomeTime takes a length in milliseconds; pause, resume and stop then act on the same
 * widget. Completion and moment functions are set from Lua and counted by the notes they leave.
 * The extreme values and the calls that have to fail go through the same window.
 */
#include "ui/widgets/ui_text_cd.h"

#include <gmock/gmock.h>

#include "base/time/time_mgr.h"
#include "platform/scene/node.h"
#include "ui/support/ui_fixture.h"
#include "ui/widgets/ui_text.h"
#include "ui/window/ui_behaviour.h"

namespace stage {
namespace {

using namespace std::chrono_literals;

constexpr const char* WINDOW = R"({"nodes": [
  {"name": "Cd", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   "components": {"Canvas": {}, "UIBehaviour": {}}},
  {"name": "left", "parent": 0, "components": {"UIText": {}}},
  {"name": "plain", "parent": 0, "rect": {"sizeDelta": [5, 5]}},
  {"name": "fill", "parent": 0, "rect": {"sizeDelta": [5, 5]}, "components": {"UIImage": {}}}
]})";

class UITextCDTest : public UIFixture {
protected:
    // The template is registered before Start(), and the window is created and shown after it.
    UITextCDTest() {
        Window("Cd", WINDOW);
        Start();
        window = Create("Cd");
        Run("UIMgr.ShowUI('Cd', true, -1, -1)");
    }
    std::string Shown() { return window->FindChildUI("left")->GetComponent<UIText>()->text(); }
    UIBehaviour* window = nullptr;
};

TEST_F(UITextCDTest, EachTypeShowsTheTimeLeftAsItsTableSays) {
    // The first tick comes with the next frame, 20 ms later.
    window->TextCD_Begin("left", 2, 0, "");
    Advance(1);
    ExpectErrors({});
    // One frame of 20 ms passes before the text is read, so 1021 leaves 1001 ms, which type 5
    // rounds up to 2, while 1020 leaves exactly 1000 and shows 1. Type 1 rounds 850 ms to 0.9, and
    // type 4 cuts 2345 ms to 2 seconds and 34 hundredths.
    const std::pair<int, std::pair<int64_t, const char*>> cases[] = {{2, {61520, "01:01"}}, {3, {3725020, "01:02:05"}},
                                                                     {5, {1021, "2"}},      {5, {1020, "1"}},
                                                                     {1, {870, "0.9"}},     {4, {2365, "02:34"}}};
    for (const auto& [type, expected] : cases) {
        window->TextCD_Stop("left");
        window->TextCD_BeginSomeTime("left", type, expected.first, "");
        Advance(1);
        EXPECT_EQ(Shown(), expected.second) << type << " " << expected.first;
    }
    window->TextCD_BeginSomeTime("left", 5, 3000, "{0}s");
    Advance(100ms);
    EXPECT_EQ(Shown(), "3s") << "a format of its own";

    window->TextCD_Stop("left");
    window->TextCD_BeginSomeTime("left", 0, 61520, "");
    Advance(300ms);
    EXPECT_EQ(Shown(), "") << "type 0 is no countdown: its first tick ends it";
    window->TextCD_BeginSomeTime("left", 9, 61520, "");
    Advance(1);
    EXPECT_EQ(Shown(), "01:01") << "an unknown type counts minutes and seconds";
}

// Times at the ends of what a script can give, through every operation that adds to them or takes from them.
TEST_F(UITextCDTest, TimesAtTheEndsOfTheRangeEndOrWaitWithoutOverflowing) {
    constexpr int64_t lowest = std::numeric_limits<int64_t>::min(), highest = std::numeric_limits<int64_t>::max();
    window->TextCD_Begin("left", 2, lowest + 1, "");
    window->TextCD_Pause("left");
    window->TextCD_Resume("left");
    Advance(2);
    EXPECT_EQ(Shown(), "") << "long over";

    // The highest value in milliseconds is 2562047788015 hours. Comparing the first ten digits
    // leaves room for the time that passes during the test.
    window->TextCD_BeginSomeTime("left", 3, highest, "");
    window->TextCD_Pause("left");
    window->TextCD_Resume("left");
    Advance(2);
    EXPECT_THAT(Shown(), testing::StartsWith("2562047788")) << "hours to the end of the clock";

    // The distance from lowest to highest does not fit into int64_t, so a plain end minus start
    // would overflow here. 0L gives the third pair the same type as the other two.
    for (const auto& [start, end] : {std::pair(lowest, highest), std::pair(highest, lowest), std::pair(0L, highest)}) {
        window->Image_AutoFill4TimeStamp("fill", start, end, false, {});
        Advance(2);
    }
}

TEST_F(UITextCDTest, ACountdownEndsEmptyCallsItsFunctionsAndShiftsByItsPause) {
    Run(R"(
        local w = win('Cd')
        w:TextCD_OnComplete('left', function() note('done') end)
        w:TextCD_OnMoment('left', 5000, function() note('moment') end)
        w:TextCD_BeginSomeTime('left', 5, 3000)
    )");
    Advance(1);
    EXPECT_EQ(Calls("moment"), 1) << "already inside the moment on the first tick";
    // A widget of its window, whose running bit covers the pause too.
    auto* cd = window->FindChildUI("left")->GetComponent<UITextCD>();
    EXPECT_EQ(cd->ui(), window);
    window->TextCD_Pause("left");
    Advance(10s);
    EXPECT_TRUE(cd->IsSetFlag(BusinessUI::IS_BEGIN));
    window->TextCD_Resume("left");
    Advance(1);
    EXPECT_EQ(Shown(), "3");
    // About 2960 ms are left after the two ticks so far, since the ten paused seconds do not
    // count; 3100 ms are enough to finish.
    Advance(3100ms);
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(cd->isRunning());
    EXPECT_EQ(Calls("done"), 1);
    EXPECT_EQ(Calls("moment"), 1);

    // Past already: the first tick finishes; a new countdown clears an old pause.
    window->TextCD_Begin("left", 2, TimeMgr::clientStartup() - 5, "");
    Advance(1);
    EXPECT_EQ(Calls("done"), 2);
    // 2200 ms cover the new 2000 but not the old 9000, so a third "done" proves that both the
    // earlier length and its pause were replaced. The functions set at the start still answer,
    // although several countdowns have begun since.
    window->TextCD_BeginSomeTime("left", 5, 9000, "");
    window->TextCD_Pause("left");
    window->TextCD_BeginSomeTime("left", 5, 2000, "");
    Advance(2200ms);
    EXPECT_EQ(Calls("done"), 3);

    // Three failing calls leave four messages: the widget without a text logs two, the unknown
    // name one, and the moment of 0 with an empty function one.
    window->TextCD_Begin("plain", 2, 1, "");
    window->TextCD_Stop("nothing");
    window->TextCD_OnMoment("left", 0, {});
    ExpectErrors({"missing the component of UIText", "not found UIText Component",
                  "Text_StopCD error, ui[Cd:nothing] not found! ",
                  "RegisterMomentCallback Fail!!! remainTime:0 func==null:True"});
}

}  // namespace
}  // namespace stage
