#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "battle/battle_content.h"
#include "support/engine_test.h"
#include "support/package_maker.h"

namespace stage {

class Entity;

/// The real engine with the battle set up: a package of unit models ("units": "Knight" with an animator of "Idle"
/// and a one-second "Die", "Statue" without one), the scenes "scenes/hall" and "scenes/field", and tables given as
/// text. Each frame the registry and the battle update after the frame's updates, as the entry object does.
class BattleTest : public EngineTest {
protected:
    BattleTest();
    /// Ends every entity, so that no walk, attack or callback that a test started outlives the test.
    ~BattleTest() override;

    /// Adds an action-set file, listed under the battle constant "ActionSetFiles". The fixture lists one of its own:
    /// "Win", an act set that plays "Idle".
    BattleTest& ActionSets(std::string_view name, std::string_view xml);
    /// Adds a script below "text/LuaScript/"; with any, Start also starts Lua and runs "main.lua".
    BattleTest& Script(std::string_view name, std::string_view code);
    /// Packs and mounts the package, then starts the scene service, the battle and the registry.
    void Start();
    /// Runs a chunk of Lua.
    void Run(const std::string& code);
    /// Loads through the shared loader; 0 when no entity was made.
    int Load(int eType, int cfgId, int level = 1, int camp = 1, float y = 0);
    Entity* Get(int rid) const;
    /// For the tests of what stands above the battle: Start runs `start` where the scene service would start, after
    /// the cameras and before the battle (the shell's tests start scene switching so).
    void StartScene(std::function<void()> start) { _startScene = std::move(start); }
    /// The fixture's content, written into `maker` and `tables`.
    BattleContent content();

    PackageMaker maker;
    /// Table files by name ("Hero"), header line first; each row's flag byte is added.
    std::map<std::string, std::string> tables;

private:
    bool _hasScripts = false;
    std::string _actionSetFiles;
    std::function<void()> _startScene;
};

}  // namespace stage
