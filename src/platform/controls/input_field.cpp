/*
 * Edits one line of UTF-8 text held in `_text`, with the caret kept as a code point index and
 * turned into a byte offset by `_Offset` when the string is cut or spliced. Typed text, deletions
 * and changed text from `_Set` end in `_Changed`, which redraws through `_Show` before it runs the
 * listeners. `_PlaceCaret` draws the caret and restarts its blink, which `Update` carries on.
 * OnSelect starts an edit and OnDeselect ends it; keys and text are ignored outside one.
 */
#include "platform/controls/input_field.h"

#include <algorithm>

#include <cmath>

#include "platform/engine/clock.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"

namespace stage {

namespace {

/// The length of the valid UTF-8 sequence at the start of `text`, or 0.
size_t SequenceLength(std::string_view text) {
    // Reads the first byte at once, so `text` must not be empty; the callers test that first.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    uint32_t point = 0;
    if (lead < 0x80) return 1;
    // Leads 0xC0 and 0xC1 could only begin overlong forms, and those above 0xF4 only points past
    // 0x10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, point = lead & 0x1Fu;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, point = lead & 0x0Fu;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, point = lead & 0x07u;
    else
        return 0;
    if (text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) return 0;
        // Each following byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        point = point << 6 | (byte(i) & 0x3Fu);
    }
    // Overlong forms, surrogates and points past the last are not UTF-8.
    static constexpr uint32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
    // SMALLEST is indexed by length: E0 80 80 decodes to 0, below the 0x800 that three bytes must
    // reach, so it is refused.
    if (point < SMALLEST[length] || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) return 0;
    return length;
}

}  // namespace

std::string InputField::Clean(std::string_view text) {
    std::string clean;
    while (!text.empty()) {
        const size_t length = SequenceLength(text);
        // Drops a single byte, not the length its lead promised, so valid text right after a
        // broken sequence survives.
        if (length == 0) {
            text.remove_prefix(1);
            continue;
        }
        const unsigned char lead = static_cast<unsigned char>(text[0]);
        // Newline and tab lie below 0x20 and go too, which keeps the text to one line.
        if (length > 1 || (lead >= 0x20 && lead != 0x7F)) clean.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return clean;
}

// Counts the bytes that are not continuation bytes: "aé" is 61 C3 A9, three bytes and two code
// points.
int InputField::CodePoints(std::string_view text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(),
                                          [](char c) { return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u; }));
}

// Walks from the start, so the cost grows with `index`; an index past the end gives the text's
// size. The step of at least 1 keeps the walk moving over bytes that are not valid UTF-8.
size_t InputField::_Offset(int index) const {
    size_t offset = 0;
    for (int i = 0; i < index && offset < _text.size(); ++i) {
        offset += std::max<size_t>(1, SequenceLength(std::string_view(_text).substr(offset)));
    }
    return offset;
}

void InputField::_Set(const std::string& text, bool notify) {
    // Cleaned before `_text` is replaced, because `text` may be a reference to `_text` itself.
    std::string clean = Clean(text);
    const std::string before = std::exchange(_text, std::move(clean));
    if (characterLimit > 0 && CodePoints(_text) > characterLimit) _text.resize(_Offset(characterLimit));
    _caret = CodePoints(_text);
    // Compared after the cut: with a limit of 3, setting "abcd" over "abc" is no change and runs
    // no listener, though the caret still goes to the end.
    if (_text != before) {
        _Changed(notify);
    } else {
        _PlaceCaret();
    }
}

void InputField::_Changed(bool notify) {
    _Show();
    if (notify) onValueChanged.Invoke(_text);
}

void InputField::_Show() {
    if (Graphic* shown = placeholder.Get()) shown->SetEnabled(_text.empty());
    if (Text* shown = textComponent.Get()) {
        shown->SetSupportRichText(false);
        shown->SetText(_text);
    }
    _PlaceCaret();
}

