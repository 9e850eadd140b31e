#pragma once

#include <vector>

#include "platform/scene/rect_transform.h"
#include "ui/widgets/business_ui.h"

namespace stage {

class UIHorizontalLayoutGroup;
class UIImage;

/// Shows an integer with one image per digit, sprites "<prefix><digit>" of the template image's atlas, laid out by
/// the node's row layout. A number below 10 (a negative one too) is one image; images are made by cloning the
/// template image and are never destroyed: a shorter number disables the extra ones.
class UISpriteNumbers : public BusinessUI {
public:
    Ref<UIImage> tmpImg;
    std::string prefix;

    void SetNumber(int num);
    int currentVal() const { return _currentVal; }
    const std::vector<Ref<UIImage>>& images() const { return _imgs; }
    void Awake() override;

private:
    void _Init();
    void _Show(size_t at, int digit);

    bool _isInit = false;
    int _currentVal = -1;
    Ref<UIHorizontalLayoutGroup> _layoutGroup;
    std::vector<Ref<UIImage>> _imgs;

public:
    static constexpr auto FIELDS =
        std::tuple{Field("tmpImg", &UISpriteNumbers::tmpImg), Field("prefix", &UISpriteNumbers::prefix)};
};

}  // namespace stage
