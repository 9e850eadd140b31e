#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "platform/engine/engine.h"

namespace stage {

/// The engine's command line:
///     stage-player PACKAGE [--data DIR] [--size WxH] [--headless] [--frames N]
///                  [--step SECONDS] [--seed N] [--input FILE] [--screenshot FILE.png]
struct PlayerOptions {
    /// The screen without --size: the game is laid out for a phone held upright.
    static constexpr Vec2i PORTRAIT_SCREEN{750, 1334};

    std::filesystem::path package;
    std::optional<std::filesystem::path> data;
    std::optional<Vec2i> size;
    bool headless = false;
    std::optional<int64_t> frames;
    std::optional<double> step;
    std::optional<uint64_t> seed;
    std::optional<std::filesystem::path> input;
    std::optional<std::filesystem::path> screenshot;

    /// The options, or the exit status to end with at once: 0 after --help (printed on stdout), 2 after a bad option
    /// (one line on stderr).
    static std::variant<PlayerOptions, int> Parse(int argc, const char* const* argv);

    /// The screen is --size, or PORTRAIT_SCREEN.
    Engine::Options engineOptions() const;
};

}  // namespace stage
