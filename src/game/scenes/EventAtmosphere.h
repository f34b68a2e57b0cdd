#pragma once
#include <string>

#include "platform/services/Math.h"

namespace zunk::scenes {

enum class EventWeather { Clear, Fog, Rain };
enum class EventTime { Day, Evening, Night };

// How an event level looks in a weather at a time of day.
struct Atmosphere {
    engine::Color sunColor;
    float sunIntensity = 1.0f;
    engine::Vector3 sunEulerDeg{0.0f};  // the light's angle: its elevation, then its bearing
    engine::Color ambient;
    engine::Color sky;  // the sky, and the camera's clear colour behind it
    bool fog = false;
    engine::Color fogColor;
    float fogStartM = 0.0f;
    float fogEndM = 0.0f;
};

Atmosphere AtmosphereFor(EventWeather weather, EventTime time);

// The event settings' choice, stored under "Weather" ("Clear", "Fog", "Rain") and "TimeValue"
// ("Day", "Evening", "Night"); an absent or unknown value is Clear or Day, with a warning that
// names the key.
struct EventChoice {
    EventWeather weather = EventWeather::Clear;
    EventTime time = EventTime::Day;
};
EventChoice StoredEventChoice();

// Lights the scene being built as the stored choice asks: its light's colour, strength and
// angle, the ambient light, the sky and the camera's clear colour, and the fog, which goes with
// the scene.
void ApplyEventAtmosphere();

}  // namespace zunk::scenes
