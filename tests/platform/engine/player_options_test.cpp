#include "platform/engine/player_options.h"

#include "support/console_test.h"

namespace stage {
namespace {

using PlayerOptionsTest = ConsoleTest;

std::variant<PlayerOptions, int> Parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "stage-player");
    return PlayerOptions::Parse(static_cast<int>(arguments.size()), arguments.data());
}

TEST_F(PlayerOptionsTest, ReadsEveryOption) {
    const auto parsed = Parse({"game.pkg", "--data", "/tmp/d", "--size", "640x480", "--headless", "--frames", "10",
                               "--step", "0.05", "--seed", "7", "--screenshot", "last.png"});
    ASSERT_TRUE(std::holds_alternative<PlayerOptions>(parsed));
    const auto& options = std::get<PlayerOptions>(parsed);
    EXPECT_EQ(options.package, "game.pkg");
    EXPECT_EQ(options.data, std::filesystem::path("/tmp/d"));
    EXPECT_EQ(options.size, Vec2i(640, 480));
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 10);
    EXPECT_EQ(options.step, 0.05);
    EXPECT_EQ(options.seed, 7u);
    EXPECT_EQ(options.screenshot, std::filesystem::path("last.png"));
    EXPECT_FALSE(options.input);
    const Engine::Options engine = options.engineOptions();
    EXPECT_EQ(engine.screenSize, Vec2i(640, 480));
    EXPECT_EQ(engine.step, 0.05);
}

TEST_F(PlayerOptionsTest, ABadOptionEndsWithStatusTwoAndOneLine) {
    const std::vector<std::vector<const char*>> cases = {
        {},
        {"game.pkg", "--size", "640"},
        {"game.pkg", "--size", "0x480"},
        {"game.pkg", "--step", "0"},
        {"game.pkg", "--step", "nan"},
        {"game.pkg", "--frames", "-1"},
        {"game.pkg", "--seed", "x"},
        {"game.pkg", "--screenshot", "shot.jpg"},
        {"game.pkg", "--input", "/no/such/file"},
        {"game.pkg", "--window"},
    };
    for (const auto& arguments : cases) {
        const auto parsed = Parse(arguments);
        ASSERT_TRUE(std::holds_alternative<int>(parsed)) << testing::PrintToString(arguments);
        EXPECT_EQ(std::get<int>(parsed), 2);
        EXPECT_EQ(TakeErrors().size(), 1u) << testing::PrintToString(arguments);
    }
}

}  // namespace
}  // namespace stage
