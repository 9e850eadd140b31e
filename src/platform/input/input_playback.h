#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/math/vector.h"

namespace stage {

/// Recorded input, one event a line, played in order from the input stage of each frame:
///     wait FRAMES   plays nothing more for that many frames
///     down X Y      presses the first finger at a screen point (from the lower left)
///     move X Y      moves it
///     up X Y        lifts it
///     text STRING   types the rest of the line
///     tap NODE      waits for a node whose path ends in NODE ("Panel/OK" or "OK") to be drawn, then presses and
///                   lifts at its centre, through the real raycast
/// Blank lines and lines starting with '#' are skipped. Main thread only.
class InputPlayback {
public:
    struct Event {
        enum Kind { Wait, Down, Move, Up, Text, Tap } kind = Wait;
        int frames = 0;
        Vec2 point{0, 0};
        std::string text;
        int line = 0;
    };

    /// Throws Error naming the file and line of the first line it cannot read.
    static std::vector<Event> Parse(const std::string& contents, const std::string& fileName);
    /// Reads the file and plays it from the next frame on. Throws Error for a file that cannot be read or parsed.
    static void Load(const std::filesystem::path& file);
    /// Plays these events from the next frame on, after any still waiting.
    static void Play(std::vector<Event> events);
    /// Events not yet played.
    static size_t pending();
    /// Plays what is due this frame; nothing when nothing waits. The frame's input stage.
    static void PlayFrame();

    /// The screen point of the centre of the drawn node whose path ends in `path`, if there is one.
    static bool FindTapPoint(const std::string& path, Vec2* point);
};

}  // namespace stage
