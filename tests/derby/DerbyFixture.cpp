/*
 * Builds the objects the damage tests share: a panel with its zones and smoke, a fixed car body,
 * breakable parts hung on it and a ball to knock them off. The builders create and wire everything
 * without running a frame, so a test can still change fields before the first step starts the
 * components. FixedSteps() then moves the runtime on, using the step count kept by the fixture's
 * sampler.
 */
#include "DerbyFixture.h"

using namespace engine;

namespace derbytest {

ENGINE_REFLECT(BreakProbe) {}

Panel DerbyTest::MakePanel(bool active) {
    Panel p;
    p.go = GameObject::Create("DamagePanel");
    p.go->tag = "DamageManager";
    p.manager = p.go->AddComponent<zunk::DamageManager>();
    GameObject* label = GameObject::Create("HealthPercentage", &p.go->transform());
    p.text = label->AddComponent<Text>();
    p.text->text = "0%";
    p.manager->healthPercentage = p.text;
    // Pointers to the five separate fields let the loop wire them by index, so that `zones[i]` is
    // the image of Chunk i + 1.
    Ref<GameObject>* chunks[] = {&p.manager->Chunk1, &p.manager->Chunk2, &p.manager->Chunk3,
                                 &p.manager->Chunk4, &p.manager->Chunk5};
    for (int i = 0; i < 5; ++i) {
        GameObject* zone = GameObject::Create("Chunk" + std::to_string(i + 1), &p.go->transform());
        p.zones[i] = zone->AddComponent<Image>();
        *chunks[i] = zone;
    }
    // Not a child of the panel, so switching the panel off below leaves the smoke's own state
    // alone.
    p.smoke = GameObject::Create("Smoke");
    p.manager->Smoke = p.smoke;
    p.manager->innerHealthImage = GameObject::Create("InnerHealth", &p.go->transform());
    if (!active) p.go->SetActive(false);
    return p;
}

GameObject* DerbyTest::Car() {
    GameObject* car = GameObject::Create("car");
    car->transform().SetLocalPosition(Vector3(0.0f, 2.0f, 0.0f));
    car->AddComponent<BoxCollider>()->SetSize(Vector3(2.0f, 1.0f, 4.0f));
    // Kinematic, so neither the parts' joints nor a ball can move the car.
    car->AddComponent<Rigidbody>()->isKinematic = true;
    return car;
}

// `car` must already have a Rigidbody for the joints to hold on to. A spec may ask for a hinge, a
// fixed joint, both or neither; each joint made gets the same break force.
Part DerbyTest::AddPart(GameObject& car, const PartSpec& spec) {
    Part part;
    part.go = GameObject::Create(spec.name);
    part.go->transform().SetLocalPosition(spec.position);
    part.go->AddComponent<BoxCollider>()->SetSize(spec.size);
    part.go->AddComponent<Rigidbody>()->mass = spec.mass;
    auto* body = car.GetComponent<Rigidbody>();
    if (spec.hinge) {
        auto* hinge = part.go->AddComponent<HingeJoint>();
        hinge->connectedBody = body;
        // Hung at its front edge, turning about the vertical like a door.
        hinge->anchor = Vector3(0.0f, 0.0f, spec.size.z / 2.0f);
        hinge->axis = Vector3(0.0f, 1.0f, 0.0f);
        hinge->breakForce = spec.breakForce;
    }
    if (spec.fixed) {
        auto* fixed = part.go->AddComponent<FixedJoint>();
        fixed->connectedBody = body;
        fixed->breakForce = spec.breakForce;
    }
    if (spec.mirror) {
        part.renderer = part.go->AddComponent<zunk::PartRenderer>();
        // Set before the mirror is added, so the glass is in place when the mirror starts.
        part.renderer->sharedMaterial = "MirrorGlass";
        part.mirror = part.go->AddComponent<zunk::MirrorBreak>();
    }
    part.joints = part.go->AddComponent<zunk::JointsManager>();
    // Null for a part that is not a mirror.
    part.joints->mirrorBreak = part.mirror;
    // A separate object, so the picture does not move or go away with the part.
    GameObject* picture = GameObject::Create(spec.name + "Picture");
    part.image = picture->AddComponent<Image>();
    part.joints->PartImage = part.image;
    part.probe = part.go->AddComponent<BreakProbe>();
    return part;
}

// The knock is normalised, so its length has no effect on the speed, but it must not be zero.
// Starting 3 m back at 8 m/s, the ball would reach the part's centre in 0.375 s and touches its
// surface sooner.
void DerbyTest::Throw(const Part& part, const PartSpec& spec) {
    GameObject* ball = GameObject::Create("ball");
    const Vector3 direction = glm::normalize(spec.knock);
    ball->transform().SetLocalPosition(part.go->transform().position() - direction * 3.0f);
    ball->AddComponent<SphereCollider>()->SetRadius(0.1f);
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->mass = 4.0f;
    // Without gravity the ball flies straight at the part instead of dropping below it.
    rb->useGravity = false;
    rb->SetVelocity(direction * 8.0f);
}

// A frame may hold no fixed step or several, so more than `steps` can run. The sampler counts
// after the physics, so the breaks of the counted steps have been reported on return.
void DerbyTest::FixedSteps(int steps) {
    const int target = sampler_.steps + steps;
    while (sampler_.steps < target) rt->Step();
}

}  // namespace derbytest
