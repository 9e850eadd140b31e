#pragma once

#include <string_view>

#include "support/engine_test.h"
#include "support/package_maker.h"

namespace stage {

/// The engine with a mounted package of scripts below "text/LuaScript/"; the packer adds the binding layer's own.
class ScriptPackageTest : public EngineTest {
public:
    explicit ScriptPackageTest(double step = STEP);

    /// Adds a script: "ui/main.lua".
    ScriptPackageTest& Script(std::string_view name, std::string_view code);
    /// Packs and mounts.
    void Mount();
    /// Creates the Lua host's VM over the package and runs main.lua.
    void StartLua();

    PackageMaker maker;
};

}  // namespace stage
