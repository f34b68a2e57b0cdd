/*
 * Feeds damage to the panel and checks the score it keeps and what it shows: the percentage text,
 * the red zones, the smoke and the critical and busted states. Most tests build a panel with
 * MakePanel(), run one step so that it starts, and then call increaseDamageScore(). That step
 * matters, because starting sets the score back to zero and hides the smoke. The score is static,
 * shared by all panels, so the fixture resets it around each test. The last test needs no scene
 * and compares the reflected field names of the damage classes with fixed lists.
 */
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "DerbyFixture.h"
#include "derby/CarDamageShow.h"
#include "derby/VehicleEffect.h"

using namespace engine;
using derbytest::DerbyTest;
using derbytest::Panel;
using zunk::DamageManager;

namespace {

// What the panel shows after a run of increases.
struct PanelCase {
    // The increases are applied one after another to the same panel; the other fields describe it
    // after the last one.
    const char* name;
    std::vector<float> increases;
    float score;
    const char* text;
    const char* redZones;
    bool smoke;
    bool critical;
    int busted;  // "Vehicle is Busted..." lines
};

void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.name;
}

class PanelThresholdTest : public DerbyTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelThresholdTest, TheScoreColoursTheZonesAndShowsTheSmokeAtItsThresholds) {
    const PanelCase& c = GetParam();
    Panel panel = MakePanel();
    rt->Step();
    EXPECT_FALSE(panel.smoke->activeSelf()) << "the smoke is hidden when the panel starts";
    // Opened after the start, so just the messages caused by the increases are counted.
    LogCapture log;
    for (float damage : c.increases) panel.manager->increaseDamageScore(damage);
    EXPECT_FLOAT_EQ(DamageManager::damageScore, c.score);
    // The text cuts the fraction off without rounding, so 89.9 reads 89%.
    EXPECT_EQ(panel.text->text, c.text);
    EXPECT_EQ(panel.RedZones(), c.redZones);
    EXPECT_EQ(panel.smoke->activeSelf(), c.smoke);
    // Critical holds above 80 and ends at 90, where the car counts as busted instead; the smoke
    // stays on through both.
    EXPECT_EQ(panel.manager->isCriticalDamage, c.critical);
    EXPECT_EQ(log.Count("Vehicle is Busted..."), c.busted);
    EXPECT_EQ(log.CountErrors(), 0);
}

