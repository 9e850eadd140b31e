#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/toggle.h"
#include "platform/render/sprite.h"
#include "platform/text/text.h"

namespace stage {

/// A choice of one option from a list that opens on a click. The list is `listTemplate`, an inactive node holding
/// one item with a Toggle: opening clones the template beside it with one item an option, the chosen one on;
/// clicking an item chooses it and closes the list, and selecting anything outside the list closes it.
/// `captionText` shows the chosen option's text (empty with no options), and `itemText`, a text within the template's
/// item, shows each item's option.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    Ref<Node> listTemplate;
    Ref<Text> captionText;
    Ref<Text> itemText;
    std::vector<OptionData> options;
    ControlEvent<int> onValueChanged;

    int value() const { return _value; }
    /// Clamped to the options; runs the listeners when it changes.
    void SetValue(int value) { _Set(value, true); }
    void SetValueWithoutNotify(int value) { _Set(value, false); }
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    /// Shows the chosen option's text again, after options were changed in place.
    void RefreshShownValue();
    /// The open list, or null.
    Node* list() const { return _list.Get(); }
    void Show();
    void Hide();

    void OnPointerClick(PointerEventData& data) override;
    void OnDeselect() override;
    void OnDisable() override;
    void Start() override;

private:
    void _Set(int value, bool notify);

    int _value = 0;
    Ref<Node> _list;

public:
    /// Declared last: the members it names must be declared before it.
    static constexpr auto FIELDS = std::tuple_cat(
        Selectable::FIELDS,
        std::tuple{Field("listTemplate", &Dropdown::listTemplate), Field("captionText", &Dropdown::captionText),
                   Field("itemText", &Dropdown::itemText), Field("value", &Dropdown::_value)});
};

}  // namespace stage
