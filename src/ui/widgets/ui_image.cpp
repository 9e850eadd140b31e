/*
 * Draws a sprite looked up by name in an atlas. Until the first OnEnable, SetSpriteName merely
 * stores the name; _InitAtlas then loads the atlas named by _atlasName and shows the stored
 * sprite. From then on a name is resolved at once, and a failed lookup clears the sprite and sets
 * _isSpriteMissing, which OnPopulateMesh reads to draw nothing. The colour setters save the first
 * colour for ResetColor, and OnDestroy hands back an owned atlas and the image's own gray
 * material.
 */
#include "ui/widgets/ui_image.h"

#include "base/util/game_util.h"
#include "base/util/log.h"
#include "core/util/env.h"
#include "platform/render/material.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "services/shader_mgr.h"
#include "ui/window/ui_helper.h"
#include "ui/window/ui_mgr.h"

namespace stage {

STAGE_COMPONENT(UIImage);

void UIImage::SetAtlas(std::shared_ptr<TPAtlas> atlas) {
    if (atlas == _atlas) return;
    _atlas = std::move(atlas);
    _atlasName = _atlas ? _atlas->orgAtlasName() : std::string();
    SetAlphaTexture(_atlas ? _atlas->AlphaTexture() : nullptr);
    // Before initialisation a real atlas leaves the current sprite in place. Afterwards the old
    // sprite must go: it belongs to the previous atlas and would make SetSpriteName return early
    // for an equal name.
    if (isInit() || !_atlas) {
        SetSprite(nullptr);
        SetAllDirty();
    }
}

void UIImage::_InitAtlas() {
    if (isInit()) return;
    // Set before the work, because SetAtlas and SetSpriteName below take their initialised paths
    // through it. It also means one attempt per image, even when the manager or the atlas is not
    // there.
    SetFlag(FLAG_INIT);
    UIAtlasMgr* atlasMgr = UIMgr::uiAtlasMgr();
    if (!atlasMgr) return;
    // A copy of a shown image (a drag-and-drop proxy) holds the loaded atlas of its own name: it takes a reference
    // of its own below. Any other atlas held before this point was saved in the template.
    if (_atlas && !_atlasName.empty() && _atlas == atlasMgr->FindAtlas(_atlasName)) {
        _atlas.reset();
    } else if (_atlas) {
        Log::Err<UIImage>("图集残留:{0}", UIHelper::FullPath(*this));
    }
    if (_atlasName.empty()) return;
    const Env* env = Env::Instance();
    const std::string folder = env ? env->UIAtlasPath : Env().UIAtlasPath;
    auto atlas = atlasMgr->IsMultiAtlasSwitchAble(instanceId(), _atlas, folder, _atlasName, nullptr, isInit());
    if (!atlas) return;
    const std::string name = _spriteName;
    SetAtlas(std::move(atlas));
    if (!name.empty()) SetSpriteName(name);
    // SetSpriteName has already sized a simple image; this call also covers the other image types
    // and an image without a sprite name.
    if (isSetNativeSize()) SetNativeSize();
}

void UIImage::SetSpriteName(std::string_view name) {
    if (!isInit()) {
        _spriteName = name;
        return;
    }
    if (!_atlas) {
        _isSpriteMissing = true;
        SetSprite(nullptr);
        Log::Err<UIImage>("setSprite[name = {0}] fail, atlas is not exist{1}", name, UIHelper::DescribeWidget(node()));
        return;
    }
    if (name.empty()) {
        _isSpriteMissing = true;
        SetSprite(nullptr);
        Log::Err<UIImage>("spriteName is null or empty");
        return;
    }
    // With no sprite shown, an equal name is looked up again. A failure below keeps the earlier
    // name, so that name can still bring its sprite back.
    if (sprite() && _spriteName == name) return;
    const TPSpriteData* data = _atlas->GetSpriteData(name);
    if (!data || !data->sprite) {
        _isSpriteMissing = true;
        SetSprite(nullptr);
        Log::Err<UIImage>("sprite[{0}.{1}] is not exist or null{2}", _atlas->atlasName(), name,
                          UIHelper::DescribeWidget(node()));
        return;
    }
    _spriteName = name;
    _isSpriteMissing = false;
    SetSprite(data->sprite);
    if (isSetNativeSize()) SetOriginalSize(data->GetSpriteSize());
}

void UIImage::OnPopulateMesh(VertexHelper& mesh) {
    if (!sprite() && (_isSpriteMissing || !_atlasName.empty())) return;
    Image::OnPopulateMesh(mesh);
}

void UIImage::SetNativeSize() {
    if (type() != ImageType::Simple || _spriteName.empty()) {
        Image::SetNativeSize();
        return;
    }
    const TPSpriteData* data = _atlas ? _atlas->GetSpriteData(_spriteName) : nullptr;
    if (!data) {
        Log::Err<UIImage>("spData not found : {0}", UIHelper::FullPath(*this));
        return;
    }
    SetOriginalSize(data->GetSpriteSize());
}

void UIImage::SetOriginalSize(Vec2 size) {
    RectTransform* rect = rectTransform();
    if (type() != ImageType::Simple || !rect) return;
    // With both anchors at one point the size delta is the whole size; with stretched anchors it
    // would be added to the span between them.
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta(size);
}

void UIImage::SetFillAmount(float amount) {
    Image::SetFillAmount(amount);
    // A listener may add listeners: walk by index over the ones there were.
    const size_t count = _OnFillAmountUpdated.size();
    for (size_t i = 0; i < count && i < _OnFillAmountUpdated.size(); ++i) {
        // Called through a copy, since a listener that adds another may make the vector reallocate
        // and destroy the function being run.
        auto listener = _OnFillAmountUpdated[i];
        listener();
    }
}

Vec3 UIImage::GetFillAmountPos() const {
    if (type() != ImageType::Filled) return Vec3(0);
    switch (fillMethod()) {
        case FillMethod::Horizontal:
            return UIHelper::CalcHorizontalFillPos(*this);
        case FillMethod::Vertical:
            return UIHelper::CalcVerticalFillPos(*this);
        case FillMethod::Radial360:
            return UIHelper::Calc360FillPos(*this);
        default:
            return Vec3(0);
    }
}

void UIImage::_SaveColor() {
    // The first change wins: white, then SetAlpha(0.5), then red still resets to white.
    // SetTweenColor goes past this, so a tween alone leaves nothing to reset to.
    if (IsFlag(FLAG_COLOR_SAVED)) return;
    _origColor = color();
    SetFlag(FLAG_COLOR_SAVED);
}

void UIImage::SetColor(const std::string& hex) {
    SetColor(GameUtil::HexToColor(hex));
}

void UIImage::SetColor(const Color& value) {
    _SaveColor();
    Graphic::SetColor(value);
}

void UIImage::SetAlpha(float alpha) {
    _SaveColor();
    Graphic::SetColor(color().WithAlpha(alpha));
}

void UIImage::ResetColor() {
    if (IsFlag(FLAG_COLOR_SAVED)) Graphic::SetColor(_origColor);
}

void UIImage::SetGray(bool isGray, float saturation) {
    if (!isGray) {
        if (IsFlag(FLAG_GRAY)) {
            SetMaterial(nullptr);
            RemoveFlag(FLAG_GRAY);
        }
        return;
    }
    if (IsFlag(FLAG_GRAY)) return;
    SetFlag(FLAG_GRAY);
    const char* shader = _atlas && _atlas->AlphaTexture() ? "Game/UI/UIGrayColorEtc1" : "Game/UI/UIGrayColor";
    // A reference to the member, so the material fetched below is kept for the next time: 0.5
    // picks _ownMat, 0 picks _mat.
    std::shared_ptr<Material>& mat = saturation > 0 ? _ownMat : _mat;
    if (!mat) mat = saturation > 0 ? ShaderMgr::GetMaterial(shader) : ShaderMgr::GetShadedMaterial(shader);
    if (!mat) return;
    // The shared material takes what it is given too: 0 or below is full gray, as the shader clamps it.
    mat->SetFloat(ShaderMgr::ID_SATURATION, saturation);
    if (!mat->IsKeywordEnabled(ShaderKey::STAGE_UI_GRAY)) mat->EnableKeyword(ShaderKey::STAGE_UI_GRAY);
    SetMaterial(mat);
}

void UIImage::OnEnable() {
    Image::OnEnable();
    _InitAtlas();
}

void UIImage::Start() {
    if (isSetRaycast()) raycastTarget = true;
}

void UIImage::OnDestroy() {
    UIAtlasMgr* atlasMgr = UIMgr::uiAtlasMgr();
    // The manager is handed this image, so the unload comes while the atlas and its name are still
    // set.
    if (atlasMgr && !IsFlag(FLAG_ATLAS_NOT_OWNED) && _atlas && !_atlasName.empty()) atlasMgr->UnloadAtlas(*this);
    _atlas.reset();
    if (_ownMat) ShaderMgr::ReleaseMaterial(std::move(_ownMat));
    Image::OnDestroy();
}

}  // namespace stage
