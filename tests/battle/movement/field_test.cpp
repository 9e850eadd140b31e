/*
 * Sets up the field that the movement and grid tests share: tables in the constructor, then grid,
 * borders and a first frame in `StartField`, to be called before spawning.
 */
#include "battle/movement/field_test.h"

#include "battle/entity/entity.h"
#include "battle/util/btle_scene.h"
#include "platform/nav/nav_grid.h"

namespace stage {

FieldTest::FieldTest() {
    content().AddField(0);
}

void FieldTest::StartField() {
    ConfigureBattleLayers();
    Start();
    // Qualified, as the bare name would call this method again.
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
    return Get(SpawnMarching(eType, cfgId, x, z));
}

// A condition that already holds runs no frame and gives 0. It is not asked after the last allowed
// frame, so a result of `maxFrames` leaves open whether it holds.
int FieldTest::RunUntil(const std::function<bool()>& done, int maxFrames) {
    int frames = 0;
    while (frames < maxFrames && !done()) {
        Advance();
        ++frames;
    }
    return frames;
}

int FieldTest::Alive(int camp) const {
    return AliveInCamp(camp);
}

}  // namespace stage
