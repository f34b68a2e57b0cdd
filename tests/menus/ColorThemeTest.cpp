/*
 * Checks the path a theme colour takes from the preference store to the screen. UI_ColorSelector
 * writes a colour block into PlayerPrefs under four prefixes, and each UI_ColorApply reads the
 * block back during a frame and paints the Image, Text or Button on its own object. The tests
 * therefore store or select first, run a frame, and compare colours only after that. The last test
 * needs no runtime: it feeds JSON straight to UIThemes and checks what replaces entries it can't
 * use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/UIThemes.h"
#include "menus/UI_ColorApply.h"
#include "menus/UI_ColorSelector.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/FreshRuntime.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::PlayerPrefs;
using zunk::ContentType;
using zunk::UI_ColorApply;
using zunk::UI_ColorBlock;
using zunk::UI_ColorSelector;
using zunk::UIThemes;

// The four colours differ from one another, so a mixed-up role shows as a wrong colour. The fully
// opaque secondary colour also proves that inversion leaves alpha alone, since an inverted alpha
// would come out as 0.
const UI_ColorBlock kTheme{{0.2f, 0.4f, 0.6f, 0.5f}, {0.9f, 0.1f, 0.3f, 1.0f}, {1, 1, 0, 1}, {0, 1, 1, 1}};

class ColorThemeTest : public testsupport::FreshRuntimeTest {
protected:
    ColorThemeTest() : FreshRuntimeTest("theme") {}

    // Writes through the selector's static function, so a test can fill the store without a
    // selector component that would keep writing its own theme.
    static void Store(const UI_ColorBlock& block) {
        UI_ColorSelector::SetColorWithPrefix("MainColor", block.MainColor);
        UI_ColorSelector::SetColorWithPrefix("SecondaryColor", block.SecondaryColor);
        UI_ColorSelector::SetColorWithPrefix("TextColor", block.TextColor);
        UI_ColorSelector::SetColorWithPrefix("SecondaryTextColor", block.SecondaryTextColor);
    }
    // The fold adds the graphic parts from left to right and UI_ColorApply last, so the parts are
    // already there when it arrives. Type and Inverted are set after AddComponent has returned,
    // which is why callers run a frame before they look at colours.
    template <class... Parts>
    static GameObject* Element(ContentType type, bool inverted = false) {
        GameObject* go = GameObject::Create("Element");
        (go->AddComponent<Parts>(), ...);
        auto* apply = go->AddComponent<UI_ColorApply>();
        apply->Type = type;
        apply->Inverted = inverted;
        return go;
    }
};

// With nothing stored the expected colour is zero in all four channels, alpha included, so
// elements vanish instead of showing in a default colour.
TEST_F(ColorThemeTest, WithoutAStoredThemeImagesAndTextsTurnTransparent) {
    GameObject* go = Element<engine::Image, engine::Text>(ContentType::Main);
    rt->RunFrames(1);
    EXPECT_EQ(go->GetComponent<engine::Image>()->color, Color(0, 0, 0, 0));
    EXPECT_EQ(go->GetComponent<engine::Text>()->color, Color(0, 0, 0, 0));
}

TEST_F(ColorThemeTest, EachKindOfElementTakesItsColours) {
    Store(kTheme);
    struct Case {
        ContentType type;
        bool inverted;
        Color image, text;
    };
    // Inverted rows hold one minus each colour channel with alpha kept: main (0.2, 0.4, 0.6, 0.5)
    // becomes (0.8, 0.6, 0.4, 0.5), and yellow text (1, 1, 0, 1) becomes blue (0, 0, 1, 1).
    const Case cases[] = {
        {ContentType::Main, false, kTheme.MainColor, kTheme.TextColor},
        {ContentType::Secondary, false, kTheme.SecondaryColor, kTheme.SecondaryTextColor},
        {ContentType::Main, true, {0.8f, 0.6f, 0.4f, 0.5f}, {0, 0, 1, 1}},
        {ContentType::Secondary, true, {0.1f, 0.9f, 0.7f, 1.0f}, {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + (c.inverted ? " inverted" : ""));
        GameObject* both = Element<engine::Image, engine::Text>(c.type, c.inverted);
        GameObject* button = Element<engine::Image, engine::Button>(c.type, c.inverted);
        // Known starting colours make both outcomes visible: the white has to be replaced, and the
        // button's grey has to survive the frame.
        both->GetComponent<engine::Image>()->color = Color::white();
        button->GetComponent<engine::Image>()->color = {0.3f, 0.3f, 0.3f, 1};
        rt->RunFrames(1);
        const Color image = both->GetComponent<engine::Image>()->color;
        // Subtracting such fractions from one rounds in float, so images get a tolerance. The text
        // colours are made of zeros and ones, which invert exactly and can be compared with
        // equality.
        for (float got : {image.r - c.image.r, image.g - c.image.g, image.b - c.image.b, image.a - c.image.a})
            EXPECT_NEAR(got, 0.0f, 1e-6f);
        EXPECT_EQ(both->GetComponent<engine::Text>()->color, c.text);
        // A button takes the theme in its state colours, never inverted; its image stays.
        const engine::ColorBlock& states = button->GetComponent<engine::Button>()->colors;
        // Pressed takes the other role's colour: a Main button rests at kTheme.MainColor and is
        // pressed at kTheme.SecondaryColor. The disabled colour keeps the engine's default.
        const bool main = c.type == ContentType::Main;
        EXPECT_EQ(states.normalColor, main ? kTheme.MainColor : kTheme.SecondaryColor);
        EXPECT_EQ(states.highlightedColor, states.normalColor);
        EXPECT_EQ(states.pressedColor, main ? kTheme.SecondaryColor : kTheme.MainColor);
        EXPECT_EQ(states.disabledColor, engine::ColorBlock{}.disabledColor);
        EXPECT_EQ(button->GetComponent<engine::Image>()->color, Color(0.3f, 0.3f, 0.3f, 1));
    }
}

// The store is read only when it changed; a change of role or inversion still shows at once.
TEST_F(ColorThemeTest, AChangedRoleOrInversionRecoloursWithoutAStoreChange) {
    Store(kTheme);
    GameObject* go = Element<engine::Text>(ContentType::Main);
    // The first frame takes in the stored theme and the second passes with the store unchanged, so
    // the role is the only thing that differs in the next frame.
    rt->RunFrames(2);
    auto* apply = go->GetComponent<UI_ColorApply>();
    apply->Type = ContentType::Secondary;
    rt->RunFrames(1);
    EXPECT_EQ(go->GetComponent<engine::Text>()->color, kTheme.SecondaryTextColor);
    apply->Inverted = true;
    rt->RunFrames(1);
    EXPECT_EQ(go->GetComponent<engine::Text>()->color, Color(1, 0, 0, 1));
}

TEST_F(ColorThemeTest, ThemeChangeReachesEveryApplierInOneFrame) {
    // SelectTheme(1) needs a second entry; with a shorter list the call would be refused and the
    // later comparisons would mean nothing.
    ASSERT_GE(UIThemes::getThemeCount(), 2);
    GameObject* selectorObject = GameObject::Create("Selector");
    auto* selector = selectorObject->AddComponent<UI_ColorSelector>();
    selector->FollowThemeChoice = true;
    std::vector<GameObject*> elements;
    for (int i = 0; i < 5; ++i) elements.push_back(Element<engine::Text>(ContentType::Secondary));
    rt->RunFrames(1);
    // No choice has been stored in this test, so the selector is expected to start with the theme
    // at index 0.
    const UIThemes::Theme& first = UIThemes::Instance().Themes[0];
    const UIThemes::Theme& second = UIThemes::Instance().Themes[1];
    for (GameObject* go : elements)
        EXPECT_EQ(go->GetComponent<engine::Text>()->color, first.Colors.SecondaryTextColor);

    selector->SelectTheme(1);
    rt->RunFrames(1);
    EXPECT_EQ(PlayerPrefs::GetInt(UIThemes::kChoiceKey), 1);
    for (GameObject* go : elements)
        EXPECT_EQ(go->GetComponent<engine::Text>()->color, second.Colors.SecondaryTextColor);

    // A write to the store by anyone else is seen too, and the selector puts its theme back.
    PlayerPrefs::SetFloat("SecondaryTextColorR", 0.0f);
    // Keys are the prefix plus a channel letter. One frame has to be enough for the selector to
    // write its value again and for the appliers to end on it.
    rt->RunFrames(1);
    EXPECT_EQ(PlayerPrefs::GetFloat("SecondaryTextColorR"), second.Colors.SecondaryTextColor.r);
    for (GameObject* go : elements)
        EXPECT_EQ(go->GetComponent<engine::Text>()->color, second.Colors.SecondaryTextColor);
}

TEST_F(ColorThemeTest, AChoiceOutsideTheListIsRefusedOrFallsBackWithAnError) {
    std::vector<std::string> errors;
    // Keeping Error lines only makes the counts below independent of other log output.
    const int sink = engine::Log::AddSink([&](const engine::LogLine& line) {
        if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    });
    const int count = UIThemes::getThemeCount();
    // The count is the first index past the end: with three themes the valid choices are 0 to 2,
    // and 3 is stored here.
    PlayerPrefs::SetInt(UIThemes::kChoiceKey, count);
    auto* selector = GameObject::Create("Selector")->AddComponent<UI_ColorSelector>();
    selector->FollowThemeChoice = true;
    GameObject* label = Element<engine::Text>(ContentType::Main);
    rt->RunFrames(3);
    const UIThemes::Theme& first = UIThemes::Instance().Themes[0];
    EXPECT_EQ(label->GetComponent<engine::Text>()->color, first.Colors.TextColor);
    ASSERT_EQ(errors.size(), 1u) << "one line, not one a frame";
    EXPECT_NE(errors[0].find("stored theme " + std::to_string(count)), std::string::npos) << errors[0];
    // The stored choice is kept: a later content version may have that theme.
    EXPECT_EQ(PlayerPrefs::GetInt(UIThemes::kChoiceKey), count);

    // Both edges of the range are tried. Each refused call logs one error, which together with the
    // earlier one makes three, and the label keeps the first theme's colour.
    for (int bad : {-1, count}) selector->SelectTheme(bad);
    rt->RunFrames(1);
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_EQ(label->GetComponent<engine::Text>()->color, first.Colors.TextColor);
}

// A bad entry is replaced where it stands rather than dropped, because a stored choice is an
// index: dropping the 3 would move theme C from position 2 to 1. A colour with a channel above 1
// or with only three channels falls back as a whole.
TEST(UIThemesTest, ReadsColoursAndKeepsPositionsOfBadThemes) {
    auto themes = UIThemes::FromJson(R"({"kind": "UIThemes", "Themes": [
        {"Name": "A", "MainColor": [0, 0.5, 1, 1], "TextColor": [2, 0, 0, 1]}, 3,
        {"Name": "C", "SecondaryTextColor": [0.1, 0.2, 0.3]}]})",
                                     "test");
    ASSERT_TRUE(themes);
    ASSERT_EQ(themes->Themes.size(), 3u);
    const UIThemes::Theme fallback = UIThemes::DefaultTheme();
    EXPECT_EQ(themes->Themes[0].Name, "A");
    EXPECT_EQ(themes->Themes[0].Colors.MainColor, Color(0, 0.5f, 1, 1));
    EXPECT_EQ(themes->Themes[0].Colors.TextColor, fallback.Colors.TextColor);
    EXPECT_EQ(themes->Themes[1].Colors, fallback.Colors);
    EXPECT_EQ(themes->Themes[2].Name, "C");
    EXPECT_EQ(themes->Themes[2].Colors.SecondaryTextColor, fallback.Colors.SecondaryTextColor);

    // An empty list still yields one default theme, so index 0 can be read.
    auto empty = UIThemes::FromJson(R"({"kind": "UIThemes", "Themes": []})", "test");
    ASSERT_TRUE(empty);
    ASSERT_EQ(empty->Themes.size(), 1u);
    EXPECT_EQ(empty->Themes[0].Colors, fallback.Colors);
}

}  // namespace
