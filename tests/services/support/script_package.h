#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/util/file.h"
#include "support/engine_test.h"
#include "support/package_maker.h"

namespace stage {

/// The engine with a mounted package of scripts below "text/LuaScript/"; the packer adds the binding layer's own.
class ScriptPackageTest : public EngineTest {
public:
    explicit ScriptPackageTest(double step = STEP);

    /// Adds a script: "ui/main.lua".
    ScriptPackageTest& Script(std::string_view name, std::string_view code);
    /// A script that the packer would refuse (one that does not compile), written into the package after packing, as
    /// a damaged or hand-made package would hold it: for scripts that must fail at run time.
    ScriptPackageTest& UncheckedScript(std::string_view name, std::string_view code);
    /// Changes a package entry after packing, as a device's damage would: `change` takes its packed bytes (empty for
    /// an entry the package lacks, which it adds) and gives the new ones.
    ScriptPackageTest& ChangePackedEntry(std::string entry, std::function<Bytes(Bytes)> change);
    /// Packs and mounts.
    void Mount();
    /// Creates the Lua host's VM over the package and runs main.lua.
    void StartLua();

    PackageMaker maker;

private:
    std::map<std::string, std::function<Bytes(Bytes)>> _changes;  // package entry to its change
};

}  // namespace stage
