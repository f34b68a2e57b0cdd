/*
 * Builds the screen as two boxes side by side, each driven by a component whose methods the
 * buttons call by name. On the left, a small table of rows is turned into captions, < and >
 * buttons and value fields, and each row leaves its value text in EventSettings. On the right,
 * each button calls EventSelection, which also answers Back. The values on offer are fixed lists
 * near the top and are handed to EventSettings when its box is built.
 */
#include "game/scenes/EventSceneParts.h"

#include <string>
#include <vector>

#include "derby/EventSelection.h"
#include "derby/EventSettings.h"
#include "game/scenes/BackKeySceneParts.h"
#include "game/scenes/SceneLook.h"
#include "game/scenes/SoundSceneParts.h"
#include "game/scenes/UiBuilder.h"
#include "menus/MainMenuButtons.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace zunk::scenes {
namespace {

using engine::GameObject;
using engine::Vector2;

// Has to match the name RegisterGameScenes gives this scene, since the hub's button loads it by
// this text. The object that carries EventSelection takes the same name.
constexpr const char* kSceneName = "EventSelection";
// The race board has rows for five named opponents, so no more can race.
const std::vector<int> kOpponents = {1, 2, 3, 4, 5};
const std::vector<float> kDamageStrengths = {0.5f, 1.0f, 1.5f, 2.0f};
// The names the event levels read for their fog and light.
const std::vector<std::string> kWeathers = {"Clear", "Fog", "Rain"};
// Spelled exactly as in EventAtmosphere.cpp, which compares the stored text whole: any other
// spelling there falls back to Day with a warning.
const std::vector<std::string> kTimesOfDay = {"Day", "Evening", "Night"};

const engine::Color kBoxColor{0.16f, 0.2f, 0.32f, 1.0f};
const engine::Color kValueColor{0.06f, 0.08f, 0.14f, 1.0f};
// Shared by both boxes, so their rows line up. Four rows sit at 90, 0, -90 and -180; the last
// 68-high button ends at -214, just inside the box's lower edge at -230.
constexpr float kRowStep = 90.0f;
constexpr float kFirstRowY = 90.0f;

GameObject* Box(const std::string& name, GameObject& parent, Vector2 position, Vector2 size,
                engine::Color color) {
    GameObject* box = ui::MakeRect(name, parent, position, size);
    box->AddComponent<engine::Image>()->color = color;
    return box;
}

// Relies on the caption being the button's first child and carrying the Text; neither is checked.
engine::Text* CaptionOf(GameObject& button) {
    return button.transform().children()[0]->gameObject().GetComponent<engine::Text>();
}

// One entry of the settings table. The member pointer picks the EventSettings field that receives
// this row's value text, so one function can build every row.
struct SettingRow {
    const char* name;     // "Opponents": OpponentsPreButton, OpponentsValue, OpponentsNextButton
    const char* caption;  // what the row is called on screen
    engine::Ref<engine::Text> EventSettings::*text;
};

// A setting: its caption, then <, the value on a dark field, and >.
void AddSettingRow(GameObject& box, EventSettings& settings, const SettingRow& row, float y) {
    const std::string name = row.name;
    ui::MakeLabel(name + "Caption", box, row.caption, {-175, y}, {230, 64}, 30);
    const struct {
        const char* suffix;
        const char* caption;
        float x;
        const char* handler;
    } steps[] = {{"PreButton", "<", -10.0f, "PreClick"}, {"NextButton", ">", 240.0f, "NextClick"}};
    for (const auto& step : steps) {
        GameObject* button = ClickButton(name + step.suffix, box, step.caption, {step.x, y}, {76, 68});
        CaptionOf(*button)->fontSize = 44;
        // The handler is found by its text: "Opponents" and "PreClick" give "OpponentsPreClick". A
        // row's name must therefore be the prefix of the EventSettings methods it drives.
        Bind(*button, &settings, name + step.handler);
    }
    // Spans x 35 to 195, which leaves 7 on each side between the field and the two 76-wide
    // buttons.
    GameObject* field = Box(name + "Field", box, {115, y}, {160, 68}, kValueColor);
    GameObject* value = ui::MakeLabel(name + "Value", *field, "", {0, 0}, {160, 68}, 34);
    // The label is made empty; the row only tells the component where its value is shown.
    settings.*row.text = value->GetComponent<engine::Text>();
}

void AddSettings(GameObject& canvas) {
    GameObject* box = Box("EventSettings", canvas, {-300, -20}, {620, 460}, kBoxColor);
    ui::MakeLabel("SettingsTitle", *box, "Settings", {0, 180}, {560, 64}, 40);
    auto* settings = box->AddComponent<EventSettings>();
    settings->OpponentValues = kOpponents;
    settings->DamageValues = kDamageStrengths;
    settings->Weathers = kWeathers;
    settings->TimeValues = kTimesOfDay;
    const SettingRow rows[] = {{"Opponents", "Opponents", &EventSettings::OpponentsText},
                               {"Damage", "Damage", &EventSettings::DamageText},
                               {"Weather", "Weather", &EventSettings::WeatherText},
                               {"Time", "Time of day", &EventSettings::TimeText}};
    float y = kFirstRowY;
    for (const SettingRow& row : rows) {
        AddSettingRow(*box, *settings, row, y);
        y -= kRowStep;
    }
}

void AddEventKinds(GameObject& canvas, EventSelection& screen) {
    // The settings box ends at x 10 (-300 + 310) and this one starts at 100 (330 - 230), so
    // widening either eats into a gap of 90.
    GameObject* box = Box("EventSelectionButtons", canvas, {330, -20}, {460, 460}, kBoxColor);
    screen.EventSelectionButtons = box;
    ui::MakeLabel("EventKindTitle", *box, "Event", {0, 180}, {420, 64}, 40);
    const struct {
        const char* name;
        const char* caption;
        const char* handler;
    } kinds[] = {{"LastManStandingButton", "Last Man Standing", "LastManStandingEventSelected"},
                 {"DeathMatchButton", "Death Match", "DeathMatchEventSelected"},
                 {"DemoDerbyButton", "Demo Derby", "DemoDerbyEventSelected"},
                 {"RockBottomButton", "Rock Bottom", "RockBottomEventSelected"}};
    float y = kFirstRowY;
    for (const auto& kind : kinds) {
        // The handler plays the click.
        Bind(*QuietButton(kind.name, *box, kind.caption, {0, y}, {400, 70}), &screen, kind.handler);
        y -= kRowStep;
    }
}

}  // namespace

