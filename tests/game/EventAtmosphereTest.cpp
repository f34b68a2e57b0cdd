// The weather and time of day of an event level: what each choice looks like, how the stored
// choice is read, and what it does to the scene.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/scenes/EventAtmosphere.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/FramePlan.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/Log.h"
#include "support/FreshRuntime.h"

namespace {

using zunk::scenes::Atmosphere;
using zunk::scenes::AtmosphereFor;
using zunk::scenes::EventTime;
using zunk::scenes::EventWeather;

float Brightness(const engine::Color& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}
// What a lit surface facing the light gets, before its own colour.
float Light(const Atmosphere& a) {
    return Brightness(a.ambient) + Brightness(a.sunColor) * a.sunIntensity;
}

// Night is dark but lets a player see the road; evening is between; fog and rain close the view
// in and dim the light, fog the more; under fog the sky is the colour of the air.
TEST(EventAtmosphereMapping, EachTimeAndWeatherLooksItsPart) {
    for (EventWeather weather : {EventWeather::Clear, EventWeather::Fog, EventWeather::Rain}) {
        SCOPED_TRACE(static_cast<int>(weather));
        const Atmosphere day = AtmosphereFor(weather, EventTime::Day);
        const Atmosphere evening = AtmosphereFor(weather, EventTime::Evening);
        const Atmosphere night = AtmosphereFor(weather, EventTime::Night);
        EXPECT_GT(Light(day), Light(evening));
        EXPECT_GT(Light(evening), Light(night));
        EXPECT_LT(Light(night), 0.5f * Light(day)) << "night is dark";
        EXPECT_GT(Brightness(night.ambient), 0.1f) << "but the road stays in sight";
        EXPECT_LT(Brightness(night.sky), 0.15f);
        EXPECT_LT(evening.sunEulerDeg.x, day.sunEulerDeg.x) << "the evening sun is low";
        EXPECT_GT(evening.sunColor.r - evening.sunColor.b, day.sunColor.r - day.sunColor.b) << "and warm";
        for (const Atmosphere* a : {&day, &evening, &night}) {
            EXPECT_EQ(a->fog, weather != EventWeather::Clear);
            if (!a->fog) continue;
            EXPECT_GT(a->fogEndM, a->fogStartM);
            EXPECT_EQ(a->sky, a->fogColor);
        }
        if (day.fog) {
            EXPECT_LT(Brightness(night.fogColor), 0.2f) << "night fog is dark too";
        }
    }
    const Atmosphere fog = AtmosphereFor(EventWeather::Fog, EventTime::Day);
    const Atmosphere rain = AtmosphereFor(EventWeather::Rain, EventTime::Day);
    const Atmosphere clear = AtmosphereFor(EventWeather::Clear, EventTime::Day);
    EXPECT_LT(fog.fogEndM, rain.fogEndM) << "fog hides more than rain";
    EXPECT_LT(fog.sunIntensity, clear.sunIntensity);
    EXPECT_LT(rain.sunIntensity, clear.sunIntensity);
    EXPECT_LT(Brightness(rain.fogColor), Brightness(fog.fogColor)) << "rain clouds are darker";
}

class EventAtmosphereTest : public testsupport::FreshRuntimeTest {
protected:
    EventAtmosphereTest() : FreshRuntimeTest("atmosphere") {}
};

// A value the event settings did not write is Clear or Day, and the warning names the key.
TEST_F(EventAtmosphereTest, AnAbsentOrUnknownChoiceIsClearDayWithAWarningNamingTheKey) {
    struct Case {
        std::optional<std::string> weather, time;
        EventWeather expectedWeather;
        EventTime expectedTime;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"Fog", "Night", EventWeather::Fog, EventTime::Night, {}},
        {"Rain", "Evening", EventWeather::Rain, EventTime::Evening, {}},
        {"Clear", "Day", EventWeather::Clear, EventTime::Day, {}},
        {std::nullopt,
         "Night",
         EventWeather::Clear,
         EventTime::Night,
         {"Event atmosphere: \"Weather\" is not set; Clear is used"}},
        {"Snow",
         std::nullopt,
         EventWeather::Clear,
         EventTime::Day,
         {"Event atmosphere: \"Weather\" \"Snow\" is not one of Clear, Fog, Rain; Clear is used",
          "Event atmosphere: \"TimeValue\" is not set; Day is used"}},
        {"fog",
         "Dusk",
         EventWeather::Clear,
         EventTime::Day,
         {"Event atmosphere: \"Weather\" \"fog\" is not one of Clear, Fog, Rain; Clear is used",
          "Event atmosphere: \"TimeValue\" \"Dusk\" is not one of Day, Evening, Night; Day is used"}},
    };
    int store = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weather.value_or("-") + " " + c.time.value_or("-"));
        engine::PlayerPrefs::ResetForTests();  // a store of its own for each case
        engine::PlayerPrefs::Open(process_->folder() / ("case" + std::to_string(++store) + ".sqlite"));
        if (c.weather) engine::PlayerPrefs::SetString("Weather", *c.weather);
        if (c.time) engine::PlayerPrefs::SetString("TimeValue", *c.time);
        engine::LogCapture log;
        const auto choice = zunk::scenes::StoredEventChoice();
        EXPECT_EQ(choice.weather, c.expectedWeather);
        EXPECT_EQ(choice.time, c.expectedTime);
        std::vector<std::string> warnings;
        for (const auto& line : log.Lines())
            if (line.level == engine::LogLevel::Warning) warnings.push_back(line.text);
        EXPECT_EQ(warnings, c.warnings);
    }
}

