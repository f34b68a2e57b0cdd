/*
 * Checks that a Dropdown keeps its selected index within its options and its caption in step with
 * that index. The fixture wires one dropdown to a caption Text and Image and appends each notified
 * value to seen, which separates silent changes from notifying ones. The choice is changed by
 * assignment, by text through the reflected fields, and by opening the list and choosing from it.
 */
#include "platform/ui/Dropdown.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"

using namespace engine;
using uitest::Recorder;

namespace {

class DropdownTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto* go = GameObject::Create("Quality");
        dropdown = go->AddComponent<Dropdown>();
        caption = GameObject::Create("Label", &go->transform())->AddComponent<Text>();
        icon = GameObject::Create("Icon", &go->transform())->AddComponent<Image>();
        dropdown->captionText = caption;
        dropdown->captionImage = icon;
        dropdown->onValueChanged.AddListener([this](int v) { seen.push_back(v); });
    }
    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    Image* icon = nullptr;
    std::vector<int> seen;
};

TEST_F(DropdownTest, ValueStaysInsideTheOptionsAndTheCaptionFollows) {
    dropdown->AddOptions(std::vector<std::string>{"Low", "Medium", "High"});
    EXPECT_EQ(caption->text, "Low");
    struct Case {
        int input;
        int want;
        const char* shown;
    };
    // Input is clamped to 0..2 for three options. 7 becomes 2, which is already the value, so no
    // event fires for it; -1 becomes 0 and does fire.
    for (Case c : {Case{2, 2, "High"}, Case{7, 2, "High"}, Case{-1, 0, "Low"}, Case{1, 1, "Medium"}}) {
        dropdown->value = c.input;
        EXPECT_EQ(dropdown->value, c.want) << c.input;
        EXPECT_EQ(caption->text, c.shown) << c.input;
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 0, 1})) << "7 after 2 changed nothing";

    // The value was 1, so this is a real change: the caption moves to "Low" while seen keeps its
    // three entries.
    dropdown->SetValueWithoutNotify(0);
    EXPECT_EQ(caption->text, "Low");
    EXPECT_EQ(seen.size(), 3u);

    // Setting the field by name goes through the same clamp and event as an assignment: "9" ends
    // as 2 and is notified.
    ASSERT_TRUE(Dropdown::StaticType().FindField("value")->set(dropdown, "9"));
    EXPECT_EQ(dropdown->value, 2);
    EXPECT_EQ(seen.back(), 2);

    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->value, 0);
    EXPECT_EQ(caption->text, "");
    dropdown->value = 3;
    EXPECT_EQ(dropdown->value, 0) << "no options: the value stays 0";
    EXPECT_EQ(dropdown->selectedOption(), nullptr);
}

TEST_F(DropdownTest, OptionsByNameCarryImagesAndShrinkingKeepsTheValueInside) {
    const FieldInfo* options = Dropdown::StaticType().FindField("options");
    // Each entry is text, optionally followed by | and an image name. The quotes keep the comma
    // inside "Normal, default" from splitting it into two options.
    ASSERT_TRUE(options->set(dropdown, "[Easy|icon_easy, \"Normal, default\", Hard|icon_hard]"));
    ASSERT_EQ(dropdown->options->size(), 3u);
    EXPECT_EQ(dropdown->options.get()[1].text, "Normal, default");
    ASSERT_TRUE(Dropdown::StaticType().FindField("value")->set(dropdown, "2"));
    EXPECT_EQ(caption->text, "Hard");
    EXPECT_EQ(icon->sprite, "icon_hard");
    EXPECT_TRUE(icon->enabled());
    EXPECT_EQ(options->get(dropdown), "[Easy|icon_easy, \"Normal, default\", Hard|icon_hard]");

    // Setting the value to 2 above was notified, so seen is emptied before the silent replacement
    // is checked.
    seen.clear();
    // Two options leave 1 as the highest index, so the old value 2 drops to 1.
    ASSERT_TRUE(options->set(dropdown, "[Easy|icon_easy, Normal]"));
    EXPECT_EQ(dropdown->value, 1);
    EXPECT_EQ(caption->text, "Normal");
    EXPECT_FALSE(icon->enabled()) << "an option without an image hides the caption image";
    EXPECT_TRUE(seen.empty()) << "replacing the options does not notify";

    dropdown->AddOption("Insane");
    EXPECT_TRUE(CallMethod(*dropdown, "AddOption", "Nightmare").ok);
    EXPECT_EQ(dropdown->options->size(), 4u);
    EXPECT_EQ(dropdown->value, 1) << "adding options keeps the choice";
}

TEST_F(DropdownTest, CaptionShownAtStartAndTheListOpensAndChooses) {
    auto* late = GameObject::Create("Late")->AddComponent<Dropdown>();
    late->AddOptions(std::vector<OptionData>{{"One", ""}, {"Two", ""}});
    auto* label = GameObject::Create("LateLabel")->AddComponent<Text>();
    late->captionText = label;  // assigned after the options: Start shows the value
    rt.Step();
    EXPECT_EQ(label->text, "One");

    auto* recorder = late->gameObject().AddComponent<Recorder>();
    late->onValueChanged.AddPersistentListener(recorder, "TakeInt");
    EXPECT_TRUE(late->Press());
    EXPECT_TRUE(late->expanded());
    // A refused index leaves the list open, so a valid choice can still follow.
    EXPECT_FALSE(late->ChooseOption(5));
    EXPECT_TRUE(log.Contains("Dropdown Late has no option 5 (it has 2)"));
    EXPECT_TRUE(late->expanded());
    // Choosing sets the value, closes the list and notifies. The binding has no fixed argument, so
    // TakeInt receives the chosen index 1.
    EXPECT_TRUE(late->ChooseOption(1));
    EXPECT_FALSE(late->expanded());
    EXPECT_EQ(label->text, "Two");
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"TakeInt(1)"}));

    late->interactable = false;
    EXPECT_FALSE(late->Press());
    EXPECT_FALSE(late->expanded());
}

}  // namespace
