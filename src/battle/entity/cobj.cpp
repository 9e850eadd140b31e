/*
 * Returns pooled creation and companion records to their starting state, handing back the records
 * they still hold as well.
 */
#include "battle/entity/cobj.h"

#include "battle/entity/entity_dbase.h"

namespace stage {

void CObj::OnReuse() {
    rid = 0;
    cfgId = 0;
    level = 1;
    campType = 0;
    isBindCam = false;
    aniName.clear();
    eType = EntityType::None;
    isSpriteAsset = false;
    sortingLayer.clear();
    sortingOrder = 0;
    dir = pos = aiMoveForward = Vec3(0);
    // A record that no entity took goes back with the creation record.
    ObjPool::Reuse(dbase);
    parent = nullptr;
}

void SObj::Init() {
    if (_isInit) return;
    _posInfo = ObjPool::Get<SObj_Point>();
    _dirInfo = ObjPool::Get<SObj_Dir>();
    _isInit = true;
}

void SObj::OnReuse() {
    if (!_isInit) return;
    // With the flag down, a second call can't give the same two records back twice, and the next
    // Init takes new ones.
    _isInit = false;
    ObjPool::Reuse(_posInfo);
    ObjPool::Reuse(_dirInfo);
}

}  // namespace stage