// The scene's light, sky, clear colour and fog follow the choice; the shared sky material keeps
// its colour, and the fog leaves with the scene.
TEST_F(EventAtmosphereTest, TheChoiceLightsTheSceneAndItsFogGoesWithIt) {
    engine::PlayerPrefs::SetString("Weather", "Fog");
    engine::PlayerPrefs::SetString("TimeValue", "Night");
    auto* sun = engine::GameObject::Create("Directional Light")->AddComponent<engine::Light>();
    engine::GameObject* view = engine::GameObject::Create("Main Camera");
    view->tag = "MainCamera";
    auto* camera = view->AddComponent<engine::Camera>();
    const auto shared = engine::MaterialLibrary::GetOrCreate("Sky", {0.55f, 0.72f, 0.93f, 1.0f});
    shared->SetFloat("_Rotation", 40.0f);
    engine::RenderSettings::skybox = shared;

    zunk::scenes::ApplyEventAtmosphere();
    rt->Step();
    const Atmosphere night = AtmosphereFor(EventWeather::Fog, EventTime::Night);
    EXPECT_EQ(sun->color, night.sunColor);
    EXPECT_FLOAT_EQ(sun->intensity, night.sunIntensity);
    EXPECT_EQ(sun->ambientColor, night.ambient);
    EXPECT_NEAR(sun->transform().localEulerAngles().x, night.sunEulerDeg.x, 1e-3f);
    EXPECT_EQ(camera->backgroundColor, night.sky);
    ASSERT_NE(engine::RenderSettings::skybox, shared);
    EXPECT_EQ(engine::RenderSettings::skybox->color, night.sky);
    EXPECT_FLOAT_EQ(engine::RenderSettings::skybox->GetFloat("_Rotation"), 40.0f) << "the sky turns on";
    EXPECT_EQ(shared->color, (engine::Color{0.55f, 0.72f, 0.93f, 1.0f}));
    const engine::FramePlan plan = engine::PlanFrame(*rt, 64, 64, {});
    EXPECT_TRUE(plan.fog);
    EXPECT_EQ(plan.fogColor, night.fogColor);
    EXPECT_FLOAT_EQ(plan.fogEndM, night.fogEndM);

    engine::Destroy(engine::GameObject::Find("EventFog"));
    rt->Step();
    EXPECT_FALSE(engine::RenderSettings::fog) << "the next scene is not drawn in this one's fog";
}

}  // namespace
