/*
 * Parses scripts of recorded input and replays them through Input as finger 0, so they take the
 * same path as window events. Load parses a file and passes the events to Play, which appends them
 * to one shared queue. PlayFrame, called once a frame, plays from the front until the queue is
 * empty, a wait ends the frame, or a tap finds no target yet. A tap expands in the queue into a
 * press now and a release one frame later.
 */
#include "platform/input/input_playback.h"

#include <charconv>
#include <deque>
#include <sstream>

#include "platform/canvas/canvas.h"
#include "platform/canvas/graphic.h"
#include "platform/input/input.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/util/error.h"
#include "platform/util/file.h"
#include "platform/util/format.h"
#include "platform/util/immortal.h"

namespace stage {

namespace {

/// The finger that recorded input plays.
constexpr int FINGER = 0;

struct PlaybackState {
    std::deque<InputPlayback::Event> events;
    // Further PlayFrame calls to skip, not counting the one that met the wait.
    int waitFrames = 0;
};

PlaybackState& State() {
    return Immortal<PlaybackState>();
}

bool ReadNumber(std::istringstream& in, float* value) {
    std::string word;
    if (!(in >> word)) return false;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), *value);
    // The whole word must be a number, so "12px" is refused rather than read as 12.
    return error == std::errc() && end == word.data() + word.size();
}

/// Whether the names from the root down to `node`, joined by "/", end in `path` at a name's start.
bool PathEndsIn(const Node* node, std::string_view path) {
    // Compares whole names from the end of the path upward: for "Panel/OK" the node must be named
    // "OK" and its parent "Panel". An empty path matches any node.
    while (!path.empty()) {
        if (!node) return false;
        const size_t slash = path.rfind('/');
        const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (node->name() != name) return false;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
        node = node->parent();
    }
    return true;
}

}  // namespace

void InputPlayback::PlayFrame() {
    auto& state = State();
    if (state.waitFrames > 0) {
        --state.waitFrames;
        return;
    }
    while (!state.events.empty()) {
        // A copy, because the cases below pop the front before using the event. Popping first also
        // means that an event whose handler throws is not played again.
        InputPlayback::Event event = state.events.front();
        switch (event.kind) {
            case InputPlayback::Event::Wait:
                state.events.pop_front();
                if (event.frames > 0) {
                    // The current frame counts as the first one waited. "wait 3" stores 2, the
                    // next two calls count down, and the fourth call plays on; "wait 0" does not
                    // pause at all.
                    state.waitFrames = event.frames - 1;
                    return;
                }
                break;
            case InputPlayback::Event::Down:
                state.events.pop_front();
                Input::PointerDown(FINGER, event.point);
                break;
            case InputPlayback::Event::Move:
                state.events.pop_front();
                Input::PointerMove(FINGER, event.point);
                break;
            case InputPlayback::Event::Up:
                state.events.pop_front();
                Input::PointerUp(FINGER, event.point);
                break;
            case InputPlayback::Event::Text:
                state.events.pop_front();
                Input::Text(event.text);
                break;
            case InputPlayback::Event::Tap: {
                Vec2 point;
                // The tap stays at the front and so holds back all events behind it until its node
                // is found.
                if (!InputPlayback::FindTapPoint(event.text, &point)) return;  // look again next frame
                state.events.pop_front();
                // Pressed this frame and lifted the next, as a finger would.
                InputPlayback::Event up{InputPlayback::Event::Up, 0, point, {}, event.line};
                // Pushed in reverse, so the wait ends up ahead of the release. The loop meets the
                // wait right after the press and ends the frame; the release follows on the next
                // call, at the same point even if the node has moved.
                state.events.push_front(up);
                state.events.push_front({InputPlayback::Event::Wait, 1, {}, {}, event.line});
                Input::PointerDown(FINGER, point);
                break;
            }
        }
    }
}

std::vector<InputPlayback::Event> InputPlayback::Parse(const std::string& contents, const std::string& fileName) {
    std::vector<Event> events;
    std::istringstream lines(contents);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Lines split at the newline, so a file with CRLF endings would otherwise leave a carriage
        // return in the typed text or node path.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream in(line);
        std::string verb;
        if (!(in >> verb) || verb[0] == '#') continue;
        auto fail = [&](std::string_view expected) {
            return Error(Format("{0}:{1}: expected {2}, found \"{3}\"", fileName, number, expected, line));
        };
        Event event;
        event.line = number;
        if (verb == "wait") {
            float frames = 0;
            // The round trip through int refuses fractions: 2.5 becomes 2, which differs.
            if (!ReadNumber(in, &frames) || frames < 0 || frames != static_cast<float>(static_cast<int>(frames))) {
                throw fail("wait FRAMES, a whole number of frames");
            }
            event.kind = Event::Wait;
            event.frames = static_cast<int>(frames);
        } else if (verb == "down" || verb == "move" || verb == "up") {
            event.kind = verb == "down" ? Event::Down : verb == "move" ? Event::Move : Event::Up;
            if (!ReadNumber(in, &event.point.x) || !ReadNumber(in, &event.point.y)) throw fail(verb + " X Y");
        } else if (verb == "text" || verb == "tap") {
            event.kind = verb == "text" ? Event::Text : Event::Tap;
            // Skips the blanks after the verb but keeps inner and trailing ones, so text may
            // contain spaces. A bare "text" gives an empty string; a bare "tap" is refused below.
            std::getline(in >> std::ws, event.text);
            if (event.kind == Event::Tap && event.text.empty()) throw fail("tap NODE");
        } else {
            throw fail("wait, down, move, up, text or tap");
        }
        std::string extra;
        // Text and tap have taken the rest of the line; for the other verbs a leftover word, as in
        // "down 3 4 5", is an error.
        if (event.kind != Event::Text && event.kind != Event::Tap && in >> extra) throw fail(verb + " alone");
        events.push_back(std::move(event));
    }
    return events;
}

void InputPlayback::Load(const std::filesystem::path& file) {
    // Parsing finishes before anything is queued, so a bad line leaves the queue as it was.
    Play(Parse(ReadFile(file), file.string()));
}

void InputPlayback::Play(std::vector<Event> events) {
    auto& state = State();
    for (Event& event : events) state.events.push_back(std::move(event));
}

// A wait already begun has left the queue, so this can be 0 while its frames still run. A tap
// being played counts as its wait and release.
size_t InputPlayback::pending() {
    return State().events.size();
}

// Takes the first match in canvas and graphic order, and leaves the point unwritten when there is
// none.
bool InputPlayback::FindTapPoint(const std::string& path, Vec2* point) {
    const std::vector<Canvas*> canvases = Canvas::allCanvases();
    for (Canvas* canvas : canvases) {
        if (!canvas->isSortingRoot()) continue;
        for (Graphic* graphic : canvas->graphics()) {
            // A negative depth counts as not drawn.
            if (graphic->depth() < 0 || !graphic->node()->activeInHierarchy()) continue;
            if (!PathEndsIn(graphic->node(), path)) continue;
            const RectTransform* rect = graphic->rectTransform();
            if (!rect) continue;
            const auto corners = rect->GetWorldCorners();
            // The midpoint of two opposite corners: (0, 0) and (100, 40) give (50, 20).
            const Vec3 centre = (corners[0] + corners[2]) * 0.5f;
            const Camera* camera = canvas->drawCamera();
            // Without a draw camera, world coordinates are already screen points.
            const Vec3 screen = camera ? camera->WorldToScreenPoint(centre) : centre;
            *point = {screen.x, screen.y};
            return true;
        }
    }
    return false;
}

}  // namespace stage
