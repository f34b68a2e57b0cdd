/*
 * Builds a car with parts held by breakable joints, lets the physics run and checks what each loss
 * does to the damage score, the panel text and the part's picture. A lost hinge adds 5 and turns
 * the picture red, a lost fixed joint adds 2.5 and turns it green, and a shattered mirror adds 5
 * of its own. The score is the static DamageManager::damageScore, while the text lives on a panel
 * that some scenes hide, create late or leave out. Parts are set up first and given time to settle
 * before anything is knocked.
 */
#include <ostream>
#include <string>
#include <vector>

#include "DerbyFixture.h"

using namespace engine;
using derbytest::DerbyTest;
using derbytest::Panel;
using derbytest::Part;
using derbytest::PartSpec;
using zunk::DamageManager;

namespace {

// The car's side is at x = 1, its front at z = 2; each part is held well above its own weight.
const PartSpec kDoor{"door", Vector3(1.2f, 2.0f, 0.0f), Vector3(0.1f, 0.8f, 1.2f), 2.0f, true, false, false,
                     80.0f,  Vector3(0.0f, 0.0f, -1.0f)};
// Held by a fixed joint alone, so losing it is worth 2.5.
const PartSpec kBumper{
    "bumper", Vector3(0.0f, 2.0f, 2.15f), Vector3(1.6f, 0.3f, 0.2f), 1.0f, false, true, false,
    60.0f,    Vector3(-1.0f, 0.0f, 0.0f)};
// A fixed joint plus mirror glass: 5 for shattering and 2.5 for the joint make 7.5 in total.
const PartSpec kMirror{
    "mirror", Vector3(1.15f, 2.3f, 1.2f), Vector3(0.3f, 0.15f, 0.1f), 0.3f, false, true, true,
    30.0f,    Vector3(0.0f, 0.0f, -1.0f)};

// Push applies an impulse straight to the part's body; Ball throws an object at it, so the break
// comes from a collision.
enum class Knock { Push, Ball };

struct BreakCase {
    const char* name;
    // Points at one of the constants above, which live as long as the program.
    const PartSpec* part;
    Knock knock;
    float score;
    const char* text;
    Color picture;  // the part's picture on the panel once it has come off
};

// GoogleTest finds this by argument type and prints the case name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const BreakCase& c, std::ostream* os) {
    *os << c.name;
}

class PartBreakTest : public DerbyTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(PartBreakTest, AKnockedOffPartRaisesTheDamageOnce) {
    const BreakCase& c = GetParam();
    Panel panel = MakePanel();
    GameObject* car = Car();
    Part part = AddPart(*car, *c.part);
    LogCapture log;
    // Half a second without a knock shows that the joint carries the part, so the later break can
    // only come from the knock. It also gives the part time to record which joints it has.
    rt->RunFor(0.5);
    ASSERT_EQ(part.probe->breaks, 0) << "the part holds under its own weight";
    EXPECT_EQ(part.joints->hasHingeJoint, c.part->hinge);
    EXPECT_EQ(part.joints->hasFixedJoint, c.part->fixed);
    EXPECT_EQ(DamageManager::damageScore, 0.0f);
    EXPECT_EQ(part.image->color, Color::white());

