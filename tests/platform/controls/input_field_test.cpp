/*
 * Types into a field through simulated text and key events and checks its text, caret, placeholder
 * and the two events it raises. The fixture collects onValueChanged in `changes` and onEndEdit in
 * `ends`, so a test can compare the whole history at its end. Typing counts only while the field
 * is focused, which is why the tests tap its centre at {32, 32} first. Positions and limits count
 * code points, not bytes.
 */
#include "platform/controls/input_field.h"

#include "platform/input/input_test.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"

namespace stage {
namespace {

using testing::ElementsAre;

class InputFieldTest : public InputTest {
protected:
    InputFieldTest() {
        Node* node = Widget(root(), "Field", {0, 0}, {40, 10});
        field = node->AddComponent<InputField>();
        hint = Widget(node, "Placeholder", {0, 0}, {40, 10})->GetComponent<Image>();
        // The placeholder covers the whole field, so it must let taps through to it.
        hint->raycastTarget = false;
        field->placeholder = hint;
        field->onValueChanged.AddListener([this](const std::string& text) { changes.push_back(text); });
        field->onEndEdit.AddListener([this](const std::string& text) { ends.push_back(text); });
        Draw();
    }
    static void Tap(Vec2 point) {
        Input::PointerDown(0, point);
        Input::PointerUp(0, point);
    }

    InputField* field;
    Image* hint;
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TypingGoesInAtTheCaretWhileTheFieldIsSelected) {
    Input::Text("ignored");
    EXPECT_EQ(field->text(), "");
    Tap({32, 32});
    ASSERT_TRUE(field->isFocused());
    // The literal is split because a hex escape takes every hex digit that follows: "\xA0d" would
    // read the d as part of the escape.
    Input::Text(
        "h\xE4\xBD\xA0"
        "d");  // a Chinese character between two letters
    EXPECT_FALSE(hint->enabled());
    EventSystem::Key(EditKey::Left);
    // The caret stands between the Chinese character and the d, so one Backspace removes all three
    // bytes of the character.
    EventSystem::Key(EditKey::Backspace);
    EXPECT_EQ(field->text(), "hd");
    EXPECT_EQ(field->caretPosition(), 1);
    // Goes in at position 1 and gives "h\xC3\xA9" followed by d; Home and Delete then take away
    // the h.
    Input::Text("\xC3\xA9");
    EventSystem::Key(EditKey::Home);
    EventSystem::Key(EditKey::Delete);
    EventSystem::Key(EditKey::End);
    Input::Text("!");
    EXPECT_EQ(field->text(),
              "\xC3\xA9"
              "d!");
    EventSystem::Key(EditKey::Return);
    EXPECT_FALSE(field->isFocused());
    Input::Text("late");
    // One entry for each change of the text. Moving the caret adds none, and neither does text
    // typed before or after the edit.
    EXPECT_THAT(changes, ElementsAre("h\xE4\xBD\xA0"
                                     "d",
                                     "hd",
                                     "h\xC3\xA9"
                                     "d",
                                     "\xC3\xA9"
                                     "d",
                                     "\xC3\xA9"
                                     "d!"));
    EXPECT_THAT(ends, ElementsAre("\xC3\xA9"
                                  "d!"));
}

TEST_F(InputFieldTest, TheLimitCountsCodePointsAndBadBytesAreLeftOut) {
    field->characterLimit = 3;
    Tap({32, 32});
    Input::Text("a\xFF\xC0\xAF\x01\xE4\xBD");  // a stray byte, an overlong slash, a control, a cut-off character
    EXPECT_EQ(field->text(), "a");
    // One of the three places is taken by the a, so the two Chinese characters fit and xyz is
    // dropped. The insertion is heard once, not per character.
    Input::Text("\xE4\xBD\xA0\xE5\xA5\xBDxyz");
    EXPECT_EQ(field->text(), "a\xE4\xBD\xA0\xE5\xA5\xBD");
    EXPECT_EQ(InputField::CodePoints(field->text()), 3);
    // A silent change obeys the limit too and leaves the caret at the end of what was kept.
    field->SetTextWithoutNotify("abcdef");
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(field->caretPosition(), 3);
    field->SetText("");
    EXPECT_TRUE(hint->enabled()) << "the placeholder shows while empty";
    EXPECT_THAT(changes, ElementsAre("a", "a\xE4\xBD\xA0\xE5\xA5\xBD", ""));
    // Outside the field, which covers screen x 12 to 52 and y 27 to 37.
    Tap({5, 5});
    EXPECT_THAT(ends, ElementsAre("")) << "leaving the field ends the edit";
}

TEST_F(InputFieldTest, ItsTextShowsWhatIsTypedAndACaretBlinksWhereTypingGoes) {
    auto* shown = Box(field->node(), {0, 0}, {40, 10}, "Text")->AddComponent<Text>();
    shown->SetFont(Font::FromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    shown->SetFontSize(8);
    shown->raycastTarget = false;
    field->textComponent = shown;
    field->SetText("<b>");
    Draw();
    EXPECT_EQ(shown->text(), "<b>") << "shown as it is, not as tags";
    EXPECT_EQ(field->caret(), nullptr) << "no caret before the field is selected";
    field->SetText("");

    Tap({32, 32});
    ASSERT_NE(field->caret(), nullptr);
    const RectTransform* caret = field->caret()->rectTransform();
    EXPECT_TRUE(field->caret()->enabled());
    EXPECT_FLOAT_EQ(caret->anchoredPosition().x, -20) << "at the text's left edge while empty";
    EXPECT_GT(caret->sizeDelta().y, 6);
    Input::Text("ab");
    EXPECT_EQ(shown->text(), "ab");
    EXPECT_FALSE(hint->enabled());
    // Kept for comparison, since `caret` points at the live transform and its position changes
    // with the next key.
    const float end = caret->anchoredPosition().x;
    EXPECT_NEAR(end, -20 + shown->preferredWidth(), 1);
    EventSystem::Key(EditKey::Left);
    // Between the two letters: more than a unit from the left edge and from the end.
    EXPECT_GT(caret->anchoredPosition().x, -19);
    EXPECT_LT(caret->anchoredPosition().x, end - 1);

    Advance(std::chrono::milliseconds(900));
    EXPECT_FALSE(field->caret()->enabled()) << "hidden for the second part of a blink";
    Advance(std::chrono::milliseconds(900));
    EXPECT_TRUE(field->caret()->enabled());
    Input::Text("x");
    EXPECT_TRUE(field->caret()->enabled()) << "typing shows it at once";
    EventSystem::Key(EditKey::Return);
    EXPECT_FALSE(field->caret()->enabled()) << "gone when the edit ends";
    // The x went in where Left had put the caret, between a and b.
    EXPECT_EQ(shown->text(), "axb");
}

}  // namespace
}  // namespace stage
