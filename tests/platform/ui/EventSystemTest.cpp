/*
 * Checks how a screen point is turned into a hit graphic and then into a widget that reacts.
 * Raycast picks the topmost graphic by canvas order, sibling order and group settings; Click tests
 * a given widget's centre against that result, while the Pointer calls act on whatever widget lies
 * under the point. Hover and press are class-wide state, so a down, its moves and its up have to
 * arrive in that order. Clicks on the fixture's Play button are counted in clicks, and the
 * captured log shows why a click was refused.
 */
#include "platform/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <functional>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using namespace engine;

namespace {

// A menu canvas with a 200x100 Play button (an image with a label on it) centred at (640, 360).
class EventSystemTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        menu = MakeCanvas("Menu");
        // The position is the lower left corner: 540 + 200/2 = 640 and 310 + 100/2 = 360 give the
        // centre the tests aim at.
        auto* playRect = MakeRect("Play", menu, {540, 310}, {200, 100});
        playImage = playRect->gameObject().AddComponent<Image>();
        play = playRect->gameObject().AddComponent<Button>();
        play->onClick.AddListener([this] { ++clicks; });
        auto* labelGo = GameObject::Create("Label", &playRect->transform());
        // Stretched over the whole button, the label is what a raycast on Play hits first. A click
        // therefore has to climb from the Text to the Button on its parent.
        labelGo->AddComponent<RectTransform>()->StretchToParent();
        label = labelGo->AddComponent<Text>();
    }

    GameObject* menu = nullptr;
    Image* playImage = nullptr;
    Button* play = nullptr;
    Text* label = nullptr;
    int clicks = 0;
};

TEST_F(EventSystemTest, RaycastFindsTheTopmostTarget) {
    const Vector2 centre{640, 360};
    EXPECT_EQ(EventSystem::Raycast(centre), label) << "a child is drawn over its parent";
    EXPECT_EQ(EventSystem::Raycast({100, 100}), nullptr);
    // The label stays out of raycasts for the rest of this test, so Play's own image is the
    // expected hit below the cover.
    label->raycastTarget = false;
    EXPECT_EQ(EventSystem::Raycast(centre), playImage);

    // A later sibling is drawn over an earlier one; alpha does not matter for hits.
    auto* cover = MakeRect("Cover", menu, {600, 300}, {100, 100})->gameObject().AddComponent<Image>();
    // The cover spans 600..700 by 300..400: it holds the centre but leaves (560, 360) to the
    // button.
    cover->color.a = 0.0f;
    EXPECT_EQ(EventSystem::Raycast(centre), cover);
    EXPECT_EQ(EventSystem::Raycast({560, 360}), playImage) << "outside the cover";
    // Hits are listed topmost first. The label is absent because its raycastTarget is off.
    EXPECT_EQ(EventSystem::RaycastAll(centre), (std::vector<Graphic*>{cover, playImage}));
    cover->gameObject().AddComponent<CanvasGroup>()->alpha = 0.0f;
    EXPECT_EQ(EventSystem::Raycast(centre), cover) << "a faded-out group still catches the pointer";
    cover->SetEnabled(false);
    EXPECT_EQ(EventSystem::Raycast(centre), playImage) << "a disabled graphic is not hit";
    cover->SetEnabled(true);
    cover->gameObject().SetActive(false);
    EXPECT_EQ(EventSystem::Raycast(centre), playImage) << "nor one on an inactive object";
    cover->gameObject().SetActive(true);

    // Canvases stack by sorting order, equal orders by creation.
    auto* low = MakeFullPanel("Panel", MakeCanvas("Below", -1));
    EXPECT_EQ(EventSystem::Raycast(centre), cover);
    EXPECT_EQ(EventSystem::Raycast({100, 100}), low) << "a lower canvas still gets what the upper one misses";
    auto* same = MakeFullPanel("Panel", MakeCanvas("Beside", 0));
    EXPECT_EQ(EventSystem::Raycast(centre), same) << "the later of two equal canvases is on top";
    auto* high = MakeFullPanel("Panel", MakeCanvas("Above", 5));
    EXPECT_EQ(EventSystem::Raycast(centre), high);
    // Switching off the top canvas gives the hit to the next one down, without its panel being
    // touched.
    high->canvas()->SetEnabled(false);
    EXPECT_EQ(EventSystem::Raycast(centre), same) << "a disabled canvas is not hit";
}