    // Normalising the direction makes the impulse 10 for each part, whatever the length of its
    // knock vector.
    if (c.knock == Knock::Push)
        part.go->GetComponent<Rigidbody>()->AddForce(glm::normalize(c.part->knock) * 10.0f,
                                                     ForceMode::Impulse);
    else
        Throw(part, *c.part);
    rt->RunFor(1.0);
    ASSERT_EQ(part.probe->breaks, 1) << "the knock broke the joint";
    EXPECT_FLOAT_EQ(DamageManager::damageScore, c.score);
    EXPECT_EQ(panel.text->text, c.text);
    EXPECT_EQ(panel.RedZones(), "");
    // The colour tells which kind of joint went last: red for the door's hinge, green for the
    // fixed joint of bumper and mirror.
    EXPECT_EQ(part.image->color, c.picture);
    EXPECT_FALSE(part.joints->hasHingeJoint);
    EXPECT_FALSE(part.joints->hasFixedJoint);
    // Null for parts without mirror glass. No broken material is assigned in this test, which is
    // why the renderer has to be switched off.
    if (part.mirror) {
        EXPECT_TRUE(part.mirror->shattered);
        EXPECT_FALSE(part.renderer->enabled()) << "with no broken material the mirror disappears";
    }
    EXPECT_EQ(log.Count("Increasing Shatter Score Here"), part.mirror ? 1 : 0);

    // The joint stays gone during this extra second, so code that scored a missing joint on every
    // step would push the total up here.
    rt->RunFor(1.0);
    EXPECT_FLOAT_EQ(DamageManager::damageScore, c.score) << "a scored joint is never scored again";
    EXPECT_EQ(log.CountErrors(), 0);
}

// The panel text drops the fraction and does not round: 7.5 is shown as "7%" and 2.5 as "2%". The
// last argument uses the case name as the test name.
INSTANTIATE_TEST_SUITE_P(
    Parts, PartBreakTest,
    ::testing::Values(BreakCase{"DoorPushed", &kDoor, Knock::Push, 5.0f, "5%", Color::red()},
                      BreakCase{"DoorHitByABall", &kDoor, Knock::Ball, 5.0f, "5%", Color::red()},
                      BreakCase{"BumperPushed", &kBumper, Knock::Push, 2.5f, "2%", Color::green()},
                      BreakCase{"BumperHitByABall", &kBumper, Knock::Ball, 2.5f, "2%", Color::green()},
                      BreakCase{"MirrorPushed", &kMirror, Knock::Push, 7.5f, "7%", Color::green()},
                      BreakCase{"MirrorHitByABall", &kMirror, Knock::Ball, 7.5f, "7%", Color::green()}),
    [](const auto& info) { return std::string(info.param.name); });

// The final text alone cannot show the order of the two losses, so the test also records what the
// panel reads at the moment the shatter line is logged.
TEST_F(DerbyTest, AShatteringMirrorShowsItsOwnDamageBeforeItsJoints) {
    Panel panel = MakePanel();
    GameObject* car = Car();
    Part mirror = AddPart(*car, kMirror);
    // With a replacement material set, the mirror stays visible and changes its material instead
    // of disappearing.
    mirror.mirror->brokenMaterial = "CrackedGlass";
    GameObject* particles = GameObject::Create("GlassSplinters");
    // Switched off first, so finding it active at the end proves that the shattering turned it on.
    particles->SetActive(false);
    mirror.mirror->shatterParticles = particles;
    std::vector<std::string> shownWhenShattered;
    // The sink runs while the line is being logged. "5%" at that moment means the mirror's own 5
    // is already on the panel and the joint's 2.5 is not.
    const int sink = Log::AddSink([&](const LogLine& line) {
        if (line.text == "Increasing Shatter Score Here") shownWhenShattered.push_back(panel.text->text);
    });
    rt->RunFor(0.5);
    EXPECT_EQ(mirror.mirror->initialMat, "MirrorGlass");
    Throw(mirror, kMirror);
    rt->RunFor(1.0);
    // The sink refers to local variables of this test, so it has to be removed before they go out
    // of scope.
    Log::RemoveSink(sink);
    EXPECT_EQ(shownWhenShattered, std::vector<std::string>{"5%"});
    EXPECT_EQ(panel.text->text, "7%");
    EXPECT_TRUE(particles->activeSelf());
    EXPECT_TRUE(mirror.renderer->enabled());
    EXPECT_EQ(mirror.renderer->sharedMaterial, "CrackedGlass");
}

