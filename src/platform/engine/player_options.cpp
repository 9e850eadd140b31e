/*
 * Turns the command line into PlayerOptions and those into Engine::Options. Parse lets CLI11 fill
 * plain local variables, checks what the library cannot, and then copies just the options that
 * were given, so an absent one stays nullopt. Every failure inside the try block, whether from the
 * library or from the checks here, ends as one exit status.
 */
#include "platform/engine/player_options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>

#include "platform/util/console.h"

namespace stage {
namespace {

// Splits at the first 'x': "1280x720" gives {1280, 720}. "1280x" fails because there are no digits
// after the cross, and "12x34x5" because the second number stops at an 'x'. Each side must lie in
// 1..16384.
std::optional<Vec2i> ParseSize(std::string_view text) {
    const auto cross = text.find('x');
    if (cross == std::string_view::npos) return std::nullopt;
    Vec2i size;
    const auto number = [](std::string_view digits, int& value) {
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // from_chars accepts a number followed by other text, so the end must be compared as well.
        return error == std::errc() && end == digits.data() + digits.size() && value > 0 && value <= 16384;
    };
    if (!number(text.substr(0, cross), size.x) || !number(text.substr(cross + 1), size.y)) return std::nullopt;
    return size;
}

}  // namespace

std::variant<PlayerOptions, int> PlayerOptions::Parse(int argc, const char* const* argv) {
    PlayerOptions options;
    std::string size, package;
    double step = 0;
    int64_t frames = 0;
    uint64_t seed = 0;
    std::string data, input, screenshot;

    CLI::App app("Plays a Stage package.", "stage-player");
    app.add_option("PACKAGE", package, "The package to play")->required();
    auto* dataOption = app.add_option("--data", data, "The folder of the persistent and cache folders");
    auto* sizeOption = app.add_option("--size", size, "The screen in pixels, as WxH");
    app.add_flag("--headless", options.headless, "No window and no sound device");
    auto* framesOption = app.add_option("--frames", frames, "Quit after this many frames");
    auto* stepOption = app.add_option("--step", step, "Advance every clock by this many seconds a frame");
    auto* seedOption = app.add_option("--seed", seed, "Seed the random generator");
    auto* inputOption = app.add_option("--input", input, "Play the recorded input in FILE")->check(CLI::ExistingFile);
    auto* screenshotOption = app.add_option("--screenshot", screenshot, "Draw the last frame into FILE.png");

    try {
        app.parse(argc, argv);
        // An option converts to true when it appeared on the command line.
        if (*sizeOption) {
            options.size = ParseSize(size);
            if (!options.size) throw CLI::ValidationError("--size", "expected WxH in pixels, such as 1280x720");
        }
        if (*screenshotOption && std::filesystem::path(screenshot).extension() != ".png") {
            throw CLI::ValidationError("--screenshot", "the file must end in .png");
        }
        // The comparison alone would let infinity through.
        if (*stepOption && !(std::isfinite(step) && step > 0)) {
            throw CLI::ValidationError("--step", "expected a positive number of seconds");
        }
        if (*framesOption && frames < 0) throw CLI::ValidationError("--frames", "expected 0 or more frames");
    } catch (const CLI::CallForHelp&) {
        // CallForHelp is itself a ParseError, so its handler has to come first or --help would end
        // with status 2.
        std::fputs(app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError& error) {
        Console::Err(error.what());
        return 2;
    }
    options.package = package;
    if (*dataOption) options.data = data;
    // Zero is a real value here: `--frames 0` runs no frame, while leaving the option out runs
    // until a quit.
    if (*framesOption) options.frames = frames;
    if (*stepOption) options.step = step;
    if (*seedOption) options.seed = seed;
    if (*inputOption) options.input = input;
    if (*screenshotOption) options.screenshot = screenshot;
    return options;
}

Engine::Options PlayerOptions::engineOptions() const {
    // The dpi is not an option and keeps the default of Engine::Options.
    Engine::Options engine{.step = step, .seed = seed, .headless = headless};
    engine.screenSize = size.value_or(PORTRAIT_SCREEN);
    return engine;
}

}  // namespace stage
