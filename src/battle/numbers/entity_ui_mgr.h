#pragma once

#include <memory>
#include <vector>

#include "battle/entity/entity_components.h"
#include "battle/numbers/entity_cache_ui.h"
#include "platform/scene/object.h"

namespace stage {

class EntityCacheUI;
class RectTransform;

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
