/*
 * Opens a dropdown by tapping it, picks items by their screen position, and checks the value, the
 * captions and what the listener heard. The fixture builds a list with one item as the template
 * and hides it; the tests then read the opened copy through list(), which is null while closed.
 * Tap() draws after the click, so a list opened by one tap has been drawn before the next tap aims
 * at its items.
 */
#include "platform/controls/dropdown.h"

#include "platform/input/input_test.h"
#include "platform/scene/node.h"

namespace stage {
namespace {

using testing::ElementsAre;

class DropdownTest : public InputTest {
protected:
    DropdownTest() {
        dropdown = Widget(root(), "Dropdown", {0, 10}, {40, 8})->AddComponent<Dropdown>();  // screen y 38 to 46
        Node* shape = Box(root(), {0, -10}, {40, 30}, "List");
        Node* item = Widget(shape, "Item", {0, 0}, {40, 8});  // items at screen y 22, 14, 6
        item->AddComponent<Toggle>();
        dropdown->listTemplate = shape;
        dropdown->itemText = Label(Box(item, {0, 0}, {40, 8}, "Label"));
        dropdown->captionText = Label(Box(dropdown->node(), {0, 0}, {40, 8}, "Caption"));
        // The template itself stays hidden, so the items that taps reach belong to the opened
        // list.
        shape->SetActive(false);
        dropdown->AddOptions({"A", "B", "C"});
        dropdown->onValueChanged.AddListener([this](int value) { heard.push_back(value); });
        Draw();
    }
    Text* Label(Node* node) {
        auto* label = node->AddComponent<Text>();
        label->SetFont(font);
        label->raycastTarget = false;
        return label;
    }
    void Tap(Vec2 point) {
        Input::PointerDown(0, point);
        Input::PointerUp(0, point);
        Draw();
    }

    // Has its value before the constructor's body runs, which the calls to Label() there depend
    // on.
    std::shared_ptr<Font> font = Font::FromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    Dropdown* dropdown;
    std::vector<int> heard;
};

TEST_F(DropdownTest, AClickOpensTheListAndChoosingAnItemSetsTheValueAndClosesIt) {
    Tap({32, 42});
    ASSERT_NE(dropdown->list(), nullptr);
    const auto items = dropdown->list()->GetComponentsInChildren<Toggle>();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[0]->isOn());
    EXPECT_EQ(items[2]->node()->name(), "Item 2: C");
    // The second item: the first is centred on y 22 and each one below it is 8 lower.
    Tap({32, 14});
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(dropdown->list(), nullptr);
    EXPECT_THAT(heard, ElementsAre(1));

    Tap({32, 42});
    ASSERT_NE(dropdown->list(), nullptr);
    EXPECT_TRUE(dropdown->list()->GetComponentsInChildren<Toggle>()[1]->isOn());
    // Clear of both the dropdown and its list, so the list closes and the value stays 1.
    Tap({2, 62});
    EXPECT_EQ(dropdown->list(), nullptr) << "a press outside closes it";
    EXPECT_EQ(dropdown->value(), 1);
}

TEST_F(DropdownTest, TheValueStaysAmongTheOptionsAndCanBeSetSilently) {
    dropdown->SetValueWithoutNotify(2);
    dropdown->SetValue(9);
    EXPECT_EQ(dropdown->value(), 2);
    dropdown->SetValue(-1);
    EXPECT_EQ(dropdown->value(), 0);
    // 9 is held at 2, the value already set, so it is not heard; -1 is held at 0, which is a
    // change.
    EXPECT_THAT(heard, ElementsAre(0));
    dropdown->ClearOptions();
    dropdown->SetValue(3);
    // With no options left, the value falls back to 0 whatever is asked for.
    EXPECT_EQ(dropdown->value(), 0);
}

TEST_F(DropdownTest, TheCaptionShowsTheChosenOptionAndEachItemItsOwn) {
    EXPECT_EQ(dropdown->captionText->text(), "A");
    Tap({32, 42});
    std::vector<std::string> captions;
    for (Text* text : dropdown->list()->GetComponentsInChildren<Text>()) captions.push_back(text->text());
    EXPECT_THAT(captions, ElementsAre("A", "B", "C"));
    EXPECT_EQ(dropdown->itemText->text(), "") << "the template's own item is left as it is";
    Tap({32, 6});
    EXPECT_EQ(dropdown->captionText->text(), "C");
    dropdown->SetValueWithoutNotify(0);
    EXPECT_EQ(dropdown->captionText->text(), "A") << "a silent change shows too";
    dropdown->options[0].text = "Renamed";
    // The option's text was changed in place, so the caption is brought up to date by this call.
    dropdown->RefreshShownValue();
    EXPECT_EQ(dropdown->captionText->text(), "Renamed");
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->captionText->text(), "");
}

}  // namespace
}  // namespace stage
