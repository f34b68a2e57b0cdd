#include "game/scenes/SceneLook.h"

#include <array>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/VisibleBody.h"

namespace zunk::scenes::look {
namespace {

struct Paint {
    std::string_view name;
    engine::Color color;
};

// Zones are see-through, so the car shows inside them.
constexpr std::array kPalette = {
    Paint{"Ground", {0.36f, 0.42f, 0.33f, 1.0f}},      Paint{"Prop", {0.72f, 0.62f, 0.45f, 1.0f}},
    Paint{"Obstacle", {0.95f, 0.45f, 0.1f, 1.0f}},     Paint{"CompletionZone", {0.1f, 0.9f, 0.25f, 0.35f}},
    Paint{"CheckZone", {0.2f, 0.55f, 1.0f, 0.3f}},     Paint{"FailZone", {0.95f, 0.1f, 0.1f, 0.3f}},
    Paint{"Trim", {0.12f, 0.12f, 0.13f, 1.0f}},        Paint{"Tyre", {0.06f, 0.06f, 0.06f, 1.0f}},
    Paint{"MirrorGlass", {0.75f, 0.85f, 0.95f, 1.0f}}, Paint{"MirrorCracked", {0.42f, 0.44f, 0.48f, 1.0f}},
    Paint{"Sky", {0.55f, 0.72f, 0.93f, 1.0f}},         Paint{"Smoke", {0.22f, 0.22f, 0.24f, 0.75f}},
};

}  // namespace

std::shared_ptr<engine::Material> Material(std::string_view name) {
    engine::Color color = engine::Color::white();
    for (const Paint& paint : kPalette)
        if (paint.name == name) color = paint.color;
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
    camera->drawSky = false;
    return go;
}

}  // namespace zunk::scenes::look
