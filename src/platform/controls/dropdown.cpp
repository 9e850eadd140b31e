/*
 * Opens a copy of a template list with one toggle item per option, and turns a choice into a new
 * value and caption. `_list` refers to the open copy and is the sole sign of being open: a click
 * toggles on it, and choosing, losing the selection to something outside the list or being
 * disabled closes it. Options are read while the list is built, so later changes show at the next
 * opening.
 */
#include "platform/controls/dropdown.h"

#include <algorithm>

#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"

namespace stage {

namespace {

bool IsBelow(const Node* node, const Node* ancestor) {
    for (; node; node = node->parent()) {
        if (node == ancestor) return true;
    }
    return false;
}

/// The child indices that lead from `ancestor` down to `node`; false when `node` is not below it.
bool PathBelow(const Node* node, const Node* ancestor, std::vector<int>& path) {
    path.clear();
    for (; node && node != ancestor; node = node->parent()) {
        if (!node->parent()) return false;
        const auto& siblings = node->parent()->children();
        path.push_back(static_cast<int>(std::ranges::find(siblings, node) - siblings.begin()));
    }
    // Indices were gathered while climbing: for child 2 of the ancestor's child 0 they are 2, 0
    // and become 0, 2, the order Follow needs.
    std::ranges::reverse(path);
    // The ancestor itself counts as found, with an empty path, and Follow then returns its
    // starting node.
    return node == ancestor;
}

Node* Follow(Node* node, const std::vector<int>& path) {
    for (int index : path) {
        if (!node || index >= node->childCount()) return nullptr;
        node = node->GetChild(index);
    }
    return node;
}

}  // namespace

void Dropdown::_Set(int value, bool notify) {
    // With three options, 7 becomes 2 and -1 becomes 0. The comparison uses the clamped value, so
    // asking beyond the end while on the last option notifies nobody.
    const int clamped = options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options.size()) - 1);
    if (clamped == _value) return;
    _value = clamped;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(_value);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) options.push_back({text, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Written directly, not through `_Set`, so clearing does not invoke `onValueChanged`.
    _value = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Text* caption = captionText.Get();
    if (!caption) return;
    const bool chosen = _value >= 0 && _value < static_cast<int>(options.size());
    caption->SetText(chosen ? options[static_cast<size_t>(_value)].text : std::string());
}

void Dropdown::Start() {
    RefreshShownValue();
}

void Dropdown::Show() {
    Node* shape = listTemplate.Get();
    if (_list || !shape || !IsInteractable() || !isActiveAndEnabled()) return;
    const std::vector<Toggle*> found = shape->GetComponentsInChildren<Toggle>(true);
    if (found.empty()) return;
    Node* opened = Instantiate(shape, shape->parent());
    opened->SetName(shape->name() + " (open)");
    _list = opened;
    // The item is looked up by name inside the copy, since the toggle found above belongs to the
    // template. If the name is not found, the loop leaves the last toggle's node.
    Node* itemShape = opened->Find(found.front()->node()->name());
    if (!itemShape) {
        for (Toggle* toggle : opened->GetComponentsInChildren<Toggle>(true)) itemShape = toggle->node();
    }
    const float height = itemShape->rectTransform() ? itemShape->rectTransform()->rect().height : 0;
    // The item's text is found in each copy of the item by the way down to it in the template's item.
    std::vector<int> textPath;
    const Toggle* templateItem = found.front();
    const bool hasText = itemText && PathBelow(itemText->node(), templateItem->node(), textPath);
    Ref<Dropdown> self(this);
    for (size_t i = 0; i < options.size(); ++i) {
        Node* item = Instantiate(itemShape, itemShape->parent());
        item->SetName("Item " + std::to_string(i) + ": " + options[i].text);
        if (RectTransform* rect = item->rectTransform()) {
            // Items go down by whole heights: at height 20, item 3 sits 60 below the first.
            rect->SetAnchoredPosition(itemShape->rectTransform()->anchoredPosition() -
                                      Vec2(0, height * static_cast<float>(i)));
        }
        if (Node* label = hasText ? Follow(item, textPath) : nullptr) {
            if (auto* text = label->GetComponent<Text>()) text->SetText(options[i].text);
        }
        auto* toggle = item->GetComponent<Toggle>();
        // Set without notifying, so building the list does not count as a choice.
        toggle->SetIsOnWithoutNotify(static_cast<int>(i) == _value);
        const int index = static_cast<int>(i);
        // The new state is ignored: clicking the item already chosen turns it off, and that must
        // close the list too. The reference is checked because the dropdown may be gone by then.
        toggle->onValueChanged.AddListener([self, index](bool) {
            Dropdown* dropdown = self.Get();
            if (!dropdown) return;
            dropdown->SetValue(index);
            dropdown->Hide();
        });
    }
    // Hidden only after the loop, as the pattern for the copies; it must not show as an extra row.
    itemShape->SetActive(false);
    opened->SetActive(true);
}

void Dropdown::Hide() {
    if (Node* opened = _list.Get()) Destroy(opened);
    // Cleared at once, so Show and OnPointerClick see a closed dropdown right away.
    _list = nullptr;
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (_list) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::OnDeselect() {
    Selectable::OnDeselect();
    // Choosing an item selects it: the list stays open until the item's click closes it.
    Node* now = EventSystem::currentSelectedGameObject();
    if (!_list || !now || !IsBelow(now, _list.Get())) Hide();
}

void Dropdown::OnDisable() {
    // The list hangs under the template's parent, not under this component, so it has to be
    // removed explicitly.
    Hide();
    Selectable::OnDisable();
}

STAGE_COMPONENT(Dropdown);

}  // namespace stage
