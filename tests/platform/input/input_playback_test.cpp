/*
 * Checks a scripted input player in three steps: text parsed into events, a loaded script played
 * out over frames, and the search for the point that a tap presses. The parsing checks need no
 * scene, while the playing and tap checks put widgets on the test canvas and draw them first.
 * Played events reach the pointer handlers, whose log is compared after each advance, so both the
 * order of the events and the frame they fall in matter.
 */
#include "platform/input/input_playback.h"

#include "platform/input/input_test.h"
#include "platform/scene/node.h"
#include "platform/util/file.h"
#include "support/temp_folder.h"

namespace stage {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(InputPlaybackParse, ReadsEveryKindOfLine) {
    const auto events = InputPlayback::Parse(
        "# a comment\nwait 3\r\ndown 1.5 2\n\nmove 3 4\nup 5 6\ntext h\xC3\xA9 llo\ntap Panel/OK\n", "in.txt");
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].kind, InputPlayback::Event::Wait);
    EXPECT_EQ(events[0].frames, 3);
    EXPECT_EQ(events[1].kind, InputPlayback::Event::Down);
    EXPECT_EQ(events[1].point, Vec2(1.5f, 2));
    EXPECT_EQ(events[1].line, 3);
    EXPECT_EQ(events[3].point, Vec2(5, 6));
    EXPECT_EQ(events[4].text, "h\xC3\xA9 llo");
    EXPECT_EQ(events[5].kind, InputPlayback::Event::Tap);
    EXPECT_EQ(events[5].text, "Panel/OK");
}

TEST(InputPlaybackParse, NamesTheFileAndLineOfWhatItCannotRead) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait", "in.txt:1: expected wait FRAMES"},     {"wait -1", "in.txt:1: expected wait FRAMES"},
        {"wait 1.5", "in.txt:1: expected wait FRAMES"}, {"down 1", "in.txt:1: expected down X Y"},
        {"move x 2", "in.txt:1: expected move X Y"},    {"wait 1\nup 1 2 3", "in.txt:2: expected up alone"},
        {"tap", "in.txt:1: expected tap NODE"},         {"jump 1", "in.txt:1: expected wait, down, move, up"},
    };
    for (const auto& [text, message] : cases) {
        try {
            InputPlayback::Parse(text, "in.txt");
            // Reached only if the parser accepts the text; without it a missing exception would go
            // unnoticed.
            ADD_FAILURE() << text << " was read";
        } catch (const Error& failure) {
            EXPECT_THAT(failure.what(), HasSubstr(message)) << text;
        }
    }
}

class InputPlaybackTest : public InputTest {};

TEST_F(InputPlaybackTest, PlaysLinesFrameByFrameAndTapsANodeOnceItIsDrawn) {
    Node* panel = Widget(root(), "Panel", {0, 0}, {40, 40});
    panel->AddComponent<Recorder>();
    Node* ok = Widget(panel, "OK", {10, 10}, {10, 10});
    ok->AddComponent<Pressable>();
    ok->SetActive(false);
    Draw();
    TempFolder folder;
    // Canvas (0, 0) is pixel (32, 32), so Panel covers 12 to 52 and OK 37 to 47 on both axes: (22,
    // 22) and (35, 22) hit Panel alone.
    WriteFile(folder.path() / "input.txt", "down 22 22\nwait 2\nmove 35 22\nup 35 22\ntap Panel/OK\ntext done\n");
    InputPlayback::Load(folder.path() / "input.txt");
    EXPECT_EQ(InputPlayback::pending(), 6u);
    Advance(1);
    EXPECT_THAT(TakeLog(), ElementsAre("Panel:enter", "Panel:down", "Panel:potential"));
    Advance(1);
    EXPECT_THAT(TakeLog(), ElementsAre());
    // The two waited frames are over, and move and up play in this one frame, so the drag and the
    // click are logged together.
    Advance(1);
    EXPECT_THAT(TakeLog(),
                ElementsAre("Panel:begin", "Panel:drag", "Panel:up", "Panel:click1", "Panel:end", "Panel:exit"));
    Advance(5);
    EXPECT_EQ(InputPlayback::pending(), 2u) << "the tap waits for its node";
    ok->SetActive(true);
    Advance(2);  // drawn at the end of the first frame, pressed in the next
    EXPECT_THAT(TakeLog(), ElementsAre("Panel:enter", "OK:enter", "OK:down", "Panel:potential"));
    Advance(1);
    EXPECT_THAT(TakeLog(), ElementsAre("OK:up", "OK:click1", "OK:exit", "Panel:exit"));
    EXPECT_EQ(Input::inputString(), "done");
    EXPECT_EQ(InputPlayback::pending(), 0u);
}

TEST_F(InputPlaybackTest, TapsMatchWholeNamesAtTheEndOfThePath) {
    Node* panel = Widget(root(), "Panel", {0, 0}, {40, 40});
    Widget(panel, "XOK", {-10, -10}, {10, 10});
    Widget(panel, "OK", {10, 10}, {10, 10});
    Draw();
    Vec2 point;
    // OK is centred on canvas (10, 10), which is pixel (42, 42). XOK ends in the same letters but
    // is a different whole name.
    ASSERT_TRUE(InputPlayback::FindTapPoint("OK", &point));
    EXPECT_EQ(point, Vec2(42, 42));
    EXPECT_TRUE(InputPlayback::FindTapPoint("Canvas/Panel/OK", &point));
    EXPECT_FALSE(InputPlayback::FindTapPoint("anel/OK", &point));
    EXPECT_FALSE(InputPlayback::FindTapPoint("Other/OK", &point));
}

TEST_F(InputPlaybackTest, AFileThatCannotBeReadIsAnError) {
    TempFolder folder;
    EXPECT_THROW(InputPlayback::Load(folder.path() / "missing.txt"), Error);
}

}  // namespace
}  // namespace stage
