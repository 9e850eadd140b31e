#pragma once

#include <string_view>

#include "platform/scene/rect_transform.h"
#include "ui/widgets/tp_frame_anim.h"

namespace stage {

class UIImage;

/// A frame animation over the sprites of the node's UIImage.
class UIImageAnim : public TPFrameAnim {
public:
    void SetSpriteName(std::string_view name) override;
    void Awake() override;

private:
    Ref<UIImage> _image;
};

}  // namespace stage