void BuildEventSelection() {
    const engine::Color background{0.1f, 0.12f, 0.2f, 1.0f};
    look::AddMenuCamera(background);
    const SceneSounds sounds = AddSceneSounds();
    GameObject* canvas = ui::MakeCanvas("Canvas");
    ui::MakePanel("Background", *canvas, background);
    ui::MakeLabel("Title", *canvas, "Derby event", {0, 300}, {600, 80}, 52);

    // Made before the event kinds and the Back button, because both bind their clicks to it.
    auto* screen = GameObject::Create(kSceneName, &canvas->transform())->AddComponent<EventSelection>();
    screen->sound = sounds.sound;
    AddSettings(*canvas);
    AddEventKinds(*canvas, *screen);
    // Top right, as on the level selection: the banner may take the top left corner.
    Bind(*QuietButton("BackButton", *canvas, "Back", {540, 300}, {180, 70}), screen, "BackClick");
    AddBackHandler("MainMenu_TB");
}

// Unlike the other bindings here, this one passes an argument: the click calls LoadScene on the
// hub with the scene's name.
void AddEventsButton(GameObject& canvas, MainMenuButtons& hub) {
    // As the garage button goes: through the hub's scene loader.
    Bind(*ClickButton("EventsButton", canvas, "Events", {0, -110}, {300, 80}), &hub, "LoadScene", kSceneName);
}

}  // namespace zunk::scenes
