#include <variant>

#include "platform/audio/audio_source.h"
#include "platform/engine/game.h"
#include "platform/engine/package_game.h"
#include "platform/input/input.h"
#include "platform/input/input_playback.h"
#include "platform/render/graphics.h"
#include "platform/util/console.h"
#include "platform/util/error.h"
#include "shell/game_main.h"

namespace {

/// Brings up the drawing that the options ask for before the game begins: a window, the picture off screen that a
/// headless run draws for its screenshot, or nothing; and the sound device, which a headless run goes without.
class DrawnGame : public stage::Game {
public:
    DrawnGame(stage::Game& game, const stage::PlayerOptions& options) : _game(game), _options(options) {}

    void Begin() override {
        using stage::GraphicsMode;
        const GraphicsMode mode = !_options.headless    ? GraphicsMode::Window
                                  : _options.screenshot ? GraphicsMode::Offscreen
                                                        : GraphicsMode::Null;
        // A window shows its frames without keeping them, unless the run ends with a picture of its last.
        stage::Graphics::KeepFrames(_options.screenshot.has_value());
        stage::Graphics::Start(mode, _options.size);
        // Off screen only the screenshot is seen: a run of known length draws its last frame alone.
        if (mode == GraphicsMode::Offscreen && _options.frames) stage::Graphics::SkipFrames(*_options.frames - 1);
        // A screenshot still needs a picture when no window can be had.
        if (mode == GraphicsMode::Window && stage::Graphics::mode() == GraphicsMode::Null && _options.screenshot) {
            stage::Graphics::Start(GraphicsMode::Offscreen, _options.size);
        }
        stage::Audio::Start(!_options.headless);
        stage::Input::ListenToWindow();
        // Recorded input plays from the first frame on; a file that cannot be read ends the run before the game.
        if (_options.input) stage::InputPlayback::Load(*_options.input);
        _game.Begin();
    }

private:
    stage::Game& _game;
    const stage::PlayerOptions& _options;
};

}  // namespace

int main(int argc, char** argv) {
    auto parsed = stage::PlayerOptions::Parse(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    const auto& options = std::get<stage::PlayerOptions>(parsed);
    stage::PackageGame game(options.package, &stage::GameMain::Entrance);
    DrawnGame drawn(game, options);
    const int status = stage::Play(drawn, options);
    if (status != 0 || !options.screenshot) return status;
    try {
        stage::Graphics::SaveScreenshot(*options.screenshot);
        stage::Console::Info("Screenshot: " + options.screenshot->string());
    } catch (const stage::Error& failure) {
        stage::Console::Err(failure.what());
        return 1;
    }
    return 0;
}
