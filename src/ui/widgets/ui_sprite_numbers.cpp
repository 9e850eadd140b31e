#include "ui/widgets/ui_sprite_numbers.h"

#include <cstdint>
#include <string>

#include "platform/scene/node.h"
#include "platform/util/format.h"
#include "ui/widgets/ui_image.h"
#include "ui/widgets/ui_layout_group.h"

namespace stage {

STAGE_COMPONENT(UISpriteNumbers);

void UISpriteNumbers::Awake() {
    _Init();
}

void UISpriteNumbers::_Init() {
    if (_isInit) return;
    _isInit = true;
    _layoutGroup = node()->GetComponent<UIHorizontalLayoutGroup>();
    if (UIHorizontalLayoutGroup* group = _layoutGroup.Get()) group->isAutoFit = false;
    if (tmpImg) _imgs.push_back(tmpImg);
}

void UISpriteNumbers::SetNumber(int num) {
    if (num == _currentVal) return;
    _currentVal = num;
    _Init();
    // Digits from the lowest up, then shown from the most significant.
    static std::vector<int> numbers = [] {
        std::vector<int> made;
        made.reserve(5);
        return made;
    }();
    numbers.clear();
    int64_t rest = num;
    if (rest >= 10) {
        while (rest >= 10) {
            numbers.push_back(static_cast<int>(rest % 10));
            rest /= 10;
        }
    }
    size_t used = 0;
    _Show(used++, static_cast<int>(rest));
    for (auto digit = numbers.rbegin(); digit != numbers.rend(); ++digit) _Show(used++, *digit);
    for (size_t at = used; at < _imgs.size(); ++at) {
        if (UIImage* image = _imgs[at].Get()) image->node()->SetActive(false);
    }
    if (UIHorizontalLayoutGroup* group = _layoutGroup.Get()) group->Sort();
}

void UISpriteNumbers::_Show(size_t at, int digit) {
    const std::string name = Format("{0}{1}", prefix, digit);
    if (at < _imgs.size()) {
        if (UIImage* image = _imgs[at].Get()) {
            image->SetSpriteName(name);
            image->node()->SetActive(true);
        }
        return;
    }
    UIImage* original = tmpImg.Get();
    if (!original) return;
    Node* made = Instantiate(original->node(), node());
    made->SetActive(true);
    auto* image = made->GetComponent<UIImage>();
    image->SetSpriteName(name);
    _imgs.emplace_back(image);
}

}  // namespace stage
