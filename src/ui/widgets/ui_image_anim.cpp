/*
 * Passes the sprite names set on it to the UIImage that Awake found on the node, if any.
 */
#include "ui/widgets/ui_image_anim.h"

#include "platform/scene/node.h"
#include "ui/widgets/ui_image.h"

namespace stage {

STAGE_COMPONENT(UIImageAnim);

void UIImageAnim::Awake() {
    _image = node()->GetComponent<UIImage>();
    TPFrameAnim::Awake();
}

void UIImageAnim::SetSpriteName(std::string_view name) {
    if (UIImage* image = _image.Get()) image->SetSpriteName(name);
}

}  // namespace stage
