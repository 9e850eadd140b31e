/*
 * Joins the engine fixture to the shared battle content. A test adds files, tables and scripts
 * first; Start then packs and mounts them and starts the battle, and Lua last. Files added after
 * Start are not in the mounted package.
 */
#include "battle/battle_test.h"

#include "battle/entity/entity.h"
#include "battle/entity/entity_loader.h"
#include "battle/entity/entity_mgr.h"
#include "platform/assets/package.h"
#include "services/lua_mgr.h"

namespace stage {

BattleTest::BattleTest() {
    // Runs before a derived fixture's constructor, so that one can append rows to the base tables
    // with +=.
    content().AddBase();
}

BattleTest::~BattleTest() {
    EntityMgr::Instance().Clear();
}

BattleContent BattleTest::content() {
    return {[this](std::string_view path, std::string_view bytes) { maker.Add(path, bytes); }, tables, _actionSetFiles};
}

BattleTest& BattleTest::ActionSets(std::string_view name, std::string_view xml) {
    content().ActionSets(name, xml);
    return *this;
}

BattleTest& BattleTest::Script(std::string_view name, std::string_view code) {
    maker.Add("text/LuaScript/" + std::string(name), code);
    _hasScripts = true;
    return *this;
}

void BattleTest::Run(const std::string& code) {
    LuaMgr::Instance()->lua()->Run(code, "=test");
}

void BattleTest::Start() {
    Package::Mount(maker.Pack(), maker.dataFolder());
    StartBattle(tables, _actionSetFiles, _startScene);
    if (_hasScripts) {
        LuaMgr& host = *LuaMgr::Instance();
        // The root path must be set before "main.lua" is looked up, since scripts are added below
        // that folder.
        host.rootPath("LuaScript");
        host.Init();
        host.DoFile("main.lua");
        TakeInfos();
    }
}

int BattleTest::Load(int eType, int cfgId, int level, int camp, float y) {
    return EntityLoader::BeginLoad()->SetBaseAttrs(eType, cfgId, level, camp)->SetPos(Vec3(0, y, 0))->Load();
}

Entity* BattleTest::Get(int rid) const {
    return EntityMgr::Instance().GetEntity(rid);
}

}  // namespace stage