// The busted line is logged by each increase that leaves the score at 90 or more. BustedAgain goes
// 95, then 105 cut to 100, then 100 again, which makes three lines.
INSTANTIATE_TEST_SUITE_P(
    Damage, PanelThresholdTest,
    ::testing::Values(
        PanelCase{"OneHinge", {5.0f}, 5.0f, "5%", "", false, false, 0},
        PanelCase{"HalfUnitsAreCutOff", {7.5f}, 7.5f, "7%", "", false, false, 0},
        PanelCase{"ExactlyTwenty", {20.0f}, 20.0f, "20%", "", false, false, 0},
        PanelCase{"PastTwenty", {20.5f}, 20.5f, "20%", "1", false, false, 0},
        PanelCase{"TwentyThenAHalf", {20.0f, 0.5f}, 20.5f, "20%", "1", false, false, 0},
        PanelCase{"ExactlyForty", {40.0f}, 40.0f, "40%", "1", false, false, 0},
        PanelCase{"PastForty", {40.5f}, 40.5f, "40%", "12", false, false, 0},
        PanelCase{"PastSixty", {60.5f}, 60.5f, "60%", "123", false, false, 0},
        PanelCase{"ExactlyEighty", {80.0f}, 80.0f, "80%", "123", false, false, 0},
        PanelCase{"PastEighty", {80.5f}, 80.5f, "80%", "1234", true, true, 0},
        PanelCase{"JustBelowNinety", {89.9f}, 89.9f, "89%", "1234", true, true, 0},
        PanelCase{"ExactlyNinety", {90.0f}, 90.0f, "90%", "12345", true, false, 1},
        PanelCase{"CriticalThenBusted", {85.0f, 5.0f}, 90.0f, "90%", "12345", true, false, 1},
        // 36 bumper-sized hits land on 90 exactly, and only the last one busts.
        PanelCase{"ManySmallHits", std::vector<float>(36, 2.5f), 90.0f, "90%", "12345", true, false, 1},
        PanelCase{"CappedAtAHundred", {150.0f}, 100.0f, "100%", "12345", true, false, 1},
        PanelCase{"BustedAgain", {95.0f, 10.0f, 2.5f}, 100.0f, "100%", "12345", true, false, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The score is a percentage of totalHealthValue: equal parts count equally however much damage
// there is already.
struct DivisorCase {
    // `errors` is the number of complaints expected for the whole run, not for each increase.
    const char* name;
    int totalHealthValue;
    std::vector<float> increases;
    float score;
    const char* redZones;
    int errors;
};

void PrintTo(const DivisorCase& c, std::ostream* os) {
    *os << c.name;
}

class PanelDivisorTest : public DerbyTest, public ::testing::WithParamInterface<DivisorCase> {};

// Each increase adds damage x 100 / totalHealthValue. With 200, a hit of 10 adds 5 and two of them
// make 10; with 50, the hits 5, 5 and 0.25 add 10, 10 and 0.5, and 20.5 turns the first zone red.
TEST_P(PanelDivisorTest, DamageIsAShareOfTheTotalHealth) {
    const DivisorCase& c = GetParam();
    Panel panel = MakePanel();
    panel.manager->totalHealthValue = c.totalHealthValue;
    // Opened before the first step so that a complaint made while the panel starts is counted too.
    LogCapture log;
    rt->Step();
    for (float damage : c.increases) panel.manager->increaseDamageScore(damage);
    EXPECT_FLOAT_EQ(DamageManager::damageScore, c.score);
    EXPECT_EQ(panel.RedZones(), c.redZones);
    // ZeroCountsAsAHundred applies two increases but expects one error, so the bad divisor must
    // not be reported at every hit.
    EXPECT_EQ(log.CountErrors(), c.errors);
    if (c.errors) {
        EXPECT_TRUE(log.Contains("totalHealthValue " + std::to_string(c.totalHealthValue) +
                                 " is not positive; 100 is used"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Divisors, PanelDivisorTest,
    ::testing::Values(DivisorCase{"TwoHundredTwoEqualHits", 200, {10.0f, 10.0f}, 10.0f, "", 0},
                      DivisorCase{
                          "TwoHundredManyHits", 200, {50.0f, 50.0f, 50.0f, 50.0f}, 100.0f, "12345", 0},
                      DivisorCase{"FiftyDoubles", 50, {5.0f, 5.0f, 0.25f}, 20.5f, "1", 0},
                      DivisorCase{"ZeroCountsAsAHundred", 0, {5.0f, 5.0f}, 10.0f, "", 1},
                      DivisorCase{"NegativeCountsAsAHundred", -20, {30.0f}, 30.0f, "1", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Starts from 30 so that a value let through would show: -5 would bring the score down to 25,
// infinity would drive it to the cap, and NaN would make each later threshold comparison false.
TEST_F(DerbyTest, DamageThatIsNotAPositiveNumberIsRefused) {
    Panel panel = MakePanel();
    rt->Step();
    panel.manager->increaseDamageScore(30.0f);
    LogCapture log;
    for (float bad : {-5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        panel.manager->increaseDamageScore(bad);
    EXPECT_FLOAT_EQ(DamageManager::damageScore, 30.0f);
    EXPECT_EQ(panel.text->text, "30%");
    EXPECT_EQ(log.Count("DamageManager on DamagePanel refused a damage of"), 3);
}

TEST_F(DerbyTest, APanelStartsFromNoDamageAndHidesTheSmoke) {
    // The score is class-wide, so the previous scene's damage is still there until a panel starts.
    DamageManager::damageScore = 42.0f;
    Panel panel = MakePanel();
    panel.text->text = "100%";  // whatever the scene's label held
    // The smoke must still be showing here, or finding it hidden after the step would say nothing
    // about the start.
    ASSERT_TRUE(panel.smoke->activeSelf());
    rt->Step();
    EXPECT_EQ(DamageManager::damageScore, 0.0f);
    EXPECT_EQ(panel.text->text, "0%") << "an undamaged car reads no damage";
    EXPECT_FALSE(panel.smoke->activeSelf());
    panel.manager->increaseDamageScore(5.0f);
    EXPECT_EQ(panel.text->text, "5%");
}

// Takes away one zone object, one image, the smoke and the tag before the panel starts. Each loss
// is to be reported at the start, and the remaining pieces must go on working.
TEST_F(DerbyTest, APanelWithMissingPiecesSaysSoOnceAndStillCounts) {
    Panel panel = MakePanel();
    panel.manager->Chunk3 = nullptr;
    DestroyImmediate(panel.zones[3]);  // Chunk4 keeps its object but loses its image
    panel.manager->Smoke = nullptr;
    panel.go->tag = "Untagged";
    LogCapture log;
    rt->Step();
    EXPECT_TRUE(log.Contains("DamageManager on DamagePanel has no Chunk3"));
    EXPECT_TRUE(log.Contains("DamageManager on DamagePanel: Chunk4 Chunk4 carries no Image"));
    EXPECT_TRUE(log.Contains("DamageManager on DamagePanel has no Smoke"));
    EXPECT_TRUE(log.Contains("DamageManager on DamagePanel is not tagged \"DamageManager\""));
    // Drops the start-up messages so that the error count below covers the two increases alone.
    log.Clear();
    panel.manager->increaseDamageScore(95.0f);
    panel.manager->increaseDamageScore(1.0f);
    EXPECT_EQ(panel.text->text, "96%");
    // Zones 3 and 4 are left out: the panel no longer refers to the first, and the image of the
    // second has been destroyed. RedZones() reads all five images, so it cannot be used here.
    for (int i : {0, 1, 4}) EXPECT_EQ(panel.zones[i]->color, Color::red()) << "zone " << i + 1;
    EXPECT_EQ(log.CountErrors(), 0) << "nothing more is said at each increase";
    EXPECT_EQ(log.Count("Vehicle is Busted..."), 2);
}

// The argument goes in as text and has to arrive as the number 12.5, with the same effect on score
// and label as a direct call.
TEST_F(DerbyTest, DamageCanBeAddedAndReadByName) {
    Panel panel = MakePanel();
    rt->Step();
    ASSERT_TRUE(CallMethod(*panel.manager, "increaseDamageScore", std::string("12.5")).ok);
    const FieldInfo* score = DamageManager::StaticType().FindField("damageScore");
    ASSERT_NE(score, nullptr);
    EXPECT_TRUE(score->isStatic);
    // A static field belongs to no object, so it is read with a null instance.
    EXPECT_EQ(score->get(nullptr), "12.5");
    EXPECT_EQ(panel.text->text, "12%");
}

// Content files and the scenario runner name fields; the tables carry the names in their order.
struct FieldsCase {
    // The type whose field table is compared with `fields`, order included.
    const TypeInfo* type;
    std::vector<std::string> fields;
};

// Renaming, adding, removing or moving a field in one of these tables fails the test, and the
// lists here have to change together with the code and the content that uses the names.
TEST(DerbyFieldTables, FieldsAreNamedAndOrderedAsTheScenesExpect) {
    const std::vector<FieldsCase> cases = {
        {&DamageManager::StaticType(),
         {"damageScore", "innerHealthImage", "healthPercentage", "totalHealthValue", "Smoke",
          "isCriticalDamage", "Chunk1", "Chunk2", "Chunk3", "Chunk4", "Chunk5"}},
        {&zunk::JointsManager::StaticType(),
         {"fixedJointScore", "hingeJointScore", "hasHingeJoint", "hasFixedJoint", "hingeJoint", "fixedJoint",
          "PartImage", "damageManager", "mirrorBreak"}},
        {&zunk::MirrorBreak::StaticType(),
         {"rend", "shattered", "breakForce", "breakScore", "damageManager", "seamKeeper", "initialMat",
          "brokenMaterial", "shatterParticles", "shatterSnd"}},
        {&zunk::CarDamageShow::StaticType(), {"Part", "JM"}},
        {&zunk::VehicleEffect::StaticType(), {"Meshes", "value"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        for (const auto& f : c.type->fields) names.push_back(f.name);
        // Compares whole lists, so a field in the wrong place fails just as a missing one does.
        EXPECT_EQ(names, c.fields) << c.type->name;
    }
}

}  // namespace
