/*
 * Checks which Logcat calls reach the console at each level and how their texts are formed.
 * WriteEach sets the level, writes one line of each kind and collects what arrived through the
 * Take calls of ConsoleTest. Debug lines also need a switch function, which here returns debugOn
 * and counts its calls in switchReads.
 */
#include "core/log/logcat.h"

#include "support/console_test.h"

namespace stage {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

bool debugOn = true;
int switchReads = 0;

class GObject {};

class LogcatTest : public ConsoleTest {
protected:
    // Set anew for each test, because one of them removes the switch.
    LogcatTest() {
        Logcat::SetDebugSwitch([] {
            ++switchReads;
            return debugOn;
        });
    }

    /// One line of each kind, and which of them came through.
    std::vector<std::string> WriteEach(Loglevels level) {
        Logcat::logLevel = level;
        Logcat::Dbg("d");
        Logcat::Info("i");
        Logcat::Warn("w");
        Logcat::Err("e");
        // Dbg and Info lines both arrive as infos, so the result lists infos, then warnings, then
        // errors.
        std::vector<std::string> written = TakeInfos();
        for (const auto& lines : {TakeWarnings(), TakeErrors()})
            written.insert(written.end(), lines.begin(), lines.end());
        return written;
    }
};

TEST_F(LogcatTest, EachLevelLetsThroughWhatIsAtLeastAsSevere) {
    EXPECT_THAT(WriteEach(Loglevels::All), ElementsAre("d", "i", "w", "e"));
    EXPECT_THAT(WriteEach(Loglevels::Debug), ElementsAre("d", "i", "w", "e"));
    EXPECT_THAT(WriteEach(Loglevels::Information), ElementsAre("i", "w", "e"));
    EXPECT_THAT(WriteEach(Loglevels::Warning), ElementsAre("w", "e"));
    EXPECT_THAT(WriteEach(Loglevels::Error), ElementsAre("e"));
    EXPECT_THAT(WriteEach(Loglevels::Exception), IsEmpty());
    EXPECT_THAT(WriteEach(Loglevels::None), IsEmpty());
}

// The level is tested before the switch: at Information a debug line is already ruled out, and the
// switch function is not called.
TEST_F(LogcatTest, DbgNeedsTheDebugSwitchAndReadsItOnlyBelowInformation) {
    debugOn = false;
    EXPECT_THAT(WriteEach(Loglevels::All), ElementsAre("i", "w", "e"));
    switchReads = 0;
    WriteEach(Loglevels::Information);
    EXPECT_EQ(switchReads, 0);
}

TEST_F(LogcatTest, WithoutASwitchDbgIsSilent) {
    Logcat::SetDebugSwitch(nullptr);
    Logcat::Dbg("d {0}", 1);
    EXPECT_THAT(TakeInfos(), IsEmpty());
}

// Without arguments the text is not treated as a format, so "{0}" survives.
TEST_F(LogcatTest, FormsFillPlaceholdersOrLeaveTheTextAlone) {
    Logcat::Info("plain {0}");
    Logcat::Info("{0} and {1}", 7, "x");
    Logcat::Err<GObject>("Asset[{0}] recycle repeat!", "hero");
    EXPECT_THAT(TakeInfos(), ElementsAre("plain {0}", "7 and x"));
    EXPECT_THAT(TakeErrors(), ElementsAre("[GObject] Asset[hero] recycle repeat!"));
}

}  // namespace
}  // namespace stage
