#pragma once

#include "platform/engine/player_options.h"

namespace stage {

/// What the player plays: it opens its content and puts the first scene on stage.
class Game {
public:
    virtual ~Game() = default;
    /// Called once, after the engine has started and before the first frame. Throws when the game cannot be played.
    virtual void Begin() = 0;
};

/// Starts the engine with the options, begins the game and runs frames until a quit or `--frames`. Returns the exit
/// status: 0, or 1 (with the error on stderr) for a game that cannot be played.
int Play(Game& game, const PlayerOptions& options);

}  // namespace stage
