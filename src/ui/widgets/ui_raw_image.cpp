/*
 * Shows a texture by resource id and shares it between widgets. Both setters look in a cache
 * first, load on a miss and end in `_Show`, which moves the widget's count to the new id, caches
 * the texture and applies the sizing flags. The last widget to leave an id drops the cache entry
 * and releases the bundle. Cache and counts are one process-wide state without a lock. Each widget
 * also keeps its own gray material, fetched on first use and handed back in OnDestroy.
 */
#include "ui/widgets/ui_raw_image.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "base/util/game_util.h"
#include "base/util/log.h"
#include "config/shell_cfgs.h"
#include "core/res/res_mgr.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "services/shader_mgr.h"

namespace stage {

STAGE_COMPONENT(UIRawImage);

namespace {

// `picTextures` and `picTexRefCount` gain and lose an id together; the user lists hold instance
// ids. `texIDToRefCount` only counts textures that were not set by resource id, and releases
// nothing.
struct Shared {
    std::unordered_map<int, std::shared_ptr<Texture>> picTextures;
    std::unordered_map<int, std::vector<int>> picTexRefCount;
    std::unordered_map<const Texture*, int> texIDToRefCount;
};

Shared& TheShared() {
    static Shared shared;
    return shared;
}

}  // namespace

int UIRawImage::UserCount(int resId) {
    const auto found = TheShared().picTexRefCount.find(resId);
    return found == TheShared().picTexRefCount.end() ? 0 : static_cast<int>(found->second.size());
}

void UIRawImage::SetImageNow(int resId) {
    if (resId <= 0) return;
    // The synchronous request wins over a pending one.
    _loadingResId = 0;
    // A hit loads nothing: however many widgets show the id, the last one releases the bundle
    // once.
    if (auto cached = TheShared().picTextures.find(resId); cached != TheShared().picTextures.end()) {
        _Show(resId, cached->second);
        return;
    }
    const ResourceCfg* row = ResourceCfgMgr::GetById(resId);
    if (!row) {
        Log::Err<UIRawImage>("set image fail, resource[{0}] is not config", resId);
        return;
    }
    auto op = ResMgr::LoadAsset(row->assetPath, row->assetName);
    std::shared_ptr<Texture> texture;
    if (op) op->GetAsset(texture);
    if (!texture) {
        Log::Err<UIRawImage>("set sprite fail, resource[{0}] is load fail", resId);
        ResMgr::ReleaseBundleRef(row->assetPath, row->assetName);
        return;
    }
    _Show(resId, std::move(texture));
}

void UIRawImage::SetImage(int resId) {
    if (resId <= 0) return;
    if (auto cached = TheShared().picTextures.find(resId); cached != TheShared().picTextures.end()) {
        _loadingResId = 0;
        _Show(resId, cached->second);
        return;
    }
    const ResourceCfg* row = ResourceCfgMgr::GetById(resId);
    if (!row) {
        Log::Err<UIRawImage>("set image fail, resource[{0}] is not config", resId);
        return;
    }
    // Marks the latest request. The callback compares it with its own id, so asking for 5 and then
    // 7 drops 5, whichever finishes first.
    _loadingResId = resId;
    const Ref<UIRawImage> self(this);
    // The path and name are copied into the callback, and the widget is held by a Ref that may be
    // found empty, as the load can outlast it.
    ResMgr::LoadAssetAsync(
        row->assetPath, row->assetName,
        [self, path = std::string(row->assetPath), name = std::string(row->assetName)](const AssetPtr& asset, int& id) {
            auto texture = AssetCast<Texture>(asset);
            UIRawImage* image = self.Get();
            // Only the latest request is shown: an earlier load, or one for a widget gone meanwhile, is released.
            if (!image || image->_loadingResId != id) {
                if (texture && !TheShared().picTextures.contains(id)) ResMgr::ReleaseBundleRef(path, name);
                return;
            }
            image->_loadingResId = 0;
            if (!texture) {
                Log::Err<UIRawImage>("set sprite fail, resource[{0}] is load fail", id);
                return;
            }
            if (auto cached = TheShared().picTextures.find(id); cached != TheShared().picTextures.end()) {
                ResMgr::ReleaseBundleRef(path, name);  // another widget loaded it meanwhile
                texture = cached->second;
            }
            image->_Show(id, std::move(texture));
        },
        resId);
}

void UIRawImage::_Show(int resId, std::shared_ptr<Texture> texture) {
    // Comes before `_resId` changes, since the old id is still needed to give up the old count.
    _AddTexRefCount(resId);
    _resId = resId;
    TheShared().picTextures[resId] = texture;
    SetTexture(std::move(texture));
    if (isSetNativeSize()) SetNativeSize();
    TryMakeFullScreen();
}

void UIRawImage::_AddTexRefCount(int resId) {
    // Showing the same id again keeps the single entry, so a widget is listed at most once per id.
    if (_resId == resId) return;
    _RemoveTexRefCount();
    TheShared().picTexRefCount[resId].push_back(instanceId());
}

void UIRawImage::_RemoveTexRefCount() {
    // Id 0 holds no count. `_resId` itself is left alone here; the callers set it anew afterwards.
    if (_resId <= 0) return;
    auto& shared = TheShared();
    const auto users = shared.picTexRefCount.find(_resId);
    if (users == shared.picTexRefCount.end()) return;
    std::erase(users->second, instanceId());
    if (!users->second.empty()) return;
    shared.picTexRefCount.erase(users);
    shared.picTextures.erase(_resId);
    if (const ResourceCfg* row = ResourceCfgMgr::TryGetById(_resId)) {
        ResMgr::ReleaseBundleRef(row->assetPath, row->assetName);
    }
}

void UIRawImage::ClearImage() {
    _RemoveTexRefCount();
    _resId = 0;
    SetTexture(nullptr);
    SetVerticesDirty();
    SetMaterialDirty();
}

void UIRawImage::SetNativeSize() {
    const Texture* shown = texture().get();
    RectTransform* rect = rectTransform();
    if (!isSetNativeSize() || !shown || !rect) return;
    const Vec2 size(std::round(static_cast<float>(shown->width()) * uvRect().width),
                    std::round(static_cast<float>(shown->height()) * uvRect().height));
    // With both anchors on one point, sizeDelta is the size itself. A 512 by 256 texture with a uv
    // rect of 0.5 by 1 gives 256 by 256.
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta(size);
}

void UIRawImage::MakeFullScreen() {
    const Texture* shown = texture().get();
    RectTransform* root = rootRectTransform();
    RectTransform* rect = rectTransform();
    if (!shown || !root || !rect) return;
    const float w = std::round(static_cast<float>(shown->width()) * uvRect().width);
    const float h = std::round(static_cast<float>(shown->height()) * uvRect().height);
    if (w <= 0 || h <= 0) return;
    const Rect area = root->rect();
    rect->SetAnchorMin({0.5f, 0});
    rect->SetAnchorMax({0.5f, 0});
    rect->SetPivot({0.5f, 0});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({w, h});
    // Scaled to the root's width; the height alone stretches further if it would fall short. A
    // 1000 by 500 texture in a 2000 by 1500 root gets scale 2 by 3, while a 1000 by 1000 one gets
    // 2 by 2 and overhangs the top by 500.
    const float sx = area.width / w;
    rect->SetLocalScale({sx, h * sx < area.height ? area.height / h : sx, 1});
}

void UIRawImage::TryMakeFullScreen() {
    if (IsSerializeFlag(SFLAG_FULL_SCREEN)) MakeFullScreen();
}

void UIRawImage::SetGray(bool isGray, const std::string& hex, float saturation) {
    if (!isGray) {
        if (IsFlag(FLAG_GRAY)) {
            // The material stays in `_grayMat` for the next time.
            SetMaterial(nullptr);
            RemoveFlag(FLAG_GRAY);
        }
        return;
    }
    // A second call while gray changes nothing, even with another colour or saturation; gray has
    // to be turned off first.
    if (IsFlag(FLAG_GRAY)) return;
    SetFlag(FLAG_GRAY);
    if (!_grayMat) _grayMat = ShaderMgr::GetMaterial("Game/UI/UIGrayColor");
    if (!_grayMat) return;
    _grayMat->SetFloat(ShaderMgr::ID_SATURATION, saturation);
    if (!hex.empty()) _grayMat->SetColor(ShaderMgr::ID_Color, GameUtil::HexToColor(hex));
    if (!_isEnableKey) {
        _isEnableKey = true;
        _grayMat->EnableKeyword("STAGE_UI_GRAY");
    }
    SetMaterial(_grayMat);
}

void UIRawImage::SetColor(const std::string& hex) {
    Graphic::SetColor(GameUtil::HexToColor(hex));
}

void UIRawImage::OnEnable() {
    RawImage::OnEnable();
    if (_picResId > 0) SetImageNow(_picResId);
}

void UIRawImage::OnDisable() {
    // A widget with a configured id lets its texture go while disabled and loads `_picResId` again
    // in OnEnable, so an image set by script does not survive. Without such an id the image stays.
    if (_picResId > 0) ClearImage();
    RawImage::OnDisable();
}

void UIRawImage::Start() {
    if (isSetRaycast()) raycastTarget = true;
    // Counts a texture that did not come through a resource id, neither configured nor set before
    // Start.
    if (_picResId == 0 && texture() && _resId == 0) {
        _countedTemplateTexture = texture().get();
        ++TheShared().texIDToRefCount[_countedTemplateTexture];
    }
    TryMakeFullScreen();
}

void UIRawImage::OnDestroy() {
    if (_countedTemplateTexture) {
        // The texture belongs to the template's asset, which others may still use: only the count goes.
        auto& counts = TheShared().texIDToRefCount;
        if (--counts[_countedTemplateTexture] <= 0) counts.erase(_countedTemplateTexture);
        _countedTemplateTexture = nullptr;
    }
    ClearImage();
    if (_grayMat) ShaderMgr::ReleaseMaterial(std::move(_grayMat));
}

}  // namespace stage
