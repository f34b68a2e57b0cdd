/*
 * Covers a toggle on its own and inside a ToggleGroup. A journal of on and off events, in the
 * order they arrive, shows which changes notify and which stay quiet. The group tests check that
 * turning one member on turns the others off, whether by assignment, by name, by joining or by
 * becoming active again.
 */
#include "platform/ui/Toggle.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/Image.h"
#include "platform/ui/ToggleGroup.h"

using namespace engine;
using uitest::Recorder;

namespace {

class ToggleTest : public uitest::UiTest {
protected:
    Toggle* MakeToggle(const std::string& name, std::vector<std::string>& journal) {
        auto* t = GameObject::Create(name)->AddComponent<Toggle>();
        // The journal is held by reference and the name by value, so the vector has to stay alive
        // while the toggle can raise events.
        t->onValueChanged.AddListener(
            [&journal, name](bool on) { journal.push_back(name + (on ? ":on" : ":off")); });
        return t;
    }
};

TEST_F(ToggleTest, PressFlipsAndNotifiesWithTheNewValue) {
    std::vector<std::string> journal;
    auto* toggle = MakeToggle("Sound", journal);
    auto* check = GameObject::Create("Check", &toggle->transform())->AddComponent<Image>();
    toggle->graphic = check;
    auto* recorder = toggle->gameObject().AddComponent<Recorder>();
    toggle->onValueChanged.AddPersistentListener(recorder, "TakeBool");
    // The first frame brings the checkmark in line with the off state; after that a press changes
    // it at once, without another step.
    rt.Step();
    EXPECT_FLOAT_EQ(check->tint.a, 0.0f) << "the checkmark is hidden while off";

    EXPECT_TRUE(toggle->Press());
    EXPECT_TRUE(toggle->isOn);
    EXPECT_FLOAT_EQ(check->tint.a, 1.0f);
    EXPECT_TRUE(toggle->Press());
    EXPECT_FALSE(toggle->isOn);
    EXPECT_EQ(journal, (std::vector<std::string>{"Sound:on", "Sound:off"}));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"TakeBool(true)", "TakeBool(false)"}));

    toggle->SetIsOnWithoutNotify(true);
    toggle->isOn = true;  // no change, no event
    EXPECT_TRUE(toggle->isOn);
    EXPECT_EQ(journal.size(), 2u);

    ASSERT_TRUE(Toggle::StaticType().FindField("isOn")->set(toggle, "false"));
    EXPECT_EQ(journal.back(), "Sound:off") << "set by name goes through the same setter";

    toggle->interactable = false;
    EXPECT_FALSE(toggle->Press());
    EXPECT_FALSE(toggle->isOn);
    EXPECT_TRUE(log.Contains("Toggle Sound cannot be pressed: it is not interactable"));
}

TEST_F(ToggleTest, AGroupKeepsOneToggleOn) {
    std::vector<std::string> journal;
    auto* group = GameObject::Create("Difficulty")->AddComponent<ToggleGroup>();
    Toggle* easy = MakeToggle("Easy", journal);
    Toggle* normal = MakeToggle("Normal", journal);
    Toggle* hard = MakeToggle("Hard", journal);
    for (Toggle* t : {easy, normal, hard}) t->group = group;
    rt.Step();
    EXPECT_TRUE(easy->isOn) << "at start the group turns its first toggle on";
    EXPECT_EQ(journal, (std::vector<std::string>{"Easy:on"}));

    journal.clear();
    // The order in the journal matters: the member losing its place reports first, then the new
    // one.
    hard->isOn = true;
    EXPECT_FALSE(easy->isOn);
    EXPECT_EQ(journal, (std::vector<std::string>{"Easy:off", "Hard:on"}));
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{hard}));

    journal.clear();
    // The press itself is accepted, hence true, but while allowSwitchOff is false it changes
    // nothing and raises no event.
    EXPECT_TRUE(hard->Press());
    EXPECT_TRUE(hard->isOn) << "the last toggle on can't be switched off";
    EXPECT_TRUE(journal.empty());

    normal->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(hard->isOn);
    EXPECT_TRUE(journal.empty()) << "without notify, the others go off quietly too";

    group->allowSwitchOff = true;
    EXPECT_TRUE(normal->Press());
    EXPECT_FALSE(group->AnyTogglesOn());

    // Set by name: the group follows the name too.
    ASSERT_TRUE(Toggle::StaticType().FindField("isOn")->set(easy, "true"));
    ASSERT_TRUE(Toggle::StaticType().FindField("isOn")->set(normal, "true"));
    EXPECT_FALSE(easy->isOn);
    EXPECT_EQ(Toggle::StaticType().FindField("group")->get(normal), "Difficulty");

    // A toggle that leaves the group is free.
    easy->group = nullptr;
    // Normal stays on beside it, and only normal and hard are left as members.
    easy->isOn = true;
    EXPECT_TRUE(normal->isOn);
    EXPECT_EQ(group->toggles().size(), 2u);
}

TEST_F(ToggleTest, JoiningAGroupWhileOnTurnsTheOthersOff) {
    std::vector<std::string> journal;
    auto* group = GameObject::Create("Tabs")->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("A", journal);
    Toggle* b = MakeToggle("B", journal);
    a->group = group;
    a->isOn = true;
    // Both can be on here because b has no group yet; the clash is settled when it joins, in
    // favour of the newcomer.
    b->isOn = true;
    b->group = group;
    EXPECT_FALSE(a->isOn);
    EXPECT_TRUE(b->isOn);

    // An inactive member leaves the group until it is active again.
    b->gameObject().SetActive(false);
    EXPECT_EQ(group->toggles().size(), 1u);
    // b keeps its own isOn while away, so a can be on only until b returns.
    a->isOn = true;
    b->gameObject().SetActive(true);
    EXPECT_TRUE(b->isOn);
    EXPECT_FALSE(a->isOn) << "coming back on, it claims the group";
}

}  // namespace
