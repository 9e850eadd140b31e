#pragma once

#include <memory>
#include <vector>

#include "battle/entity/entity_components.h"
#include "battle/numbers/entity_cache_ui.h"
#include "platform/scene/object.h"

namespace stage {

class RectTransform;
class TemplateAsset;

/// The three number templates, loaded at start-up and kept for the run, and a stack of idle numbers of each kind
/// under the UI's idle node. Until a kind's template has loaded, no number of that kind is shown. Main thread only.
class EntityUICacheMgr {
public:
    /// Starts loading the templates; a kind without a UI table row is an error line and never shown.
    static void Init();
    /// An idle number of the kind, or a new copy of its template; null while the template is missing.
    template <class T>
    static T* GetUI(EntityUIType type) {
        return dynamic_cast<T*>(
            _GetUI(type, [](Node* node) -> EntityCacheUI* { return node->GetOrAddComponent<T>(); }));
    }
    /// Hides the number and parks it.
    static void CacheUI(EntityUIType type, EntityCacheUI* ui);
    /// Destroys every idle number (the registry's clear).
    static void ClearCacheUIs();

    static bool HasTemplate(EntityUIType type);
    static size_t IdleCount(EntityUIType type);

private:
    static EntityCacheUI* _GetUI(EntityUIType type, EntityCacheUI* (*addComponent)(Node*));
};

/// An entity's floating numbers: a root node in the UI's billboard layer that follows the actor every frame, at the
/// entity's height above it, with the numbers showing under it. Nothing shows in the hall, and a damage only while
/// fewer than 5 numbers play. Pooled; its root goes with it, with the numbers still playing.
class EntityUIMgr final : public EntityComponent, public IEntityUIMgr {
public:
    static constexpr int MAX_PLAYING = 5;

    void Init(Entity* e) override;
    void Update(float deltaTime) override;
    void OnRecycle() override;

    void ShowDodge() override;
    void ShowDamage(int dmgType, int val) override;
    void ShowCure(int val) override;

    RectTransform* rootUI() const;

private:
    /// Under the root, shown, parked when done.
    void _Show(EntityCacheUI* ui);

    float _offset = 0;
    Ref<RectTransform> _rootUI;
};

}  // namespace stage
