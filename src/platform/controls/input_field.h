#pragma once

#include <string>

#include "platform/canvas/image.h"
#include "platform/controls/selectable.h"
#include "platform/text/text.h"

namespace stage {

/// One line of text edited while the field is selected: typed text goes in at the caret, the editing keys move the
/// caret and delete around it, Return or losing the selection ends the edit. Text is UTF-8 throughout; the caret
/// and `characterLimit` count code points, and typed bytes that are not UTF-8, or are control characters, are left
/// out. `textComponent` shows the text, and `placeholder` shows instead while the text is empty. While the field is
/// selected a caret blinks before the code point at the caret: an image on a child node "Caret" of the text's node,
/// made when first needed. The text component shows the text as it is, tags and all.
class InputField : public Selectable, public IPointerClickHandler, public ITextHandler, public IEditKeyHandler {
public:
    /// Code points at most; 0 for no limit.
    int characterLimit = 0;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    Color caretColor{0.2f, 0.2f, 0.2f, 1};
    /// In canvas units.
    float caretWidth = 1;
    /// Seconds shown, then as long hidden; 0 or less keeps it shown.
    float caretBlinkRate = 0.85f;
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
    void Update() override;
    /// The caret's image, or null before the field first showed it.
    Graphic* caret() const { return _caretImage.Get(); }

    /// The valid UTF-8 of `text` without control characters.
    static std::string Clean(std::string_view text);
    /// Code points in valid UTF-8.
    static int CodePoints(std::string_view text);

private:
    void _Set(const std::string& text, bool notify);
    /// The byte offset of code point `index`.
    size_t _Offset(int index) const;
    void _Changed(bool notify);
    /// Shows the text, or the placeholder, and puts the caret in place.
    void _Show();
    void _PlaceCaret();

    std::string _text;
    int _caret = 0;
    bool _focused = false;
    Ref<Image> _caretImage;
    double _blinkFrom = 0;

public:
    /// Declared last: the members it names must be declared before it.
    static constexpr auto FIELDS = std::tuple_cat(
        Selectable::FIELDS,
        std::tuple{Field("text", &InputField::_text), Field("characterLimit", &InputField::characterLimit),
                   Field("textComponent", &InputField::textComponent), Field("placeholder", &InputField::placeholder),
                   Field("caretColor", &InputField::caretColor), Field("caretWidth", &InputField::caretWidth),
                   Field("caretBlinkRate", &InputField::caretBlinkRate)});
};

}  // namespace stage
