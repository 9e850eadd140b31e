/*
 * Checks that Log::Init raises the level to Information, so debug text sent earlier appears and
 * debug text sent later is dropped.
 */
#include "base/util/log.h"

#include <gmock/gmock.h>

#include "core/log/logcat.h"
#include "support/console_test.h"

namespace stage {
namespace {

// Empty because only its name is used, as the bracketed tag.
class SceneMgr {};

class LogTest : public ConsoleTest {
protected:
    LogTest() {
        Logcat::SetDebugSwitch([] { return true; });
    }
};

TEST_F(LogTest, LogInitSetsInformationAndSaysSo) {
    Log::Dbg("before");
    Log::Init();
    Log::Dbg("after");
    Log::Info<SceneMgr>("Switch scene begin!");
    EXPECT_EQ(Logcat::logLevel, Loglevels::Information);
    EXPECT_THAT(TakeInfos(), testing::ElementsAre("before", "Debug--->False", "[SceneMgr] Switch scene begin!"));
}

}  // namespace
}  // namespace stage
