/*
 * Plays scene effects from a reusable list of slots held in one shared state. PlaySceneFx prepares
 * a slot under a new id, and the next Update starts it with an asynchronous load, unless the
 * caller has already called Play. The load result finds its slot again through the id map, so a
 * result for a stopped play is recycled instead of shown. Later updates compare the clock with the
 * end time, run the completion and stop the play, which frees the slot for another id.
 */
#include "battle/effect/fx_mgr.h"

#include <utility>

#include "base/time/time_mgr.h"
#include "base/util/log.h"
#include "config/battle_cfgs.h"
#include "core/pool/pool_utility.h"
#include "core/text/id_utility.h"
#include "platform/render/renderer.h"
#include "platform/scene/node.h"
#include "platform/util/immortal.h"

namespace stage {

namespace {

struct State {
    Ref<Transform> root;
    /// Slots are owned here and never freed while an update walks them: a Clear meanwhile only marks them dropped.
    std::vector<std::unique_ptr<Fx>> fxs;
    std::unordered_map<int, Fx*> id2Fx;
    std::vector<std::unique_ptr<Fx>> dropped;
    // A depth, not a flag: an update started from inside another must not free the dropped slots
    // the outer one may still be using.
    int updating = 0;
};

State& S() {
    return Immortal<State>();
}

// The slot still counts as useable on return. Init must follow before the next call, or the same
// slot would be handed out twice.
Fx* GetUseableFx() {
    State& s = S();
    Fx* slot = nullptr;
    for (const auto& fx : s.fxs) {
        if (fx->isUseable()) {
            slot = fx.get();
            break;
        }
    }
    if (!slot) {
        if (s.fxs.empty()) s.fxs.reserve(16);
        slot = s.fxs.emplace_back(std::make_unique<Fx>()).get();
    }
    const int id = IdUtility::GetUniqueId();
    slot->SetUniqueId(id);
    s.id2Fx.insert_or_assign(id, slot);
    return slot;
}

}  // namespace

// ---- Fx ----

bool Fx::isDone() const {
    // With a row time of 1500 and a start at 10000, the play is done from 11500 on, that moment
    // included.
    return !_isLoop && TimeMgr::clientStartup() >= _endTime;
}

IFx* Fx::Init(int fxId, bool isLoop) {
    _fxId = fxId;
    _isLoop = isLoop;
    // Takes the slot out of the useable ones and makes the next Update start it.
    _isReadyPlay = true;
    return this;
}

IFx* Fx::SetUniqueId(int id) {
    _id = id;
    return this;
}

void Fx::Update() {
    if (_isReadyPlay) {
        Play(true);
        return;
    }
    if (_isPlaying && isDone()) {
        // The completion may stop this play and even start another in the same slot. Stopping by
        // the saved id then finds nothing and leaves the new play alone.
        const int id = _id;
        _CallOnComplete();
        FxMgr::StopFx(id);
    }
}

int Fx::Play(bool isAsync) {
    _isReadyPlay = false;
    _fxCfg = EffectCfgMgr::TryGetById(_fxId);
    if (!_fxCfg) {
        Log::Err("Effect cfg is not found, id = {0}", _fxId);
        return -1;
    }
    _isLoading = true;
    const int id = _id;
    const std::string path(_fxCfg->assetPath);
    const std::string name(_fxCfg->assetName);
    if (isAsync) {
        // The slot may be reused or dropped before the result comes: the result finds its play by id.
        PoolUtility::GetFx<int>(
            path, name,
            [](GObject* instance, int playId) {
                IFx* slot = FxMgr::GetFx(playId);
                if (slot) {
                    static_cast<Fx*>(slot)->_OnFxLoaded(instance, playId);
                } else if (instance) {
                    instance->Recycle();
                }
            },
            id);
    } else {
        _OnFxLoaded(PoolUtility::GetFx(path, name), id);
    }
    return id;
}

void Fx::_OnFxLoaded(GObject* instance, int id) {
    // A stop clears _isLoading and a new play changes _id, so either test catches a result that
    // came too late.
    if (!_isLoading || id != _id) {
        if (instance) instance->Recycle();
        return;
    }
    if (!instance) {
        _CallOnComplete();
        FxMgr::StopFx(id);
        return;
    }
    _isPlaying = true;
    _isLoading = false;
    // The time counts from the moment the instance is there, so a slow load does not shorten the
    // effect.
    _endTime = TimeMgr::clientStartup() + _fxCfg->time;
    _fxObject = instance;
    instance->SetParent(_parent.Get(), false);
    Transform* trans = instance->trans();
    trans->SetLocalPosition(_pos);
    trans->SetLocalScale(_fxCfg->scale);
    // Set after the parent, because this is a world rotation and a later change of parent could
    // alter it.
    trans->SetEulerAngles(_eulerAngles);
    auto* group = instance->GetOrAddComponment<SortingGroup>();
    group->sortingLayerName = _sortingLayerName;
    group->sortingOrder = _sortingOrder;
    // Activated last, once place, scale, rotation and sorting are set.
    instance->SetActive(true);
}

void Fx::_CallOnComplete() {
    // A copy: the callback may stop this play, which clears the stored one.
    if (std::function<void()> onComplete = _onComplete) onComplete();
}

// Leaves the id map alone, so a registered play is ended through FxMgr::StopFx. The sorting values
// also stay; PlaySceneFx sets them anew for each play.
void Fx::Stop() {
    _id = 0;
    _fxId = 0;
    _isLoop = _isLoading = _isReadyPlay = false;
    _fxCfg = nullptr;
    _parent = nullptr;
    _onComplete = nullptr;
    _pos = _eulerAngles = Vec3(0);
    if (_isPlaying) {
        if (GObject* instance = _fxObject.Get()) instance->Recycle();
        _fxObject = nullptr;
        _isPlaying = false;
    }
}

void Fx::Dispose() {
    // StopFx already stops a registered slot and zeroes its id; the Stop below then changes
    // nothing more, but still resets a slot that was not in the map.
    if (_id != 0) FxMgr::StopFx(_id);
    Stop();
}

IFx* Fx::SetPos(const Vec3& pos) {
    _pos = pos;
    return this;
}

IFx* Fx::SetEulerAngles(const Vec3& eulerAngles) {
    _eulerAngles = eulerAngles;
    return this;
}

IFx* Fx::SetParent(Transform* parent) {
    _parent = parent;
    return this;
}

IFx* Fx::SetSortingInfo(const std::string& sortingLayer, int sortingOrder) {
    _sortingLayerName = sortingLayer;
    _sortingOrder = sortingOrder;
    return this;
}

IFx* Fx::SetOnComplete(std::function<void()> onComplete) {
    _onComplete = std::move(onComplete);
    return this;
}

// ---- FxMgr ----

void FxMgr::Init() {
    // A repeated call keeps the existing root while it is alive.
    if (S().root) return;
    Node* node = Node::Create("Fx");
    node->SurviveSceneLoads();
    S().root = node->transform();
    S().id2Fx.reserve(16);
}

IFx* FxMgr::PlaySceneFx(int fxId) {
    const EffectCfg* row = EffectCfgMgr::TryGetById(fxId);
    if (!row) {
        Log::Err("Effect cfg not found, id = {0}", fxId);
        return nullptr;
    }
    Fx* fx = GetUseableFx();
    fx->Init(fxId, row->isLoop);
    fx->SetParent(fxRoot());
    fx->SetSortingInfo("Objects", 0);
    return fx;
}

IFx* FxMgr::PlaySceneFx(int fxId, const Vec3& pos) {
    IFx* fx = PlaySceneFx(fxId);
    return fx ? fx->SetPos(pos)->SetSortingInfo("Objects", 0) : nullptr;
}

IFx* FxMgr::PlaySceneFx(int fxId, const Vec3& pos, const Vec3& eulerAngles) {
    IFx* fx = PlaySceneFx(fxId);
    return fx ? fx->SetPos(pos)->SetEulerAngles(eulerAngles)->SetSortingInfo("Objects", 0) : nullptr;
}

void FxMgr::StopFx(int uniqueId) {
    auto& map = S().id2Fx;
    const auto found = map.find(uniqueId);
    if (found == map.end()) return;
    Fx* fx = found->second;
    // Erased before the stop, so GetFx no longer finds the play while its slot is being reset.
    map.erase(found);
    fx->Stop();
}

void FxMgr::Update(float /*deltaTime*/) {
    State& s = S();
    ++s.updating;
    // By index against the present count: a completion may play new effects, or clear them all.
    for (size_t at = 0; at < s.fxs.size(); ++at) s.fxs[at]->Update();
    // Only the outermost update frees dropped slots, when no Fx::Update is running on them any
    // more.
    if (--s.updating == 0) s.dropped.clear();
}

void FxMgr::Clear() {
    State& s = S();
    // Moved out first, so the shared list is already empty while the slots are disposed of.
    std::vector<std::unique_ptr<Fx>> slots = std::move(s.fxs);
    s.fxs.clear();
    for (const auto& fx : slots) fx->Dispose();
    s.id2Fx.clear();
    // A completion that calls Clear returns into the Update of one of these slots, so they must
    // outlive this call. Outside an update they are freed when the local list goes out of scope.
    if (s.updating > 0) {
        for (auto& fx : slots) s.dropped.push_back(std::move(fx));
    }
}

Transform* FxMgr::fxRoot() {
    return S().root.Get();
}

IFx* FxMgr::GetFx(int uniqueId) {
    const auto found = S().id2Fx.find(uniqueId);
    return found == S().id2Fx.end() ? nullptr : found->second;
}

size_t FxMgr::slotCount() {
    return S().fxs.size();
}

}  // namespace stage