// Takes a sample on each physics step and follows the score from the step of the break: 0, then 5
// for the hinge, then 7.5 with the fixed joint. One loss is scored per step even though both
// happened together.
TEST_F(DerbyTest, BothJointsBrokenInOneStepAreScoredInTheNextTwoStepsHingeFirst) {
    Panel panel = MakePanel();
    GameObject* car = Car();
    // A bonnet held by both kinds of joint, each too weak for its weight: both go in the first step.
    PartSpec bonnet{
        "bonnet",     Vector3(0.0f, 2.6f, 1.2f), Vector3(1.6f, 0.1f, 1.0f), 2.0f, true, true, false, 1.0f,
        Vector3(0.0f)};
    Part part = AddPart(*car, bonnet);
    struct Sample {
        int breaks;
        float score;
        Color picture;
    };
    std::vector<Sample> samples;
    // Break count, score and colour are stored together, so each sample describes one and the same
    // step.
    OnEachStep([&] {
        samples.push_back({part.probe->breaks, DamageManager::damageScore, part.image->color});
    });
    FixedSteps(6);
    ASSERT_EQ(part.probe->breaks, 2);
    std::size_t broke = 0;
    while (broke < samples.size() && samples[broke].breaks == 0) ++broke;
    // The checks below read two samples past the break, so this must hold before they index the
    // vector.
    ASSERT_LT(broke + 2, samples.size());
    EXPECT_EQ(samples[broke].breaks, 2) << "both joints broke in the same step";
    EXPECT_EQ(samples[broke].score, 0.0f);
    EXPECT_EQ(samples[broke + 1].score, 5.0f) << "the hinge first";
    EXPECT_EQ(samples[broke + 1].picture, Color::red());
    EXPECT_EQ(samples[broke + 2].score, 7.5f) << "then the fixed joint";
    EXPECT_EQ(samples[broke + 2].picture, Color::green());
    // The remaining steps add nothing once both joints are scored.
    EXPECT_EQ(samples.back().score, 7.5f);
    EXPECT_EQ(panel.text->text, "7%");
}

// The part falls freely and may hit things for 1.5 seconds. Both joint flags stay false, so there
// is no loss to score.
TEST_F(DerbyTest, APartWithoutJointsNeverScores) {
    MakePanel();
    GameObject* car = Car();
    Part loose = AddPart(*car, PartSpec{"spoiler", Vector3(0.0f, 3.0f, -1.5f), Vector3(1.0f, 0.1f, 0.3f),
                                        1.0f, false, false, false, 0.0f, Vector3(0.0f)});
    rt->RunFor(1.5);
    EXPECT_FALSE(loose.joints->hasHingeJoint);
    EXPECT_FALSE(loose.joints->hasFixedJoint);
    EXPECT_EQ(DamageManager::damageScore, 0.0f);
}

// Scenes without a working panel: the parts still come off, look broken and say once what was lost.
enum class NoPanel { NoTaggedObject, TaggedObjectWithoutManager };
// PrintToString calls this, so the text also becomes part of the test name and must hold only
// characters allowed there.
void PrintTo(NoPanel c, std::ostream* os) {
    *os << (c == NoPanel::NoTaggedObject ? "NoTaggedObject" : "TaggedObjectWithoutManager");
}

class MissingPanelTest : public DerbyTest, public ::testing::WithParamInterface<NoPanel> {};

