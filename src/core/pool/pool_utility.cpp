/*
 * Supplies the scene side of two instance pools, which differ in where a spare waits and how it is
 * hidden. The base class chooses between spare, kept template and load, and calls InstantiateObj
 * here to clone a template. Each clone carries a recycle delegate that leads back to its own
 * pool's _CacheAsset, so a return travels through the instance and not through Cache. PoolUtility
 * only forwards to the two singletons.
 */
#include "core/pool/pool_utility.h"

#include "core/log/logcat.h"
#include "core/util/scene_node_ext.h"

namespace stage {
namespace {

constexpr Vec3 OBJ_POOLS_AT{10000, 10000, 0};
constexpr Vec3 FX_POOLS_AT{10000, 10000, 10000};

Transform* MakeRoot(const char* name, const Vec3& position, bool active) {
    Node* root = Node::Create(name);
    root->transform()->SetPosition(position);
    root->SetActive(active);
    root->SurviveSceneLoads();
    return root->transform();
}

/// A clone of the template at the scene root, surviving scene loads, set up as an instance of `objType`.
GObject* MakeInstance(const std::shared_ptr<TemplateAsset>& asset, std::string_view assetPath,
                      std::string_view assetName, GObjType objType, GObject::RecycleDelegate recycleHandler) {
    Node* clone = Instantiate(*asset);
    clone->SurviveSceneLoads();
    GObject* obj = clone->GetOrAddComponent<GObject>();
    return obj->SetObjInfo(std::string(assetPath), std::string(assetName), objType, std::move(recycleHandler));
}

}  // namespace

// The object pool.

Transform* GObjPool::poolRoot() {
    struct Root {
        Ref<Transform> transform;
    };
    Ref<Transform>& root = Immortal<Root>().transform;
    if (!root) root = Ref<Transform>(MakeRoot("ObjPools", OBJ_POOLS_AT, false));
    return root.Get();
}

// Storing a spare here would skip the re-parenting in _CacheAsset, so the call is refused; the
// instance is neither kept nor destroyed.
void GObjPool::Cache(std::string_view, std::string_view, GObject*) {
    Logcat::Err<GObjPool>("Please use Gobj.Recycle()");
}

// Runs for spares only: a fresh clone from InstantiateObj reaches the caller without it.
GObject* GObjPool::OnPreGetAsset(GObject* obj) {
    return obj->SetUsed(true);
}

GObject* GObjPool::InstantiateObj(std::string_view assetPath, std::string_view assetName, const Template& obj) {
    // Called for its side effect: the root exists before the first clone does, though the clone is
    // not put under it.
    poolRoot();
    return MakeInstance(obj, assetPath, assetName, GObjType::SceneNode,
                        [](const std::string& path, const std::string& name, GObject* recycled) {
                            // Captures nothing and finds the pool through Instance(), so an
                            // instance recycled after Clear still gets back in.
                            Instance()._CacheAsset(path, name, recycled);
                        });
}

void GObjPool::DestroyCachedObj(GObject* obj) {
    Destroy(obj->node());
}

void GObjPool::_CacheAsset(const std::string& assetPath, const std::string& assetName, GObject* obj) {
    Transform* root = poolRoot();
    if (obj->transform()->parent() != root) obj->transform()->SetParent(root, false);
    // The qualifier matters: an unqualified call would pick this same method and recurse without
    // end. The base appends to a queue read from the front, so after recycling A, then B, the next
    // Get returns A.
    StageObjPool::_CacheAsset(assetPath, assetName, obj);
}

// The effect pool.

void FxPool::Cache(std::string_view, std::string_view, GObject*) {
    Logcat::Err<FxPool>("Please use Gobj.Recycle()");
}

GObject* FxPool::OnPreGetAsset(GObject* obj) {
    return obj->SetUsed(true);
}

GObject* FxPool::InstantiateObj(std::string_view assetPath, std::string_view assetName, const Template& obj) {
    return MakeInstance(obj, assetPath, assetName, GObjType::Fx,
                        [](const std::string& path, const std::string& name, GObject* recycled) {
                            Instance()._CacheAsset(path, name, recycled);
                        });
}

void FxPool::DestroyCachedObj(GObject* obj) {
    Destroy(obj->node());
}

void FxPool::_CacheAsset(const std::string& assetPath, const std::string& assetName, GObject* obj) {
    if (!_poolRoot) _poolRoot = Ref<Transform>(MakeRoot("FxPools", FX_POOLS_AT, true));
    // This root is active, unlike the object pool's, so parenting alone would leave the spare
    // visible.
    SceneNodeExt::SetVisible(obj->node(), false);
    Transform* root = _poolRoot.Get();
    if (obj->transform()->parent() != root) obj->transform()->SetParent(root, false);
    StageObjPool::_CacheAsset(assetPath, assetName, obj);
}

// The facade.

GObject* PoolUtility::GetFx(std::string_view astPath, std::string_view astName) {
    return FxPool::Instance().Get(astPath, astName);
}

GObject* PoolUtility::GetObject(std::string_view astPath, std::string_view astName) {
    return GObjPool::Instance().Get(astPath, astName);
}

void PoolUtility::GetObject(std::string_view astPath, std::string_view astName,
                            std::function<void(GObject*)> onLoadComplete) {
    // The empty parameter list means that the callback gets the instance alone.
    GObjPool::Instance().GetAsync<>(astPath, astName, std::move(onLoadComplete), false);
}

void PoolUtility::Clear() {
    // Only spares, templates and waiting requests go; both pool roots stay and serve later
    // recycles.
    FxPool::Instance().Clear();
    GObjPool::Instance().Clear();
}

}  // namespace stage
