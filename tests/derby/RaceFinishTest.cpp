// The finish order of a race on real triggers: cars (kinematic bodies tagged as the scene tags
// them) driven through a halfway gate and a finish line.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DerbyFixture.h"
#include "derby/PositionController.h"
#include "derby/RaceFinishLine.h"
#include "derby/RaceLapGate.h"

using namespace engine;
using derbytest::DerbyTest;
using zunk::RaceFinishLine;
using zunk::RaceLapGate;

namespace {

// Zones are 2 m deep and cars 4 m long, so they overlap while their centres are less than 3 m
// apart in z. A car at kAwayZ is 30 m from both.
constexpr float kLineZ = 0.0f;
constexpr float kGateZ = 60.0f;
constexpr float kAwayZ = 30.0f;  // between the two, touching neither

enum class Zone { Line, Gate };

// Which car goes through which zone, in order.
struct Pass {
    const char* car;
    Zone zone;
};

struct OrderCase {
    const char* name;
    std::vector<Pass> passes;
    // The cars expected to have finished, in the order they did.
    std::vector<std::string> arrivals;
    // Counted from 1, and 0 while the player has not finished.
    int playerPlace;
    const char* boardFirstRow;  // "" while the board was never filled
    bool checkOpen;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class RaceFinishTest : public DerbyTest, public ::testing::WithParamInterface<OrderCase> {
protected:
    // Wires the scene the way the race needs it: the gate knows the check zone, the finish line
    // knows the gate, and each finishing place calls one board operation. The frame at the end
    // starts the components once all references are set.
    void SetUp() override {
        gate = MakeZone("HalfwayGate", kGateZ)->AddComponent<RaceLapGate>();
        check = GameObject::Create("CheckZone");
        // Closed at first, so a test can see the gate open it.
        check->SetActive(false);
        gate->finishCheck = check;
        finish = MakeZone("FinishLine", kLineZ)->AddComponent<RaceFinishLine>();
        finish->halfwayGate = gate;
        GameObject* boardObject = GameObject::Create("Board");
        board = boardObject->AddComponent<zunk::PositionController>();
        Ref<Text>* rows[] = {&board->FirstPosNameSlot,  &board->SecPosNameSlot,   &board->ThirdPosNameSlot,
                             &board->FourthPosNameSlot, &board->FifthPosNameSlot, &board->SixthPosNameSlot};
        for (Ref<Text>* row : rows)
            *row = GameObject::Create("Name", &boardObject->transform())->AddComponent<Text>();
        // Entry i belongs to place i + 1. The operations are bound by name, so these strings must
        // match the board's method names.
        const char* operations[] = {"ShowFirstPosition",  "ShowSecondPosition", "ShowThirdPosition",
                                    "ShowFourthPosition", "ShowFifthPosition",  "ShowSixthPosition"};
        for (int i = 0; i < 6; ++i)
            finish->onPlayerPlace[static_cast<std::size_t>(i)].AddPersistentListener(board, operations[i]);
        rt->Step();
    }

    GameObject* MakeZone(const char* name, float z) {
        GameObject* zone = GameObject::Create(name);
        // Centred at 1.5 m with a height of 3 m, the box reaches from the ground at 0 up to 3 m.
        // Its 40 m width covers x from -20 to 20 and so spans every lane used here.
        zone->transform().SetLocalPosition(Vector3(0.0f, 1.5f, z));
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetSize(Vector3(40.0f, 3.0f, 2.0f));
        box->SetIsTrigger(true);
        return zone;
    }

    // A car's body as the scene builds it, in a lane of its own; "Part" is one of its loose parts.
    GameObject* CarNamed(const std::string& name) {
        // A car is built the first time it is named and reused afterwards, so a test can refer to
        // it by name throughout.
        for (GameObject* car : cars)
            if (car->name == name) return car;
        GameObject* car = GameObject::Create(name);
        // The tag decides what a body counts as: the Sedan is the player, "Part" keeps no car tag,
        // and any other name is an opponent.
        if (name == "Sedan")
            car->tag = "Player";
        else if (name != "Part")
            car->tag = "Opponent";
        // Lanes are 5 m apart and cars 2 m wide, so cars never touch each other. The first car
        // gets x = -15, the second -10 and the sixth 10, still well inside the zones.
        car->transform().SetLocalPosition(
            Vector3(-15.0f + 5.0f * static_cast<float>(cars.size()), 1.0f, kAwayZ));
        car->AddComponent<BoxCollider>()->SetSize(Vector3(2.0f, 1.0f, 4.0f));
        // A kinematic body goes where its transform is set and is not moved by gravity or
        // collisions.
        car->AddComponent<Rigidbody>()->isKinematic = true;
        cars.push_back(car);
        return car;
    }

    // Driven along z at 2 m a physics step, as no car could be put there.
    void MoveTo(GameObject& car, float z) {
        Vector3 at = car.transform().position();
        while (std::abs(at.z - z) > 1e-3f) {
            // The last step is cut to the distance left, so the car lands on the target instead of
            // swinging around it. From 30 to 60 takes 15 steps.
            at.z += std::clamp(z - at.z, -2.0f, 2.0f);
            car.transform().SetPosition(at);
            // One physics step for each move lets the triggers see every position. With about 6 m
            // of overlap and 2 m moves, no zone can be jumped over.
            FixedSteps(1);
        }
        // Extra steps at the target let pending trigger events arrive before the caller checks
        // anything.
        FixedSteps(2);
    }
    // Through the zone and back to the stretch between the two.
    void Drive(const Pass& pass) {
        GameObject* car = CarNamed(pass.car);
        MoveTo(*car, pass.zone == Zone::Line ? kLineZ : kGateZ);
        MoveTo(*car, kAwayZ);
    }

    RaceLapGate* gate = nullptr;
    RaceFinishLine* finish = nullptr;
    GameObject* check = nullptr;
    zunk::PositionController* board = nullptr;
    // The size of this list also picks the next lane, so cars must not be removed from it during a
    // test.
    std::vector<GameObject*> cars;
};

TEST_P(RaceFinishTest, CarsFinishInTheOrderTheyCrossTheLineAfterTheHalfwayGate) {
    const OrderCase& c = GetParam();
    // All cars are placed before the first one moves, in lanes given by the order in which the
    // passes first name them.
    for (const Pass& pass : c.passes) {
        CarNamed(pass.car);
    }
    FixedSteps(3);
    // Capturing starts after the cars have settled, so only the race itself is counted.
    LogCapture log;
    for (const Pass& pass : c.passes) Drive(pass);
    EXPECT_EQ(finish->arrivals, c.arrivals);
    EXPECT_EQ(finish->playerPlace, c.playerPlace);
    EXPECT_EQ(board->FirstPosNameSlot->text, c.boardFirstRow);
    EXPECT_EQ(check->activeSelf(), c.checkOpen) << "the check zone opens when the player is halfway";
    // Each arrival is logged exactly once with its ordinal, for example "Race: Sedan finishes 1st"
    // for index 0.
    for (std::size_t i = 0; i < c.arrivals.size(); ++i)
        EXPECT_EQ(log.Count("Race: " + c.arrivals[i] + " finishes " +
                            RaceFinishLine::PlaceText(static_cast<int>(i) + 1)),
                  1);
    EXPECT_EQ(log.CountErrors(), 0);
}

// The first crossing comes before the gate and so counts for nothing. Only the one after the gate
// is a finish.
const Pass kPlayerLap[] = {{"Sedan", Zone::Line}, {"Sedan", Zone::Gate}, {"Sedan", Zone::Line}};

// The board shows the fixed names of the player's place, not the real arrivals. In the six-car
// case Ben arrives first, yet the first row reads "Charles", because ShowSixthPosition writes
// that. The same case passes the gate in a different order from the line, so the arrivals must
// follow the line.
INSTANTIATE_TEST_SUITE_P(
    Race, RaceFinishTest,
    ::testing::Values(
        OrderCase{"PlayerCrossesFirstThenAnOpponent",
                  {{"Sedan", Zone::Line},
                   {"Charles", Zone::Line},
                   {"Sedan", Zone::Gate},
                   {"Charles", Zone::Gate},
                   {"Sedan", Zone::Line},
                   {"Charles", Zone::Line}},
                  {"Sedan", "Charles"},
                  1,
                  "myPlayer",
                  true},
        OrderCase{
            "AnOpponentAheadPutsThePlayerSecond",
            {{"Charles", Zone::Gate}, {"Charles", Zone::Line}, {"Sedan", Zone::Gate}, {"Sedan", Zone::Line}},
            {"Charles", "Sedan"},
            2,
            "Charles",
            true},
        OrderCase{"BackingOverTheLineAtTheStartCountsForNothing",
                  {{"Sedan", Zone::Line}, {"Sedan", Zone::Line}, {"Sedan", Zone::Line}, {"John", Zone::Line}},
                  {},
                  0,
                  "",
                  false},
        OrderCase{"ACarCountsOnceHoweverOftenItCrosses",
                  {{"Charles", Zone::Gate},
                   {"Charles", Zone::Line},
                   {"Charles", Zone::Line},
                   {"Charles", Zone::Gate},
                   {"Charles", Zone::Line},
                   {"Sedan", Zone::Gate},
                   {"Sedan", Zone::Line},
                   {"Sedan", Zone::Line}},
                  {"Charles", "Sedan"},
                  2,
                  "Charles",
                  true},
        OrderCase{"AnOpponentHalfwayOnlyDoesNotFinish",
                  {{"John", Zone::Gate}, {"Sedan", Zone::Gate}, {"Sedan", Zone::Line}, {"John", Zone::Line}},
                  {"Sedan", "John"},
                  1,
                  "myPlayer",
                  true},
        OrderCase{"FiveOpponentsInLeaveThePlayerSixth",
                  {{"Charles", Zone::Gate},
                   {"John", Zone::Gate},
                   {"David", Zone::Gate},
                   {"Phillip", Zone::Gate},
                   {"Ben", Zone::Gate},
                   {"Sedan", Zone::Gate},
                   {"Ben", Zone::Line},
                   {"Phillip", Zone::Line},
                   {"David", Zone::Line},
                   {"John", Zone::Line},
                   {"Charles", Zone::Line},
                   {"Sedan", Zone::Line}},
                  {"Ben", "Phillip", "David", "John", "Charles", "Sedan"},
                  6,
                  "Charles",
                  true},
        OrderCase{
            "ALoosePartIsNoCarInTheRace", {{"Part", Zone::Gate}, {"Part", Zone::Line}}, {}, 0, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A pause slows the physics a hundredfold but loses no crossing: the opponent that crosses while
// the game is paused is in, once, and the player after it is second.
TEST_F(RaceFinishTest, AnOpponentCrossingDuringAPauseIsCountedOnce) {
    // Charles passes the gate at normal speed, so only the crossing of the line falls within the
    // pause.
    Drive({"Charles", Zone::Gate});
    Time::SetTimeScale(0.01f);
    Drive({"Charles", Zone::Line});
    EXPECT_EQ(finish->arrivals, std::vector<std::string>{"Charles"});
    // Normal speed returns before the count is checked again, so a crossing reported late, after
    // the pause, would show up as a second "Charles".
    Time::SetTimeScale(1.0f);
    FixedSteps(3);
    for (const Pass& pass : kPlayerLap) Drive(pass);
    EXPECT_EQ(finish->arrivals, (std::vector<std::string>{"Charles", "Sedan"}));
    EXPECT_EQ(finish->playerPlace, 2);
    EXPECT_EQ(board->SecPosNameSlot->text, "myPlayer");
}

// The player's Reset after the halfway gate puts the car back on the grid, behind the line: the
// line right ahead is not its finish, and the check zone on it closes again until the next pass.
TEST_F(RaceFinishTest, APlayerPutBackOnTheGridStartsItsLapAgain) {
    Drive({"Sedan", Zone::Gate});
    Drive({"Charles", Zone::Gate});
    ASSERT_TRUE(check->activeSelf());
    GameObject* car = CarNamed("Sedan");
    LogCapture log;
    // One jump from z = 30 to z = -10, unlike the 2 m steps of MoveTo. The car keeps its lane and
    // never overlaps the line on the way.
    car->transform().SetPosition(Vector3(car->transform().position().x, 1.0f, kLineZ - 10.0f));
    FixedSteps(2);
    EXPECT_EQ(log.Count("Race: Sedan was put back; its lap starts again"), 1);
    EXPECT_FALSE(check->activeSelf());
    EXPECT_TRUE(gate->HasPassed(*CarNamed("Charles"))) << "the others keep their lap";
    // This drive from -10 to 30 goes straight over the line. The car had passed the gate before
    // the jump, so it would count as a finish if the lap had not started again.
    MoveTo(*car, kAwayZ);
    EXPECT_TRUE(finish->arrivals.empty());
    Drive({"Sedan", Zone::Gate});
    EXPECT_TRUE(check->activeSelf());
    Drive({"Sedan", Zone::Line});
    EXPECT_EQ(finish->arrivals, std::vector<std::string>{"Sedan"});
    // Charles has passed the gate but not the line, so he does not push the player back to second.
    EXPECT_EQ(finish->playerPlace, 1);
}

TEST_F(RaceFinishTest, PlacesAreWrittenAsOrdinals) {
    // 11, 12 and 13 take "th" although they end in 1, 2 and 3, while 21 and 22 go back to "st" and
    // "nd".
    const char* expected[] = {"1st", "2nd",  "3rd",  "4th",  "5th",  "6th",
                              "7th", "11th", "12th", "13th", "21st", "22nd"};
    const int places[] = {1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 21, 22};
    // The bound of 12 must match the length of both arrays.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(RaceFinishLine::PlaceText(places[i]), expected[i]);
}

}  // namespace
