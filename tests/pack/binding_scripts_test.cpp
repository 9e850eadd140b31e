/*
 * Checks that a package carries the bridge script even when the content has no such file, and that
 * a game's own file at the same path takes its place.
 */
#include "pack/binding_scripts.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "pack/packer.h"
#include "platform/util/file.h"
#include "platform/util/md5.h"
#include "platform/util/scramble.h"
#include "support/package_maker.h"

namespace stage::pack {
namespace {

// The entry is named by the MD5 of the script's path, with the LuaScript root but without the
// extension.
const std::string BRIDGE = "assets/BinFile/" + Md5Hex("LuaScript/fwk/base/bridge") + ".bytes";

TEST(BindingScripts, EveryPackageCarriesThemBelowTheScriptRootUnlessTheGameHasItsOwn) {
    PackageMaker maker;
    const auto entries = PackContent(maker.contentFolder()).entries;
    ASSERT_TRUE(entries.contains(BRIDGE));
    EXPECT_EQ(Unscramble(entries.at(BRIDGE)),
              ReadFile(std::filesystem::path(STAGE_SOURCE_DIR) / "lua/fwk/base/bridge.lua"));

    maker.Add("text/LuaScript/fwk/base/bridge.lua", "-- the game's own");
    EXPECT_EQ(Unscramble(PackContent(maker.contentFolder()).entries.at(BRIDGE)), "-- the game's own");
}

}  // namespace
}  // namespace stage::pack