TEST_F(EventSystemTest, GroupsThatDoNotBlockRaycastsLetThePointerThrough) {
    // Overlay is created after Play and so lies above it. Inside it the full-size Shade comes
    // first and Dialog with its Box second, which puts Box on top.
    auto* overlay = GameObject::Create("Overlay", &menu->transform());
    overlay->AddComponent<RectTransform>()->StretchToParent();
    auto* group = overlay->AddComponent<CanvasGroup>();
    auto* shade = MakeFullPanel("Shade", overlay);
    auto* dialog = GameObject::Create("Dialog", &overlay->transform());
    dialog->AddComponent<RectTransform>()->StretchToParent();
    auto* dialogGroup = dialog->AddComponent<CanvasGroup>();
    auto* box = MakeFullPanel("Box", dialog);

    const Vector2 centre{640, 360};
    EXPECT_EQ(EventSystem::Raycast(centre), box);
    // The dialog's own group still blocks, but a parent group that does not block overrides it, so
    // Box and Shade are both passed over.
    group->blocksRaycasts = false;
    EXPECT_EQ(EventSystem::Raycast(centre), label) << "the whole overlay lets the pointer through";
    // Ignoring parent groups cuts the chain at Dialog: Box counts again, while Shade still answers
    // to the overlay's group.
    dialogGroup->ignoreParentGroups = true;
    EXPECT_EQ(EventSystem::Raycast(centre), box) << "a group that ignores its parents blocks again";
    dialogGroup->blocksRaycasts = false;
    EXPECT_EQ(EventSystem::Raycast(centre), label);
    // Now the two groups have swapped roles: Dialog lets the pointer through by its own setting,
    // and Shade blocks through the overlay.
    group->blocksRaycasts = true;
    EXPECT_EQ(EventSystem::Raycast(centre), shade)
        << "the dialog passes the pointer on to the shade under it";
}

