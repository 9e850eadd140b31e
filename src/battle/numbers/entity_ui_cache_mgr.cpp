/*
 * Keeps the loaded templates and the idle floating numbers, one slot of each per kind. Init
 * requests the templates; _GetUI hands out an idle number or copies the template, and CacheUI
 * takes a number back. A number in use is not tracked here.
 */
#include "battle/numbers/entity_ui_cache_mgr.h"

#include <array>

#include "base/util/log.h"
#include "config/shell_cfgs.h"
#include "core/res/res_mgr.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/template_asset.h"
#include "ui/window/ui_mgr.h"

namespace stage {

namespace {

// The order must follow the values of EntityUIType, since IndexOf turns the type straight into an
// index.
constexpr std::array<const char*, 3> TEMPLATE_NAMES = {"CureUI", "DamageUI", "DodgeUI"};

struct Caches {
    std::array<std::shared_ptr<TemplateAsset>, 3> templates;
    std::array<std::vector<Ref<EntityCacheUI>>, 3> idle;
};
Caches caches;

size_t IndexOf(EntityUIType type) {
    return static_cast<size_t>(type) % TEMPLATE_NAMES.size();
}

Node* IdleNode() {
    RectTransform* pool = UIMgr::uiPool();
    return pool ? pool->node() : nullptr;
}

}  // namespace

void EntityUICacheMgr::Init() {
    caches = {};
    for (size_t index = 0; index < TEMPLATE_NAMES.size(); ++index) {
        const UICfg* row = UICfgMgr::TryGetByAssetName(TEMPLATE_NAMES[index]);
        if (!row) {
            Log::Err("UI cfg not found, name = {0}", TEMPLATE_NAMES[index]);
            continue;
        }
        ResMgr::LoadAssetAsync(row->assetPath, row->assetName, [index](const AssetPtr& asset) {
            // A failed cast leaves the slot null, and _GetUI then returns null for that kind.
            if (auto found = AssetCast<TemplateAsset>(asset)) caches.templates[index] = std::move(found);
        });
    }
}

EntityCacheUI* EntityUICacheMgr::_GetUI(EntityUIType type, EntityCacheUI* (*addComponent)(Node*)) {
    std::vector<Ref<EntityCacheUI>>& idle = caches.idle[IndexOf(type)];
    while (!idle.empty()) {
        // An idle number may have been destroyed with its node; such entries are discarded until a
        // live one turns up.
        EntityCacheUI* ui = idle.back().Get();
        idle.pop_back();
        if (ui) return ui;
    }
    const std::shared_ptr<TemplateAsset>& original = caches.templates[IndexOf(type)];
    if (!original) return nullptr;
    Node* copy = Instantiate(*original, IdleNode());
    copy->SetName(original->root()->name());
    return addComponent(copy);
}

// The type must be the number's own kind, or _GetUI would later hand it out as another. The number
// must not be idle already, since a second entry would give it to two users.
void EntityUICacheMgr::CacheUI(EntityUIType type, EntityCacheUI* ui) {
    if (!ui) return;
    ui->Hide();
    ui->node()->SetParent(IdleNode(), false);
    caches.idle[IndexOf(type)].emplace_back(ui);
}

void EntityUICacheMgr::ClearCacheUIs() {
    // Only idle numbers are destroyed; the templates stay, so new copies can still be made.
    for (auto& idle : caches.idle) {
        for (const Ref<EntityCacheUI>& held : idle) {
            if (EntityCacheUI* ui = held.Get()) ui->Destroy();
        }
        idle.clear();
    }
}

bool EntityUICacheMgr::HasTemplate(EntityUIType type) {
    return caches.templates[IndexOf(type)] != nullptr;
}

// Counts entries, including those whose number has been destroyed but not yet discarded by _GetUI.
size_t EntityUICacheMgr::IdleCount(EntityUIType type) {
    return caches.idle[IndexOf(type)].size();
}

}  // namespace stage
