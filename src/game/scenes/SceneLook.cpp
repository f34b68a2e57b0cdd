/*
 * Gives scene builders their colours by name and a plain camera for menus. Material looks a name
 * up in the fixed palette and passes the colour to the engine's material library, which shares one
 * material per name; Show uses it to make an object visible. The palette is read-only, so the only
 * state kept between calls is in that library. AddMenuCamera stands apart and takes its colour
 * from the caller.
 */
#include "game/scenes/SceneLook.h"

#include <array>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/VisibleBody.h"

namespace zunk::scenes::look {
namespace {

struct Paint {
    // A view of a string literal, which lives as long as the program, so the constant table can
    // hold it without owning a copy.
    std::string_view name;
    // Red, green, blue and opacity from 0 to 1: CheckZone's 0.3 lets most of what lies behind it
    // show through.
    engine::Color color;
};

// Zones are see-through, so the car shows inside them.
constexpr std::array kPalette = {
    Paint{"Ground", {0.36f, 0.42f, 0.33f, 1.0f}},
    Paint{"Prop", {0.72f, 0.62f, 0.45f, 1.0f}},
    Paint{"Obstacle", {0.95f, 0.45f, 0.1f, 1.0f}},
    Paint{"CompletionZone", {0.1f, 0.9f, 0.25f, 0.35f}},
    Paint{"CheckZone", {0.2f, 0.55f, 1.0f, 0.3f}},
    Paint{"FailZone", {0.95f, 0.1f, 0.1f, 0.3f}},
    Paint{"Trim", {0.12f, 0.12f, 0.13f, 1.0f}},
    Paint{"Tyre", {0.06f, 0.06f, 0.06f, 1.0f}},
    Paint{"MirrorGlass", {0.75f, 0.85f, 0.95f, 1.0f}},
    Paint{"MirrorCracked", {0.42f, 0.44f, 0.48f, 1.0f}},
    Paint{"Sky", {0.55f, 0.72f, 0.93f, 1.0f}},
    Paint{"Smoke", {0.22f, 0.22f, 0.24f, 0.75f}},
    // The town's.
    Paint{"Asphalt", {0.24f, 0.25f, 0.27f, 1.0f}},
    Paint{"Pavement", {0.63f, 0.62f, 0.59f, 1.0f}},
    Paint{"LaneMark", {0.93f, 0.93f, 0.86f, 1.0f}},
    Paint{"Grass", {0.33f, 0.56f, 0.26f, 1.0f}},
    Paint{"Plaza", {0.76f, 0.68f, 0.55f, 1.0f}},
    Paint{"Roof", {0.28f, 0.28f, 0.31f, 1.0f}},
    Paint{"Shopfront", {0.14f, 0.19f, 0.26f, 1.0f}},
    Paint{"Water", {0.16f, 0.4f, 0.62f, 1.0f}},
    Paint{"Concrete", {0.47f, 0.47f, 0.45f, 1.0f}},
    Paint{"QuayWall", {0.38f, 0.36f, 0.34f, 1.0f}},
    Paint{"Crane", {0.96f, 0.72f, 0.1f, 1.0f}},
    Paint{"LampPost", {0.2f, 0.22f, 0.24f, 1.0f}},
    Paint{"LampLight", {1.0f, 0.95f, 0.72f, 1.0f}},
    Paint{"TreeTrunk", {0.42f, 0.28f, 0.16f, 1.0f}},
    Paint{"Leaves0", {0.2f, 0.46f, 0.18f, 1.0f}},
    Paint{"Leaves1", {0.32f, 0.56f, 0.2f, 1.0f}},
    Paint{"Stone", {0.72f, 0.69f, 0.62f, 1.0f}},
    Paint{"ClockFace", {0.96f, 0.95f, 0.9f, 1.0f}},
    Paint{"Spire", {0.28f, 0.45f, 0.4f, 1.0f}},
    Paint{"FountainWater", {0.5f, 0.75f, 0.98f, 0.7f}},
    Paint{"LighthouseRed", {0.82f, 0.12f, 0.1f, 1.0f}},
    Paint{"LighthouseWhite", {0.96f, 0.96f, 0.96f, 1.0f}},
    Paint{"LampGlass", {1.0f, 0.9f, 0.45f, 1.0f}},
    Paint{"Ramp", {0.9f, 0.72f, 0.12f, 1.0f}},
    Paint{"ConeOrange", {1.0f, 0.42f, 0.04f, 1.0f}},
    Paint{"ConeWhite", {0.97f, 0.97f, 0.97f, 1.0f}},
    Paint{"CarGlass", {0.18f, 0.23f, 0.3f, 1.0f}},
    Paint{"Building0", {0.86f, 0.78f, 0.62f, 1.0f}},
    Paint{"Building1", {0.68f, 0.34f, 0.26f, 1.0f}},
    Paint{"Building2", {0.46f, 0.53f, 0.62f, 1.0f}},
    Paint{"Building3", {0.82f, 0.62f, 0.32f, 1.0f}},
    Paint{"Building4", {0.9f, 0.89f, 0.86f, 1.0f}},
    Paint{"Building5", {0.32f, 0.56f, 0.55f, 1.0f}},
    Paint{"Container0", {0.72f, 0.16f, 0.11f, 1.0f}},
    Paint{"Container1", {0.12f, 0.32f, 0.62f, 1.0f}},
    Paint{"Container2", {0.16f, 0.5f, 0.26f, 1.0f}},
    Paint{"Container3", {0.92f, 0.46f, 0.1f, 1.0f}},
    Paint{"Parked0", {0.75f, 0.1f, 0.12f, 1.0f}},
    Paint{"Parked1", {0.15f, 0.3f, 0.7f, 1.0f}},
    Paint{"Parked2", {0.78f, 0.79f, 0.8f, 1.0f}},
    Paint{"Parked3", {0.18f, 0.45f, 0.25f, 1.0f}},
};

}  // namespace

std::shared_ptr<engine::Material> Material(std::string_view name) {
    // A name missing from the palette gets no warning and comes out white, so a new material needs
    // its own row above. Names must match exactly, including case.
    engine::Color color = engine::Color::white();
    for (const Paint& paint : kPalette)
        if (paint.name == name) color = paint.color;
    // The colour counts only when the library has no material of this name yet. DrawRoad's
    // "RaceRoad" and "RaceLine" are not in the palette: they pass their colours to the library
    // directly, and asking for them here first would make them white.
    return engine::MaterialLibrary::GetOrCreate(name, color);
}

void Show(engine::GameObject& object, std::string_view material) {
    engine::AddVisibleBody(object, Material(material));
}

engine::GameObject* AddMenuCamera(engine::Color background) {
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    auto* camera = go->AddComponent<engine::Camera>();
    camera->backgroundColor = background;
    // With the sky off, the background colour set above is what fills the screen behind the menu.
    camera->drawSky = false;
    return go;
}

}  // namespace zunk::scenes::look
