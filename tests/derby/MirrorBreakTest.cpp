/*
 * Shatters wing mirrors and checks the look, the effects and the damage score that follow.
 * MakeMirror builds a mirror that has not started, and a test adjusts its fields before running a
 * frame. The cases cover a second Shatter, a mirror with no renderer or effects, and a Shatter
 * that comes before the mirror's first frame.
 */
#include <ostream>
#include <string>

#include "DerbyFixture.h"

using namespace engine;
using derbytest::DerbyTest;
using derbytest::Panel;
using zunk::DamageManager;
using zunk::MirrorBreak;
using zunk::PartRenderer;

namespace {

struct Mirror {
    GameObject* go;
    MirrorBreak* mirror;
    // Null when the mirror was made without a renderer.
    PartRenderer* renderer;
    GameObject* particles;
    GameObject* sound;
};

Mirror MakeMirror(bool withRenderer) {
    Mirror m{};
    m.go = GameObject::Create("WingMirror");
    if (withRenderer) {
        m.renderer = m.go->AddComponent<PartRenderer>();
        // Set before the first frame, because the mirror takes its initialMat from the renderer
        // when it starts.
        m.renderer->sharedMaterial = "MirrorGlass";
    }
    m.mirror = m.go->AddComponent<MirrorBreak>();
    m.particles = GameObject::Create("Splinters");
    // Both effect objects begin inactive, so finding them active later shows that Shatter switched
    // them on.
    m.particles->SetActive(false);
    m.sound = GameObject::Create("GlassSound");
    m.sound->SetActive(false);
    m.mirror->shatterParticles = m.particles;
    m.mirror->shatterSnd = m.sound;
    return m;
}

struct LookCase {
    const char* name;
    const char* brokenMaterial;
    // Whether the renderer is still enabled after shattering.
    bool drawn;
    const char* material;
};

// googletest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const LookCase& c, std::ostream* os) {
    *os << c.name;
}

class MirrorLookTest : public DerbyTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(MirrorLookTest, AMirrorShattersOnceIntoItsBrokenLook) {
    const LookCase& c = GetParam();
    Panel panel = MakePanel();
    Mirror m = MakeMirror(true);
    m.mirror->brokenMaterial = c.brokenMaterial;
    rt->Step();
    EXPECT_EQ(m.mirror->initialMat, "MirrorGlass");
    EXPECT_EQ(m.mirror->damageManager.get(), panel.manager);
    LogCapture log;
    m.mirror->Shatter();
    m.mirror->Shatter();
    EXPECT_TRUE(m.mirror->shattered);
    EXPECT_EQ(m.renderer->enabled(), c.drawn);
    EXPECT_EQ(m.renderer->sharedMaterial, c.material);
    EXPECT_TRUE(m.particles->activeSelf());
    EXPECT_TRUE(m.sound->activeSelf());
    // One shatter is worth 5 with the breakScore left as it is, so a second one that counted would
    // make this 10.
    EXPECT_FLOAT_EQ(DamageManager::damageScore, 5.0f) << "the second Shatter adds nothing";
    EXPECT_EQ(log.Count("Increasing Shatter Score Here"), 1);
    EXPECT_EQ(m.mirror->initialMat, "MirrorGlass");
}

// The first case swaps the material and keeps drawing. The second switches the renderer off and
// leaves its material as it was.
INSTANTIATE_TEST_SUITE_P(Looks, MirrorLookTest,
                         ::testing::Values(LookCase{"BrokenMaterial", "CrackedGlass", true, "CrackedGlass"},
                                           LookCase{"NoBrokenMaterialDisappears", "", false, "MirrorGlass"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DerbyTest, AMirrorWithoutARendererOrEffectsStillCountsItsDamage) {
    MakePanel();
    Mirror m = MakeMirror(false);
    // Cleared before the first frame, so starting and shattering both run without the effects.
    m.mirror->shatterParticles = nullptr;
    m.mirror->shatterSnd = nullptr;
    m.mirror->breakScore = 12.0f;
    LogCapture log;
    rt->Step();
    EXPECT_EQ(log.Count("MirrorBreak on WingMirror has no PartRenderer"), 1);
    ASSERT_TRUE(CallMethod(*m.mirror, "Shatter").ok);
    EXPECT_TRUE(m.mirror->shattered);
    EXPECT_FLOAT_EQ(DamageManager::damageScore, 12.0f);
    // One error covers the start and the Shatter together, so shattering without a renderer adds
    // none of its own.
    EXPECT_EQ(log.CountErrors(), 1);
}

TEST_F(DerbyTest, AMirrorShatteredBeforeItStartsFindsItsRendererAndPanel) {
    Panel panel = MakePanel();
    rt->Step();
    // Made after the frame, so the panel has started but this mirror has not when Shatter is
    // called.
    Mirror m = MakeMirror(true);
    m.mirror->Shatter();
    EXPECT_FALSE(m.renderer->enabled());
    EXPECT_FLOAT_EQ(DamageManager::damageScore, 5.0f);
    // No frame runs after Shatter, so the panel text must be updated within the call itself.
    EXPECT_EQ(panel.text->text, "5%");
}

}  // namespace