void InputField::_PlaceCaret() {
    // Restarting the blink shows the caret at once after each move or edit.
    _blinkFrom = Clock::time();
    Text* shown = textComponent.Get();
    Image* image = _caretImage.Get();
    if (!shown || !_focused) {
        if (image) image->SetEnabled(false);
        return;
    }
    if (!image) {
        Node* holder = shown->node()->Find("Caret");
        if (!holder) holder = Node::CreateRect("Caret", shown->node());
        image = holder->GetComponent<Image>();
        if (!image) image = holder->AddComponent<Image>();
        // Lets clicks on the caret through to what lies beneath it.
        image->raycastTarget = false;
        _caretImage = image;
    }
    image->SetColor(caretColor);
    image->SetEnabled(true);
    // Anchored at the text's pivot, the caret's rectangle is in the text's own units.
    RectTransform* rect = image->rectTransform();
    const RectTransform* textRect = shown->rectTransform();
    if (!rect || !textRect) return;
    // A width that is not finite falls back to 1, and a negative one to 0.
    const Rect place = shown->CaretRect(_caret, std::isfinite(caretWidth) ? std::max(caretWidth, 0.f) : 1.f);
    rect->SetAnchorMin(textRect->pivot());
    rect->SetAnchorMax(textRect->pivot());
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition(place.min());
    rect->SetSizeDelta(place.size());
}

void InputField::Update() {
    Image* image = _caretImage.Get();
    if (!image || !_focused) return;
    const double period = caretBlinkRate;
    // With a rate of 0.85 the caret shows for 0.85 seconds of every 1.7. The negated test also
    // keeps it shown for NaN.
    const bool shown = !(period > 0) || std::fmod(Clock::time() - _blinkFrom, 2 * period) < period;
    if (image->enabled() != shown) image->SetEnabled(shown);
}

void InputField::SetCaretPosition(int position) {
    _caret = std::clamp(position, 0, CodePoints(_text));
    _PlaceCaret();
}

void InputField::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) Select();
}

void InputField::OnText(const std::string& typed) {
    if (!_focused || !IsInteractable()) return;
    std::string clean = Clean(typed);
    if (characterLimit > 0) {
        // The text can already be over the limit, as when `characterLimit` is lowered later; the
        // room is then 0, not negative.
        const int room = std::max(0, characterLimit - CodePoints(_text));
        int points = 0;
        size_t cut = 0;
        // Cuts between code points: a limit of 5 with 3 in place keeps the first 2 typed.
        while (cut < clean.size() && points < room) {
            cut += SequenceLength(std::string_view(clean).substr(cut));
            ++points;
        }
        clean.resize(cut);
    }
    if (clean.empty()) return;
    _text.insert(_Offset(_caret), clean);
    _caret += CodePoints(clean);
    _Changed(true);
}

void InputField::OnEditKey(EditKey key) {
    if (!_focused || !IsInteractable()) return;
    const int length = CodePoints(_text);
    switch (key) {
        case EditKey::Backspace:
            if (_caret == 0) return;
            // Removes a whole code point: with the caret at 2 in "aé" the offsets are 1 and 3, so
            // two bytes go.
            _text.erase(_Offset(_caret - 1), _Offset(_caret) - _Offset(_caret - 1));
            --_caret;
            _Changed(true);
            return;
        case EditKey::Delete:
            if (_caret >= length) return;
            _text.erase(_Offset(_caret), _Offset(_caret + 1) - _Offset(_caret));
            _Changed(true);
            return;
        case EditKey::Left:
            // May ask for -1 at the start; SetCaretPosition clamps it.
            SetCaretPosition(_caret - 1);
            return;
        case EditKey::Right:
            SetCaretPosition(_caret + 1);
            return;
        case EditKey::Home:
            SetCaretPosition(0);
            return;
        case EditKey::End:
            SetCaretPosition(length);
            return;
        case EditKey::Return:
            EventSystem::SetSelectedGameObject(nullptr);
            return;
    }
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    _focused = true;
    SetCaretPosition(CodePoints(_text));
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    // Focus is cleared first, so `_PlaceCaret` hides the caret and `onEndEdit` runs once an edit.
    if (!std::exchange(_focused, false)) return;
    _PlaceCaret();
    onEndEdit.Invoke(_text);
}

void InputField::Start() {
    // A text filled in through FIELDS has not passed `_Set`, so it is cleaned here, without
    // running listeners.
    _text = Clean(_text);
    _Show();
}

STAGE_COMPONENT(InputField);

}  // namespace stage
