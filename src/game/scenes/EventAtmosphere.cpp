#include "game/scenes/EventAtmosphere.h"

#include <array>
#include <memory>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneFog.h"
#include "platform/services/Log.h"

namespace zunk::scenes {
namespace {

using engine::Color;

constexpr std::array<std::string_view, 3> kWeathers = {"Clear", "Fog", "Rain"};
constexpr std::array<std::string_view, 3> kTimes = {"Day", "Evening", "Night"};

// The light of each time of day under a clear sky, and the haze its air turns to in fog.
struct TimeLight {
    Color sun;
    float intensity;
    engine::Vector3 angle;
    Color ambient;
    Color sky;
    Color haze;
};

constexpr TimeLight kTimeLights[] = {
    // Day: a high white sun in a blue sky.
    {{1.0f, 0.96f, 0.88f, 1.0f},
     1.0f,
     {50.0f, -30.0f, 0.0f},
     {0.35f, 0.37f, 0.42f, 1.0f},
     {0.55f, 0.72f, 0.93f, 1.0f},
     {0.74f, 0.76f, 0.78f, 1.0f}},
    // Evening: a low orange sun in the west, a warm sky.
    {{1.0f, 0.62f, 0.38f, 1.0f},
     0.85f,
     {12.0f, -75.0f, 0.0f},
     {0.32f, 0.26f, 0.28f, 1.0f},
     {0.92f, 0.58f, 0.42f, 1.0f},
     {0.70f, 0.56f, 0.50f, 1.0f}},
    // Night: a pale moon; the ambient light keeps the road and the cars in sight.
    {{0.60f, 0.68f, 0.95f, 1.0f},
     0.45f,
     {40.0f, 150.0f, 0.0f},
     {0.16f, 0.18f, 0.26f, 1.0f},
     {0.03f, 0.04f, 0.10f, 1.0f},
     {0.10f, 0.11f, 0.16f, 1.0f}},
};

Color Scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// The stored text under `key` as one of `names`, else the first of them.
template <class E>
E Stored(const char* key, const std::array<std::string_view, 3>& names) {
    if (!engine::PlayerPrefs::HasKey(key)) {
        engine::Log::Warning(std::string("Event atmosphere: \"") + key + "\" is not set; " +
                             std::string(names[0]) + " is used");
        return E{};
    }
    const std::string value = engine::PlayerPrefs::GetString(key);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (value == names[i]) return static_cast<E>(i);
    engine::Log::Warning(std::string("Event atmosphere: \"") + key + "\" \"" + engine::QuoteForLog(value) +
                         "\" is not one of " + std::string(names[0]) + ", " + std::string(names[1]) + ", " +
                         std::string(names[2]) + "; " + std::string(names[0]) + " is used");
    return E{};
}

}  // namespace

Atmosphere AtmosphereFor(EventWeather weather, EventTime time) {
    const TimeLight& light = kTimeLights[static_cast<int>(time)];
    Atmosphere a;
    a.sunColor = light.sun;
    a.sunIntensity = light.intensity;
    a.sunEulerDeg = light.angle;
    a.ambient = light.ambient;
    a.sky = light.sky;
    switch (weather) {
        case EventWeather::Clear:
            break;
        case EventWeather::Fog:
            // Thick: the next bend is the edge of the world.
            a.fog = true;
            a.fogColor = light.haze;
            a.fogStartM = 12.0f;  // the player's own car, behind the camera's eye, stays clear
            a.fogEndM = 120.0f;
            a.sunIntensity *= 0.55f;
            break;
        case EventWeather::Rain:
            // Dark clouds and a grey, wet distance.
            a.fog = true;
            a.fogColor = Scaled(light.haze, 0.7f);
            a.fogStartM = 25.0f;
            a.fogEndM = 320.0f;
            a.sunIntensity *= 0.5f;
            a.ambient = Scaled(a.ambient, 0.85f);
            break;
    }
    if (a.fog) a.sky = a.fogColor;  // under cloud the sky is the colour of the air
    return a;
}

EventChoice StoredEventChoice() {
    return {Stored<EventWeather>("Weather", kWeathers), Stored<EventTime>("TimeValue", kTimes)};
}

void ApplyEventAtmosphere() {
    const EventChoice choice = StoredEventChoice();
    const Atmosphere a = AtmosphereFor(choice.weather, choice.time);
    engine::Log::Info("Event atmosphere: " + std::string(kWeathers[static_cast<int>(choice.weather)]) + ", " +
                      std::string(kTimes[static_cast<int>(choice.time)]));

    if (auto* light = engine::FindObjectOfType<engine::Light>()) {
        light->color = a.sunColor;
        light->intensity = a.sunIntensity;
        light->ambientColor = a.ambient;
        light->transform().SetLocalEulerAngles(a.sunEulerDeg);
    } else {
        engine::Log::Warning("Event atmosphere: the scene has no light to set");
    }
    // A sky of the scene's own: the shared sky material keeps its colour for other scenes.
    auto sky = std::make_shared<engine::Material>("EventSky", a.sky);
    if (const auto& before = engine::RenderSettings::skybox)
        sky->SetFloat("_Rotation", before->GetFloat("_Rotation"));
    engine::RenderSettings::skybox = sky;
    if (engine::GameObject* view = engine::GameObject::FindWithTag("MainCamera"))
        if (auto* camera = view->GetComponent<engine::Camera>()) camera->backgroundColor = a.sky;
    if (a.fog) {
        auto* fog = engine::GameObject::Create("EventFog")->AddComponent<engine::SceneFog>();
        fog->color = a.fogColor;
        fog->startDistance = a.fogStartM;
        fog->endDistance = a.fogEndM;
        fog->Apply();
    } else {
        engine::RenderSettings::fog = false;
    }
}

}  // namespace zunk::scenes
