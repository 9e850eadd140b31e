#include <variant>

#include "platform/engine/game.h"
#include "platform/engine/package_game.h"

int main(int argc, char** argv) {
    auto parsed = stage::PlayerOptions::Parse(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    const auto& options = std::get<stage::PlayerOptions>(parsed);
    stage::PackageGame game(options.package);
    return stage::Play(game, options);
}