// Three losses find no manager: 5 for the door's hinge, 5 for the mirror's glass and 2.5 for its
// joint. Each must give one error line with its amount, while the score stays 0 and the parts
// still change their looks.
TEST_P(MissingPanelTest, PartsBreakAndTheLostDamageIsLogged) {
    // The tag is present but the component is not, so finding the tagged object is not enough.
    if (GetParam() == NoPanel::TaggedObjectWithoutManager) GameObject::Create("Panel")->tag = "DamageManager";
    GameObject* car = Car();
    PartSpec weakDoor = kDoor;
    // Far below the 80 of kDoor, so the door comes off under its own weight and needs no knock;
    // the mirror is weakened in the same way.
    weakDoor.breakForce = 1.0f;
    PartSpec weakMirror = kMirror;
    weakMirror.breakForce = 0.5f;
    Part door = AddPart(*car, weakDoor);
    Part mirror = AddPart(*car, weakMirror);
    LogCapture log;
    rt->RunFor(1.0);
    EXPECT_FALSE(door.joints->hasHingeJoint);
    EXPECT_EQ(door.image->color, Color::red());
    EXPECT_TRUE(mirror.mirror->shattered);
    EXPECT_FALSE(mirror.renderer->enabled());
    EXPECT_EQ(mirror.image->color, Color::green());
    EXPECT_EQ(DamageManager::damageScore, 0.0f);
    const std::string noPanel = ": no object tagged \"DamageManager\" carries a DamageManager; damage of ";
    EXPECT_EQ(log.Count("JointsManager on door" + noPanel + "5 not counted"), 1);
    EXPECT_EQ(log.Count("MirrorBreak on mirror" + noPanel + "5 not counted"), 1);
    EXPECT_EQ(log.Count("JointsManager on mirror" + noPanel + "2.5 not counted"), 1);
    // This line belongs to damage that was counted, so it must not appear when the damage is lost.
    EXPECT_EQ(log.Count("Increasing Shatter Score Here"), 0);
    // Another second with the joints still gone would reveal a loss that is reported on every
    // step.
    rt->RunFor(1.0);
    EXPECT_EQ(log.CountErrors(), 3) << "each loss is reported once";
}

INSTANTIATE_TEST_SUITE_P(Scenes, MissingPanelTest,
                         ::testing::Values(NoPanel::NoTaggedObject, NoPanel::TaggedObjectWithoutManager),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

// The panel can be hidden while the vehicle is placed, or appear after the parts have started.
enum class LatePanel { HiddenWhenPartsStart, CreatedAfterPartsStart };
void PrintTo(LatePanel c, std::ostream* os) {
    *os << (c == LatePanel::HiddenWhenPartsStart ? "HiddenWhenPartsStart" : "CreatedAfterPartsStart");
}

class LatePanelTest : public DerbyTest, public ::testing::WithParamInterface<LatePanel> {};

// Looking for the panel just once, when the parts start, would fail in both scenes: it is either
// hidden then or does not exist yet.
TEST_P(LatePanelTest, DamageStillReachesThePanel) {
    GameObject* car = Car();
    Part door = AddPart(*car, kDoor);
    Panel panel;
    if (GetParam() == LatePanel::HiddenWhenPartsStart) panel = MakePanel(false);
    // The parts get half a second to start before the late panel is created, which puts the two
    // cases on either side of that start.
    rt->RunFor(0.5);
    if (GetParam() == LatePanel::CreatedAfterPartsStart) panel = MakePanel();
    rt->RunFor(0.2);
    // Capturing begins only now, so the error count covers the break itself and not the time
    // without a panel.
    LogCapture log;
    // The same impulse as in the DoorPushed case: kDoor's knock direction times 10.
    door.go->GetComponent<Rigidbody>()->AddForce(Vector3(0.0f, 0.0f, -10.0f), ForceMode::Impulse);
    rt->RunFor(0.5);
    ASSERT_EQ(door.probe->breaks, 1);
    EXPECT_FLOAT_EQ(DamageManager::damageScore, 5.0f);
    EXPECT_EQ(panel.text->text, "5%");
    EXPECT_EQ(log.CountErrors(), 0);
}

// The printed enum value serves as the test name, so each scene can be picked by name when running
// the tests.
INSTANTIATE_TEST_SUITE_P(Scenes, LatePanelTest,
                         ::testing::Values(LatePanel::HiddenWhenPartsStart,
                                           LatePanel::CreatedAfterPartsStart),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

}  // namespace
