#include "ui/widgets/ui_guide_mask.h"
#include "ui/widgets/ui_tips.h"
#include "ui/window/ui_behaviour.h"

// Toasts and the guide mask.

namespace stage {

void UIBehaviour::Toast_ShowErrorTips(std::string_view uiName, int tipId, const std::string& content, int priority,
                                      int weight) {
    UIErrorTips* tips;
    if (!_CheckComponent(uiName, "Toast_ShowErrorTips", &tips)) return;
    tips->ui(this);
    tips->AddTip(tipId, content, priority, weight);
}

void UIBehaviour::SetGuideMask(std::string_view uiName, int type, float width, float height, float fade) {
    UIGuideMask* mask;
    if (_CheckComponent(uiName, "SetGuideMask", &mask)) mask->SetMask(type, width, height, fade);
}

}  // namespace stage
