/*
 * Fills one pooled creation command through chained setters and executes it to get an entity.
 * Begin takes the command, the setters write into its record, and Load runs it and gives up the
 * pointer, so each load needs a Begin of its own. Setters return the loader even when no command
 * is begun, so a chain can be written without tests.
 */
#include "battle/entity/entity_loader.h"

#include <utility>

#include "battle/entity/cmd.h"
#include "battle/entity/entity.h"
#include "platform/scene/node.h"

namespace stage {

STAGE_COMPONENT(EntityLoader);

namespace {

Node* LoaderNode() {
    static Ref<Node> node;
    if (!node) {
        Node* made = Node::Create("EntityLoader");
        made->SurviveSceneLoads();
        node = made;
    }
    return node.Get();
}

}  // namespace

EntityLoader* EntityLoader::instance() {
    static Ref<EntityLoader> shared;
    if (!shared) shared = LoaderNode()->AddComponent<EntityLoader>();
    return shared.Get();
}

EntityLoader* EntityLoader::New() {
    return LoaderNode()->AddComponent<EntityLoader>();
}

EntityLoader* EntityLoader::BeginLoad() {
    return instance()->Begin();
}

EntityLoader* EntityLoader::Begin() {
    // A command begun but not loaded is still owned here; overwriting the pointer without this
    // would lose it to the pool.
    if (_loadCmd) _loadCmd->Recycle();
    _loadCmd = Cmd::Get<CreateEntityCmd>();
    return this;
}

EntityLoader* EntityLoader::SetBaseAttrs(int eType, int cfgId, int level, int campType) {
    if (_loadCmd) {
        CObj& obj = *_loadCmd->cobj();
        obj.eType = static_cast<EntityType>(eType);
        obj.cfgId = cfgId;
        obj.level = level;
        obj.campType = campType;
    }
    return this;
}

EntityLoader* EntityLoader::SetPos(const Vec3& pos) {
    if (_loadCmd) _loadCmd->cobj()->pos = pos;
    return this;
}

EntityLoader* EntityLoader::SetRotation(const Vec3& dir) {
    if (_loadCmd) _loadCmd->cobj()->dir = dir;
    return this;
}

EntityLoader* EntityLoader::SetPosAndRotation(const Vec3& pos, const Vec3& dir) {
    return SetPos(pos)->SetRotation(dir);
}

EntityLoader* EntityLoader::SetAsSpriteAsset() {
    // The sorting layer stays as it is; if it is still empty at creation,
    // EntityMgr::_BeginGenerateEntity puts in "Objects" with order 0.
    if (_loadCmd) _loadCmd->cobj()->isSpriteAsset = true;
    return this;
}

EntityLoader* EntityLoader::SetAsSpriteAsset(const std::string& sortingLayer, int soringOrder) {
    if (_loadCmd) {
        CObj& obj = *_loadCmd->cobj();
        obj.isSpriteAsset = true;
        obj.sortingLayer = sortingLayer;
        obj.sortingOrder = soringOrder;
    }
    return this;
}

EntityLoader* EntityLoader::SetBindCam(bool val) {
    if (_loadCmd) _loadCmd->cobj()->isBindCam = val;
    return this;
}

EntityLoader* EntityLoader::SetAIMoveForward(const Vec3& forward) {
    if (_loadCmd) _loadCmd->cobj()->aiMoveForward = forward;
    return this;
}

int EntityLoader::Load() {
    // The pointer is taken out before the command runs. Lua reached by the creation may call Begin
    // on this same loader, which would otherwise recycle the command that is still executing.
    CreateEntityCmd* cmd = std::exchange(_loadCmd, nullptr);
    if (!cmd) return 0;
    // The creation runs Lua (events of the avatar and of the entity's set-up): the result is read as a rid only.
    const Entity* e = cmd->Execute<Entity*>();
    return e && !e->isDestroyed() ? e->rid() : 0;
}

void EntityLoader::OnDestroy() {
    // Covers a loader that goes away between Begin and Load.
    if (CreateEntityCmd* cmd = std::exchange(_loadCmd, nullptr)) cmd->Recycle();
}

}  // namespace stage
