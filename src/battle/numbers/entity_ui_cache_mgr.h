#pragma once

#include <cstddef>

#include "battle/entity/entity_components.h"
#include "battle/numbers/entity_cache_ui.h"
#include "platform/scene/node.h"

namespace stage {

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

}  // namespace stage
