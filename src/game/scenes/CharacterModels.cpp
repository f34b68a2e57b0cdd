/*
 * Builds people out of boxes, spheres and cylinders from a table of looks, either standing with
 * idle and walk motion or seated at a steering wheel as a registered prefab. Both kinds come from
 * BuildFigure, which hangs limbs on pivots so that turning a pivot swings the whole limb. The two
 * callers differ in the hip height they pass and in what they add to the root. A character's
 * number is its index in the table and also goes into object, material and prefab names.
 */
#include "game/scenes/CharacterModels.h"

#include <array>

#include "garage/CharacterSelectionAnimationController.h"
#include "garage/SteeringWheelRotation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/LimbAnimation.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

namespace zunk::scenes {
namespace {

using engine::GameObject;
using engine::Vector3;

enum class Hat { Cap, TopHat, Helmet };

// The table in Looks() fills these fields by position, so a new or moved field means changing each
// of its rows too.
struct CharacterLook {
    std::string name;
    engine::Color skin;
    engine::Color shirt;
    engine::Color trousers;
    engine::Color hat;
    Hat hatKind;
    float height;  // scale of the whole figure (1: about 1.75 m)
    int idle;      // IdleMotion number
};

// The table is built on the first call and lives until the program ends, so references into it
// stay valid. Reordering rows changes which person a character number, and so a name such as
// "Driver1", stands for.
const std::array<CharacterLook, 3>& Looks() {
    static const std::array<CharacterLook, 3> looks = {{
        {"Max",
         {0.96f, 0.8f, 0.66f, 1.0f},
         {0.15f, 0.42f, 0.85f, 1.0f},
         {0.16f, 0.17f, 0.22f, 1.0f},
         {0.88f, 0.12f, 0.12f, 1.0f},
         Hat::Cap,
         1.06f,
         2},
        {"Rosa",
         {0.72f, 0.5f, 0.36f, 1.0f},
         {0.98f, 0.72f, 0.12f, 1.0f},
         {0.35f, 0.2f, 0.45f, 1.0f},
         {0.1f, 0.1f, 0.12f, 1.0f},
         Hat::TopHat,
         0.9f,
         1},
        {"Kenji",
         {0.9f, 0.74f, 0.58f, 1.0f},
         {0.12f, 0.62f, 0.34f, 1.0f},
         {0.55f, 0.42f, 0.3f, 1.0f},
         {0.95f, 0.95f, 0.95f, 1.0f},
         Hat::Helmet,
         0.98f,
         0},
    }};
    return looks;
}

// Sizes of the figure at height 1, in m.
constexpr float kLegLength = 0.8f;
constexpr float kTorsoHeight = 0.56f;
constexpr float kArmLength = 0.58f;
// At height 1 the head starts at 0.8 + 0.56 + 0.03 = 1.39 m, and its mesh reaches about 1.67 m
// before the hat is added.
constexpr float kHeadSize = 0.27f;

// Materials are looked up by name, so a colour that differs between characters needs the
// character's number in its name; the shoes, the visor and the wheel use one name for everybody.
std::shared_ptr<engine::Material> Paint(const std::string& name, engine::Color color) {
    return engine::MaterialLibrary::GetOrCreate(name, color);
}

// A limb-sized shape hung on `parent` at `at`, its mesh placed by `center` and `size`.
GameObject* Part(const std::string& name, engine::Transform& parent, Vector3 at, engine::PrimitiveType shape,
                 Vector3 center, Vector3 size, std::shared_ptr<engine::Material> material) {
    GameObject* go = GameObject::Create(name, &parent);
    go->transform().SetLocalPosition(at);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::PrimitiveMesh(shape);
    renderer->material = std::move(material);
    // The offset goes on the mesh and not on the transform, which keeps the object's origin at the
    // joint. A leg 0.8 long has its mesh centred at -0.4, so it hangs from the hip and turns
    // around it.
    renderer->meshCenter = center;
    renderer->meshSize = size;
    return go;
}

// Heights here count from the bottom of the head, where its pivot is. The cap, for example, is
// centred at 0.211 with half a height of 0.074, so it ends at 0.285, just over the head's top at
// 0.2835.
void AddHat(const CharacterLook& look, const std::string& id, engine::Transform& head) {
    using engine::PrimitiveType;
    const auto material = Paint("CharacterHat" + id, look.hat);
    const float top = kHeadSize;
    switch (look.hatKind) {
        case Hat::Cap:
            Part("Cap", head, Vector3(0.0f, top * 0.78f, 0.0f), PrimitiveType::Sphere, Vector3(0.0f),
                 Vector3(kHeadSize * 1.05f, kHeadSize * 0.55f, kHeadSize * 1.05f), material);
            Part("CapPeak", head, Vector3(0.0f, top * 0.72f, kHeadSize * 0.5f), PrimitiveType::Box,
                 Vector3(0.0f), Vector3(kHeadSize * 0.8f, 0.025f, kHeadSize * 0.45f), material);
            break;
        case Hat::TopHat:
            Part("HatBrim", head, Vector3(0.0f, top * 0.85f, 0.0f), PrimitiveType::Cylinder, Vector3(0.0f),
                 Vector3(kHeadSize * 1.7f, 0.03f, kHeadSize * 1.7f), material);
            // The mesh offset of 0.13 is half the crown's height of 0.26, so the crown stands on
            // the level of the brim instead of being centred in it.
            Part("HatCrown", head, Vector3(0.0f, top * 0.85f, 0.0f), PrimitiveType::Cylinder,
                 Vector3(0.0f, 0.13f, 0.0f), Vector3(kHeadSize * 0.95f, 0.26f, kHeadSize * 0.95f), material);
            break;
        case Hat::Helmet:
            Part("Helmet", head, Vector3(0.0f, top * 0.55f, -0.01f), PrimitiveType::Sphere, Vector3(0.0f),
                 Vector3(kHeadSize * 1.3f), material);
            // The visor's front face lies at 0.1485 + 0.02 = 0.1685 and the helmet's front at
            // 0.1755 - 0.01 = 0.1655, so the visor just shows through the shell. A larger helmet
            // needs the visor moved forward.
            Part("Visor", head, Vector3(0.0f, top * 0.55f, kHeadSize * 0.55f), PrimitiveType::Box,
                 Vector3(0.0f), Vector3(kHeadSize * 0.95f, kHeadSize * 0.35f, 0.04f),
                 Paint("CharacterVisor", {0.1f, 0.12f, 0.18f, 1.0f}));
            break;
    }
}

// The pivots that callers pose or animate. In both pairs index 0 is the left side, at negative x,
// and index 1 the right.
struct Figure {
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    GameObject* head = nullptr;
    GameObject* arms[2] = {nullptr, nullptr};
    GameObject* legs[2] = {nullptr, nullptr};
};

// The figure with its pivots: hips at `hip` above the root, arms at the shoulders, the head on
// the neck; the hat tells the characters apart as much as their colours and heights.
Figure BuildFigure(const CharacterLook& look, std::size_t character, const std::string& rootName,
                   engine::Transform* parent, float hip) {
    using engine::PrimitiveType;
    const std::string id = std::to_string(character);
    const auto skin = Paint("CharacterSkin" + id, look.skin);
    const auto shirt = Paint("CharacterShirt" + id, look.shirt);
    const auto trousers = Paint("CharacterTrousers" + id, look.trousers);
    Figure f;
    f.root = GameObject::Create(rootName, parent);
    // The scale on the root reaches the hip offset as well as the limbs, so with `hip` equal to
    // the leg length the soles stay at the root's origin for a character of any height.
    f.root->transform().SetLocalScale(Vector3(look.height));
    engine::Transform& root = f.root->transform();
    const char* sides[] = {"Left", "Right"};
    for (int s = 0; s < 2; ++s) {
        const float x = (s == 0 ? -1.0f : 1.0f) * 0.11f;
        f.legs[s] =
            Part(std::string(sides[s]) + "Leg", root, Vector3(x, hip, 0.0f), PrimitiveType::Box,
                 Vector3(0.0f, -kLegLength * 0.5f, 0.0f), Vector3(0.17f, kLegLength, 0.19f), trousers);
        Part(std::string(sides[s]) + "Shoe", f.legs[s]->transform(),
             Vector3(0.0f, -kLegLength + 0.04f, 0.04f), PrimitiveType::Box, Vector3(0.0f),
             Vector3(0.18f, 0.09f, 0.28f), Paint("CharacterShoe", {0.08f, 0.07f, 0.07f, 1.0f}));
    }
    // The body turns at the hips and carries the head and arms as its children. The legs hang on
    // the root, so leaning the body does not move them.
    f.body = Part("Body", root, Vector3(0.0f, hip, 0.0f), PrimitiveType::Box,
                  Vector3(0.0f, kTorsoHeight * 0.5f, 0.0f), Vector3(0.44f, kTorsoHeight, 0.26f), shirt);
    engine::Transform& body = f.body->transform();
    f.head =
        Part("Head", body, Vector3(0.0f, kTorsoHeight + 0.03f, 0.0f), PrimitiveType::Sphere,
             Vector3(0.0f, kHeadSize * 0.5f, 0.0f), Vector3(kHeadSize, kHeadSize * 1.1f, kHeadSize), skin);
    AddHat(look, id, f.head->transform());
    for (int s = 0; s < 2; ++s) {
        // The torso is 0.22 wide to each side and half an arm is 0.06, so at 0.29 the arm clears
        // the torso by 0.01.
        const float x = (s == 0 ? -1.0f : 1.0f) * 0.29f;
        f.arms[s] = Part(std::string(sides[s]) + "Arm", body, Vector3(x, kTorsoHeight - 0.06f, 0.0f),
                         PrimitiveType::Box, Vector3(0.0f, -kArmLength * 0.5f, 0.0f),
                         Vector3(0.12f, kArmLength, 0.13f), shirt);
        Part(std::string(sides[s]) + "Hand", f.arms[s]->transform(), Vector3(0.0f, -kArmLength, 0.0f),
             PrimitiveType::Sphere, Vector3(0.0f), Vector3(0.12f), skin);
    }
    return f;
}

}  // namespace

std::size_t CharacterCount() {
    return Looks().size();
}

// An index outside the table throws from at() before any object has been created.
GameObject* BuildCharacterModel(std::size_t character, engine::Transform* parent) {
    const CharacterLook& look = Looks().at(character);
    Figure f = BuildFigure(look, character, "Character" + std::to_string(character), parent, kLegLength);
    auto* animator = f.root->AddComponent<engine::Animator>();
    // The parameter names must match the two strings given to the LimbAnimation below. "Chosen"
    // serves as its walk switch, so choosing a character is what sets it walking.
    animator->AddParameter("Chosen", engine::AnimatorParameterType::Bool);
    animator->AddParameter("IdleAnimationNo", engine::AnimatorParameterType::Int);
    auto* motion = f.root->AddComponent<engine::LimbAnimation>();
    motion->animator = animator;
    motion->walkParameter = "Chosen";
    motion->idleParameter = "IdleAnimationNo";
    motion->walkTurnDeg = 90.0f;  // off the stand, to the side
    motion->body = &f.body->transform();
    motion->head = &f.head->transform();
    motion->leftArm = &f.arms[0]->transform();
    motion->rightArm = &f.arms[1]->transform();
    motion->leftLeg = &f.legs[0]->transform();
    motion->rightLeg = &f.legs[1]->transform();
    f.root->AddComponent<CharacterSelectionAnimationController>()->IdleAnimationIndex = look.idle;
    return f.root;
}

// The first call for a character makes and registers the prefab; later calls return a copy of the
// one found by name. The index is not checked here: a wrong one throws from at() inside the
// builder.
engine::Prefab DriverTemplate(std::size_t character) {
    const std::string name = "Driver" + std::to_string(character);
    if (const engine::Prefab* known = engine::Prefab::Find(name)) return *known;
    // The captures are by value because the builder is kept in the prefab and can run after this
    // call has returned.
    engine::Prefab made(name, [character, name] {
        const CharacterLook& look = Looks().at(character);
        Figure f = BuildFigure(look, character, name, nullptr, 0.0f);
        // Sitting: thighs forward, hands forward and down onto the wheel.
        for (GameObject* leg : f.legs) leg->transform().SetLocalEulerAngles(Vector3(-90.0f, 0.0f, 0.0f));
        // From the shoulder at 0.5 up, an arm of 0.58 turned by 62 degrees puts the hand about
        // 0.23 up and 0.51 forward, close to the wheel's centre at 0.3 and 0.5. Changing the angle
        // or the arm length means moving the wheel too.
        for (GameObject* arm : f.arms) arm->transform().SetLocalEulerAngles(Vector3(-62.0f, 0.0f, 0.0f));
        // Drawing the shoulders in from 0.29 to 0.2175 brings the hands to about the wheel's
        // radius of 0.21.
        for (GameObject* arm : f.arms)
            arm->transform().SetLocalPosition(arm->transform().localPosition() * Vector3(0.75f, 1.0f, 1.0f));
        GameObject* wheel = Part("SteeringWheel", f.root->transform(), Vector3(0.0f, 0.3f, 0.5f),
                                 engine::PrimitiveType::Cylinder, Vector3(0.0f), Vector3(0.42f, 0.04f, 0.42f),
                                 Paint("SteeringWheel", {0.1f, 0.1f, 0.11f, 1.0f}));
        wheel->transform().SetLocalEulerAngles(Vector3(-62.0f, 0.0f, 0.0f));  // leaning back to the driver
        f.root->AddComponent<SteeringWheelRotation>()->steerWheel = &wheel->transform();
        return f.root;
    });
    // Registering is what lets the next call, and fields that hold just the name, find this
    // prefab.
    engine::Prefab::Register(made);
    return made;
}

}  // namespace zunk::scenes
