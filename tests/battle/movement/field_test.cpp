#include "battle/movement/field_test.h"

#include "battle/entity/entity.h"
#include "battle/entity/entity_loader.h"
#include "battle/entity/entity_mgr.h"
#include "battle/util/btle_scene.h"
#include "platform/nav/nav_grid.h"

namespace stage {

FieldTest::FieldTest() {
    content().AddField(0);
}

void FieldTest::StartField() {
    ConfigureBattleLayers();
    Start();
    grid = stage::StartField();
    grid->width = 60;
    grid->depth = 8;
    grid->nodeSize = 0.5f;
    grid->center = Vec3(0);
    BtleScene::sceneLeftBorder = -14;
    BtleScene::sceneRightBorder = 14;
    BtleScene::sceneHeight = 0;
    Advance();
}

Entity* FieldTest::Spawn(int eType, int cfgId, float x, float z) {
    const bool hero = eType == HERO;
    const int rid = EntityLoader::BeginLoad()
                        ->SetBaseAttrs(eType, cfgId, 1, hero ? 1 : 2)
                        ->SetPosAndRotation(Vec3(x, 0, z), Vec3(0, hero ? 0 : 180, 0))
                        ->SetAIMoveForward(Vec3(hero ? 1 : -1, 0, 0))
                        ->Load();
    return Get(rid);
}

int FieldTest::RunUntil(const std::function<bool()>& done, int maxFrames) {
    int frames = 0;
    while (frames < maxFrames && !done()) {
        Advance();
        ++frames;
    }
    return frames;
}

int FieldTest::Alive(int camp) const {
    int alive = 0;
    for (const Entity* e : EntityMgr::Instance().entityList()) {
        if (!e->IsDead() && !e->isDestroyed() && e->dbase() && e->dbase()->campType() == camp) ++alive;
    }
    return alive;
}

}  // namespace stage
