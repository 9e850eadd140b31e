#include <gmock/gmock.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/lua/lua.h"
#include "support/engine_test.h"

namespace stage {
namespace {

using testing::ElementsAre;

class SteppedOsTest : public EngineTest {
protected:
    ~SteppedOsTest() override {
        unsetenv("TZ");
        tzset();
    }
};

// A stepped run starts at 2025-01-01 00:00:00 UTC; a script's dates and times follow the engine's clock there, in
// every time zone (summer time too), and a VM made in another zone reads the same. The socket library's time is the
// clock's too.
TEST_F(SteppedOsTest, ScriptsReadTheSteppedClockInUtcWhateverTheZone) {
    Advance(75);  // 1.5 s
    std::vector<std::string> seen;
    for (const char* zone : {"UTC-3", "UTC+9:30", "CET-1CEST,M3.5.0,M10.5.0/3"}) {
        setenv("TZ", zone, 1);
        tzset();
        LuaState lua;
        lua.Run(R"(
            function Read()
                local t = os.date('*t')
                return table.concat({os.date('%Y-%m-%d %H:%M:%S'), os.date('!%H', 3600), os.date('%H', 7200), t.hour,
                    t.sec, os.time(), os.time({year = 2025, month = 1, day = 2, hour = 0}), os.clock(),
                    require('socket.core').gettime(), os.time({year = 2025, month = 7, day = 1}),
                    os.time(os.date('*t', 1751371200))}, ' ')
            end)",
                "=test");
        seen.push_back(lua.Invoke<std::string>("Read"));
    }
    // The last two are a summer date, which a zone with summer time must not move by its hour.
    const std::string utc =
        "2025-01-01 00:00:01 01 02 0 1 1735689601 1735776000 1.5 1735689601.5 1751371200 1751371200";
    EXPECT_THAT(seen, ElementsAre(utc, utc, utc));
}

}  // namespace
}  // namespace stage
