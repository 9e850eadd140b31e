#include "player/package_game.h"

#include <fstream>

#include "platform/util/error.h"
#include "platform/util/format.h"

namespace stage {

void PackageGame::Begin() {
    // Opening the package's bundles and its first scene joins here, once the package reader exists.
    std::ifstream file(_package, std::ios::binary);
    if (!file || std::filesystem::is_directory(_package)) {
        throw Error(Format("{0}: no package can be read from here", _package.string()));
    }
}

}  // namespace stage
