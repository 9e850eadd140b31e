#pragma once

#include <string>

#include "platform/controls/selectable.h"

namespace stage {

/// One line of text edited while the field is selected: typed text goes in at the caret, the editing keys move the
/// caret and delete around it, Return or losing the selection ends the edit. Text is UTF-8 throughout; the caret
/// and `characterLimit` count code points, and typed bytes that are not UTF-8, or are control characters, are left
/// out. `placeholder` shows while the text is empty.
class InputField : public Selectable, public IPointerClickHandler, public ITextHandler, public IEditKeyHandler {
public:
    /// Code points at most; 0 for no limit.
    int characterLimit = 0;
    Ref<Graphic> placeholder;
    /// Runs on every change of the text, with the new text.
    ControlEvent<const std::string&> onValueChanged;
    /// Runs when an edit ends, with the text.
    ControlEvent<const std::string&> onEndEdit;

    const std::string& text() const { return _text; }
    /// Cut to the limit, cleaned as typed text is; the caret goes to the end.
    void SetText(const std::string& text) { _Set(text, true); }
    void SetTextWithoutNotify(const std::string& text) { _Set(text, false); }
    /// In code points from the start.
    int caretPosition() const { return _caret; }
    void SetCaretPosition(int position);
    bool isFocused() const { return _focused; }

    void OnPointerClick(PointerEventData& data) override;
    void OnText(const std::string& text) override;
    void OnEditKey(EditKey key) override;
    void OnSelect() override;
    void OnDeselect() override;
    void Start() override;

    /// The valid UTF-8 of `text` without control characters.
    static std::string Clean(std::string_view text);
    /// Code points in valid UTF-8.
    static int CodePoints(std::string_view text);

private:
    void _Set(const std::string& text, bool notify);
    /// The byte offset of code point `index`.
    size_t _Offset(int index) const;
    void _Changed(bool notify);

    std::string _text;
    int _caret = 0;
    bool _focused = false;

public:
    /// Declared last: the members it names must be declared before it.
    static constexpr auto FIELDS =
        std::tuple_cat(Selectable::FIELDS, std::tuple{Field("text", &InputField::_text),
                                                      Field("characterLimit", &InputField::characterLimit),
                                                      Field("placeholder", &InputField::placeholder)});
};

}  // namespace stage