TEST_F(EventSystemTest, ALoadingScreenBlocksClicksUnlessItLetsThemThrough) {
    // Each case starts from a full-screen blocker above the menu and applies one change to its
    // canvas, group or image. pressed is the expected result of Click.
    struct Case {
        const char* label;
        std::function<void(Canvas&, CanvasGroup&, Image&)> change;
        bool pressed;
    };
    const Case cases[] = {
        {"blocking", [](Canvas&, CanvasGroup&, Image&) {}, false},
        {"blocking while faded out", [](Canvas&, CanvasGroup& g, Image&) { g.alpha = 0.0f; }, false},
        {"blocking though transparent", [](Canvas&, CanvasGroup&, Image& i) { i.color.a = 0.0f; }, false},
        {"blocking though not interactable", [](Canvas&, CanvasGroup& g, Image&) { g.interactable = false; },
         false},
        {"not blocking raycasts", [](Canvas&, CanvasGroup& g, Image&) { g.blocksRaycasts = false; }, true},
        {"blocker is no raycast target", [](Canvas&, CanvasGroup&, Image& i) { i.raycastTarget = false; },
         true},
        {"blocker inactive", [](Canvas&, CanvasGroup&, Image& i) { i.gameObject().SetActive(false); }, true},
        {"screen inactive", [](Canvas& c, CanvasGroup&, Image&) { c.gameObject().SetActive(false); }, true},
        {"drawn below the menu", [](Canvas& c, CanvasGroup&, Image&) { c.sortingOrder = -1; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto* screen = MakeCanvas("Loading", 10);
        auto* group = screen->AddComponent<CanvasGroup>();
        auto* blocker = MakeFullPanel("Blocker", screen);
        c.change(*screen->GetComponent<Canvas>(), *group, *blocker);
        // All cases share one fixture, so the count and the log are cleared; otherwise an earlier
        // case could satisfy the checks of a later one.
        clicks = 0;
        log.Clear();
        EXPECT_EQ(EventSystem::Click(*play), c.pressed);
        EXPECT_EQ(clicks, c.pressed ? 1 : 0);
        // A blocked click must name the covering object by its path and give the point that was
        // tested.
        if (!c.pressed) {
            EXPECT_TRUE(log.Contains(
                "Click on Button Menu/Play is blocked: Loading/Blocker covers it at (640, 360)"));
        }
        // Removal has to be immediate: Destroy waits for the end of a frame and no frame runs in
        // this loop, so the old screen would still cover the next case.
        DestroyImmediate(screen);
    }
}

TEST_F(EventSystemTest, ClickUsesTheSameScreenSpotOnEveryCanvas) {
    // A 1920x1080 screen whose panel covers only the middle of the screen.
    auto* screen = MakeCanvas("Popup", 10, {1920, 1080});
    // In its own units the panel spans 810..1110 by 390..690. Scaled by 1280/1920 = 2/3 that is
    // 540..740 by 260..460 in the menu's units, which holds (640, 360). Compared without scaling,
    // 640 would lie left of 810 and the panel would be missed.
    MakeRect("Middle", screen, {810, 390}, {300, 300})->gameObject().AddComponent<Image>();
    EXPECT_FALSE(EventSystem::Click(*play)) << "the button's centre is the middle of the screen too";
    EXPECT_TRUE(log.Contains("Popup/Middle covers it"));
    // This takes Play's centre out of the 540..740 by 260..460 area that the popup covers.
    play->GetComponent<RectTransform>()->anchoredPosition = {100, 100};
    EXPECT_TRUE(EventSystem::Click(*play));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ClickReportsWhyAButtonCannotBePressed) {
    play->interactable = false;
    EXPECT_FALSE(EventSystem::Click(*play));
    EXPECT_TRUE(log.Contains("Button Play cannot be pressed: it is not interactable"));
    play->interactable = true;

    // Nothing takes the pointer at its centre.
    playImage->raycastTarget = false;
    // With both of Play's graphics out of raycasts, its centre hits nothing. That is reported as
    // its own reason, distinct from being covered.
    label->raycastTarget = false;
    EXPECT_FALSE(EventSystem::Click(*play));
    EXPECT_TRUE(log.Contains("found nothing that takes the pointer there"));
    EXPECT_EQ(clicks, 0);

    // A button with no place on screen can't be covered: it is pressed directly.
    auto* bare = GameObject::Create("Bare")->AddComponent<Button>();
    int bareClicks = 0;
    bare->onClick.AddListener([&] { ++bareClicks; });
    EXPECT_TRUE(EventSystem::Click(*bare));
    EXPECT_EQ(bareClicks, 1);
}

TEST_F(EventSystemTest, PointerPressAndReleaseClickTheWidgetUnderIt) {
    const Vector2 centre{640, 360};
    EventSystem::PointerMove(centre);
    // The raycast hits the label, yet hovered reports the Button found above it.
    EXPECT_EQ(EventSystem::hovered(), play);
    rt.Step();
    EXPECT_EQ(play->currentSelectionState(), SelectionState::Highlighted);
    EXPECT_EQ(playImage->tint, play->colors.highlightedColor);

    EventSystem::PointerDown(centre);
    EXPECT_EQ(EventSystem::pressed(), play);
    EXPECT_EQ(play->currentSelectionState(), SelectionState::Pressed);
    // The up lands on the widget remembered by the down, which makes it a click, and the
    // remembered press is then cleared.
    EventSystem::PointerUp(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::pressed(), nullptr);

    // Released somewhere else: no click.
    EventSystem::PointerDown(centre);
    // The up also refreshes the hover from its own position, so the button goes back to Normal,
    // not Highlighted, without a PointerMove.
    EventSystem::PointerUp({10, 10});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::hovered(), nullptr);
    EXPECT_EQ(play->currentSelectionState(), SelectionState::Normal);

    // A widget that can't act ignores the pointer quietly.
    play->interactable = false;
    EventSystem::PointerDown(centre);
    EventSystem::PointerUp(centre);
    EXPECT_EQ(clicks, 1);
    // Raw pointer input on a widget that cannot act logs nothing, whereas Click explains its
    // refusal.
    EXPECT_EQ(log.Lines().size(), 0u);

    // A click at a point goes to the nearest widget at or above what is hit.
    auto* toggleRect = MakeRect("Music", menu, {100, 600}, {50, 50});
    toggleRect->gameObject().AddComponent<Image>();
    auto* toggle = toggleRect->gameObject().AddComponent<Toggle>();
    // Called by name, the point is parsed from text. (120, 620) lies inside the toggle, which
    // spans 100..150 by 600..650.
    EXPECT_TRUE(CallClassMethod(EventSystem::StaticType(), "ClickAt", "(120, 620)").ok);
    EXPECT_TRUE(toggle->isOn);
    EXPECT_FALSE(EventSystem::ClickAt({5, 5}));
    EXPECT_TRUE(log.Contains("Click at (5, 5) hit nothing"));
}

TEST_F(EventSystemTest, DraggingASliderMovesItsValue) {
    auto* track = MakeRect("Volume", menu, {100, 100}, {200, 20});
    track->gameObject().AddComponent<Image>();
    auto* slider = track->gameObject().AddComponent<Slider>();
    // With a range up to 100 over a track from x = 100 to x = 300, one unit of value is two units
    // of width.
    slider->maxValue = 100.0f;
    slider->wholeNumbers = true;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    // The press alone already sets the value: (150 - 100) / 200 = 0.25, so 25.
    EventSystem::PointerDown({150, 110});
    EXPECT_FLOAT_EQ(slider->value, 25.0f);
    // (249 - 100) / 200 gives 74.5, which wholeNumbers rounds to 75. The y of 300 is far off the
    // track and has no effect.
    EventSystem::PointerMove({249, 300});  // dragging keeps going outside the slider
    EXPECT_FLOAT_EQ(slider->value, 75.0f);
    // Past the right end the value is held at maxValue.
    EventSystem::PointerMove({900, 300});
    EXPECT_FLOAT_EQ(slider->value, 100.0f);
    EventSystem::PointerUp({900, 300});
    // x = 100 is the left end, so a drag still in progress would pull the value down to 0.
    EventSystem::PointerMove({100, 110});
    EXPECT_FLOAT_EQ(slider->value, 100.0f) << "released: moving no longer drags";
    // One event per changed value; the release and the move after it add none.
    EXPECT_EQ(seen, (std::vector<float>{25.0f, 75.0f, 100.0f}));
}

TEST_F(EventSystemTest, APointerListenerHearsEachEventOnceBeforeItIsDelivered) {
    std::vector<std::string> heard;
    EventSystem::SetPointerListener([&](EventSystem::PointerPhase phase, Vector2 at) {
        // Indexed by the phase's numeric value, so the order must match the enum: move 0, down 1,
        // up 2.
        const char* names[] = {"move", "down", "up"};
        // Heard before the widget sees it.
        heard.push_back(std::string(names[static_cast<int>(phase)]) + " " + ToString(at) + " clicks " +
                        std::to_string(clicks));
    });
    EventSystem::PointerMove({600, 350});
    EventSystem::PointerDown({640, 360});
    EventSystem::PointerUp({640, 360});
    // The reset clears hover and press but keeps the listener, which is why the move to (1, 2) is
    // still heard.
    TypeRegistry::ResetClassState();
    EventSystem::PointerMove({1, 2});
    // An empty function removes the listener. It refers to locals of this test and outlives the
    // class state reset, so it must be gone before they are.
    EventSystem::SetPointerListener({});
    EventSystem::PointerMove({3, 4});
    // The up is recorded with clicks 0 because the listener runs before the button does; the
    // following move shows 1.
    EXPECT_EQ(heard, (std::vector<std::string>{"move (600, 350) clicks 0", "down (640, 360) clicks 0",
                                               "up (640, 360) clicks 0", "move (1, 2) clicks 1"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PointerStateIsClassWideAndResets) {
    EventSystem::PointerDown({640, 360});
    ASSERT_EQ(EventSystem::pressed(), play);
    TypeRegistry::ResetClassState();
    EXPECT_EQ(EventSystem::pressed(), nullptr);
    EXPECT_EQ(EventSystem::hovered(), nullptr);
    // The release is over the same button, but with no remembered press there is nothing to
    // complete.
    EventSystem::PointerUp({640, 360});
    EXPECT_EQ(clicks, 0) << "a press from before the reset is forgotten";
}

}  // namespace
