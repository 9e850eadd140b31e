/*
 * Shapes a guide mask by setting keywords and numbers on a shader material. Start and SetMask both
 * fetch the material through _TakeMaterial, so SetMask also works before Start.
 */
#include "ui/widgets/ui_guide_mask.h"

#include "platform/canvas/graphic.h"
#include "platform/render/material.h"
#include "platform/scene/node.h"
#include "services/shader_mgr.h"

namespace stage {

STAGE_COMPONENT(UIGuideMask);

namespace {

constexpr const char* SHADER = "Game/UI/GuideMask";
constexpr const char* CIRCLE = "_SHAPETYPE_CIRCLE";
constexpr const char* RECTANGLE = "_SHAPETYPE_RECTANGLE";

}  // namespace

void UIGuideMask::Start() {
    _TakeMaterial();
}

void UIGuideMask::_TakeMaterial() {
    // The material is taken once; while none was obtained, each call tries again.
    if (_maskMaterial) return;
    _maskMaterial = ShaderMgr::GetShadedMaterial(SHADER);
    if (auto* graphic = node()->GetComponent<Graphic>()) graphic->SetMaterial(_maskMaterial);
}

void UIGuideMask::SetMask(int type, float width, float height, float fade) {
    _TakeMaterial();
    if (!_maskMaterial) return;
    // The two shape keywords exclude each other, so one is switched off as the other goes on. A
    // circle takes `width` as its radius and ignores `height`; other types change nothing.
    if (type == 1) {
        _maskMaterial->EnableKeyword(CIRCLE);
        _maskMaterial->DisableKeyword(RECTANGLE);
        _maskMaterial->SetFloat(ShaderMgr::ID_RADIUS, width);
        _maskMaterial->SetFloat(ShaderMgr::ID_CIRCLE_FADE, fade);
    } else if (type == 2) {
        _maskMaterial->EnableKeyword(RECTANGLE);
        _maskMaterial->DisableKeyword(CIRCLE);
        _maskMaterial->SetFloat(ShaderMgr::ID_WIDTH, width);
        _maskMaterial->SetFloat(ShaderMgr::ID_HEIGHT, height);
        _maskMaterial->SetFloat(ShaderMgr::ID_RECTANGLE_FADE, fade);
    }
}

}  // namespace stage
