/*
 * Tests how CanvasGroups fade and switch off what lies below them. EffectiveState gives the
 * combined result for an object, Enter adds one object to a state carried down from its parent,
 * and BlockingInteraction names the group that stops a widget. The two ways of combining must
 * agree, and Button and Image are used to show that the result reaches interaction and drawing.
 * The rule that keeps alpha and fillAmount between 0 and 1 is checked for writes in code and by
 * field name.
 */
#include "platform/ui/CanvasGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace engine;

namespace {

class CanvasGroupTest : public uitest::UiTest {};

// CanvasGroup.alpha and Image.fillAmount share the rule: 0..1 however the value arrives.
TEST_F(CanvasGroupTest, UnitIntervalFieldsClampInCodeAndByName) {
    auto* go = GameObject::Create("Faded");
    auto* group = go->AddComponent<CanvasGroup>();
    auto* image = go->AddComponent<Image>();
    // Lets one loop run the same checks on two fields of different classes, through the reflected
    // field name and through plain member access.
    struct Target {
        Object* object;
        const char* field;
        std::function<float()> read;
        std::function<void(float)> write;
    };
    const Target targets[] = {
        {group, "alpha", [&] { return group->alpha.get(); }, [&](float v) { group->alpha = v; }},
        {image, "fillAmount", [&] { return image->fillAmount.get(); },
         [&](float v) { image->fillAmount = v; }},
    };
    struct Case {
        const char* text;
        float want;
    };
    const Case cases[] = {{"1.5", 1.0f}, {"-0.25", 0.0f}, {"0.4", 0.4f},
                          {"1", 1.0f},   {"0", 0.0f},     {"+7", 1.0f}};
    for (const Target& t : targets) {
        const FieldInfo* field = t.object->GetType().FindField(t.field);
        ASSERT_NE(field, nullptr) << t.field;
        for (const Case& c : cases) {
            EXPECT_TRUE(field->set(t.object, c.text)) << t.field << " <- " << c.text;
            EXPECT_FLOAT_EQ(t.read(), c.want) << t.field << " <- " << c.text << " by name";
            // Reading back gives the clamped number and not the text that was set, so 1.5 comes
            // back as 1.
            EXPECT_EQ(field->get(t.object), FormatFloat(c.want)) << t.field;
            // No case expects 0.5, so writing it first proves that the next write took effect and
            // the value is not left over from the write by name.
            t.write(0.5f);
            t.write(std::strtof(c.text, nullptr));
            EXPECT_FLOAT_EQ(t.read(), c.want) << t.field << " <- " << c.text << " in code";
        }
        // By name, a refusal shows in the returned false. An assignment in code has no result to
        // return, so a NaN there is logged instead and the old 0.3 stays.
        t.write(0.3f);
        EXPECT_FALSE(field->set(t.object, "nan")) << t.field;
        EXPECT_FALSE(field->set(t.object, "half")) << t.field;
        t.write(std::numeric_limits<float>::quiet_NaN());
        EXPECT_FLOAT_EQ(t.read(), 0.3f) << t.field << ": a refused value leaves the old one";
    }
    // Two fields with one NaN each make two. The texts refused by name do not count as errors.
    EXPECT_EQ(log.CountErrors(), 2) << "each NaN written in code is logged";
}

// A default GroupSpec has present false and stands for an object with no CanvasGroup at all, which
// is not the same as a group that is disabled.
struct GroupSpec {
    bool present = false;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    bool enabled = true;
};

// Builds a spec for an object that does have a group, keeping the table rows below short.
GroupSpec G(float alpha, bool interactable, bool blocks, bool ignoreParents = false, bool enabled = true) {
    return GroupSpec{true, alpha, interactable, blocks, ignoreParents, enabled};
}

// Root > Middle > Leaf, a group on each as the case says; the Leaf holds a button.
TEST_F(CanvasGroupTest, EffectiveStateCombinesNestedGroupsUpToOneThatIgnoresItsParents) {
    struct Case {
        const char* label;
        GroupSpec root, middle, leaf;
        CanvasGroupState want;
    };
    const GroupSpec none;
    // Alphas multiply, so 0.5 * 0.5 * 0.8 gives 0.2, and a false flag at one level holds for those
    // below. A group that ignores its parents starts afresh with its own values: with 0.5 on Root
    // and 0.5 on an ignoring Middle the leaf gets 0.5, not 0.25. Disabling such a group also
    // removes the cut, so Root's values reach the leaf again.
    const Case cases[] = {
        {"no groups", none, none, none, {1.0f, true, true}},
        {"alphas multiply",
         G(0.5f, true, true),
         G(0.5f, true, true),
         G(0.8f, true, true),
         {0.2f, true, true}},
        {"an outer non-interactable group reaches the leaf",
         G(1, false, true),
         none,
         none,
         {1.0f, false, true}},
        {"an outer non-blocking group reaches the leaf", G(1, true, false), none, none, {1.0f, true, false}},
        {"a middle group that ignores its parents cuts them off",
         G(0.5f, false, false),
         G(0.5f, true, true, true),
         none,
         {0.5f, true, true}},
        {"groups below the one that ignores still count",
         G(1, false, true),
         G(1, true, true, true),
         G(0.5f, false, true),
         {0.5f, false, true}},
        {"an ignoring group's own flags count",
         none,
         G(0.5f, false, false, true),
         none,
         {0.5f, false, false}},
        {"a disabled group has no effect",
         G(0.1f, false, false, false, false),
         none,
         none,
         {1.0f, true, true}},
        {"a disabled group does not cut off its parents",
         G(0.5f, false, true),
         G(1, true, true, true, false),
         none,
         {0.5f, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto* root = GameObject::Create("Root");
        auto* middle = GameObject::Create("Middle", &root->transform());
        auto* leaf = GameObject::Create("Leaf", &middle->transform());
        std::pair<GameObject*, const GroupSpec*> specs[] = {
            {root, &c.root}, {middle, &c.middle}, {leaf, &c.leaf}};
        for (auto [go, spec] : specs) {
            // The object stays in the chain without a group, so the walk has to pass through it.
            if (!spec->present) continue;
            auto* g = go->AddComponent<CanvasGroup>();
            g->alpha = spec->alpha;
            g->interactable = spec->interactable;
            g->blocksRaycasts = spec->blocksRaycasts;
            g->ignoreParentGroups = spec->ignoreParentGroups;
            g->SetEnabled(spec->enabled);
        }
        auto* button = leaf->AddComponent<Button>();
        CanvasGroupState got = CanvasGroup::EffectiveState(*leaf);
        EXPECT_FLOAT_EQ(got.alpha, c.want.alpha);
        EXPECT_EQ(got.interactable, c.want.interactable);
        EXPECT_EQ(got.blocksRaycasts, c.want.blocksRaycasts);
        // The button must reach the same answer as the group state, since nothing else here makes
        // it unusable.
        EXPECT_EQ(button->IsInteractable(), c.want.interactable);

        // Walking down one level at a time gives the same answer.
        CanvasGroupState down =
            CanvasGroup::Enter(CanvasGroup::Enter(CanvasGroup::Enter({}, *root), *middle), *leaf);
        // The walk down starts from a default state with full alpha and both flags on. Entering
        // the objects from parent to child matters, because an ignoring group discards what was
        // gathered above it.
        EXPECT_FLOAT_EQ(down.alpha, got.alpha);
        EXPECT_EQ(down.interactable, got.interactable);
        EXPECT_EQ(down.blocksRaycasts, got.blocksRaycasts);
        // Removing the root takes Middle and Leaf with it, so the next case starts without them.
        DestroyImmediate(root);
    }
}

TEST_F(CanvasGroupTest, OnlyAGroupAroundTheWidgetStopsItAndASwitchReachesTheNextCheck) {
    auto* root = GameObject::Create("Root");
    auto* group = root->AddComponent<CanvasGroup>();
    // No step runs between the switches and the checks below, so the button has to look at its
    // groups afresh whenever it is asked.
    auto* button = GameObject::Create("Leaf", &root->transform())->AddComponent<Button>();
    auto* elsewhere = GameObject::Create("Elsewhere")->AddComponent<CanvasGroup>();
    EXPECT_TRUE(button->IsInteractable());
    elsewhere->interactable = false;
    EXPECT_TRUE(button->IsInteractable()) << "a group on another branch";
    group->interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    // Returns the component itself, which lets a caller name the object that is in the way.
    EXPECT_EQ(CanvasGroup::BlockingInteraction(button->gameObject()), group);
    elsewhere->interactable = true;
    EXPECT_FALSE(button->IsInteractable()) << "the only blocking group is around the widget";
    // The group is still marked as not interactable, but a disabled group no longer counts.
    group->SetEnabled(false);
    EXPECT_TRUE(button->IsInteractable());
    DestroyImmediate(root);
    // Elsewhere is a root of its own and is not removed along with the first tree.
    DestroyImmediate(&elsewhere->gameObject());
}

TEST_F(CanvasGroupTest, DrawColourCarriesTheGroupsAlpha) {
    auto* root = GameObject::Create("Root");
    root->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* image = GameObject::Create("Icon", &root->transform())->AddComponent<Image>();
    image->color = Color{1.0f, 0.5f, 0.25f, 0.8f};
    image->tint = Color{0.5f, 1.0f, 1.0f, 1.0f};
    Color c = image->DrawColor();
    // Colour and tint multiply channel by channel, so red is 1 * 0.5. The group's alpha leaves the
    // colour channels alone.
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.b, 0.25f);
    // Colour alpha 0.8, tint alpha 1 and the parent group's 0.5 multiply to 0.4.
    EXPECT_FLOAT_EQ(c.a, 0.4f);
}

}  // namespace
