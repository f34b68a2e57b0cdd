/*
 * Runs simulated cars under an AIDriver and checks how they follow waypoints, take corners, hand
 * over control, cope with bad settings and chase a target. The fixture creates waypoints as scene
 * objects and attaches a driver that refers to them; a test then runs the simulation for a set
 * time. A callback samples car and driver as it runs, because passing states such as the speed at
 * a corner or a spell of reversing are gone by the end. Final checks combine those samples with
 * the driver's state after the run.
 */
#include <algorithm>
#include <vector>

#include "VehicleTestSupport.h"
#include "platform/services/Log.h"

using namespace engine;
using namespace engine::vehicle;
using vehtest::VehicleTest;

namespace {

// Height is left out, so the car's own height above the ground does not count against waypoints
// placed at y 0.
float FlatDistance(const Vector3& a, const Vector3& b) {
    return glm::length(Vector2(a.x - b.x, a.z - b.z));
}

class AIDriverTest : public VehicleTest {
protected:
    // Waypoints as children of a container object named "course".
    std::vector<Transform*> Course(const std::vector<Vector3>& points) {
        // The container stays at its default position, so the children's local positions serve as
        // world positions. The name "course", the names wp0, wp1 and so on, and the child order
        // matter too: SquareCourseTest looks the objects up by name and expects the container to
        // give the same order as the list.
        GameObject* course = GameObject::Create("course");
        std::vector<Transform*> out;
        for (std::size_t i = 0; i < points.size(); ++i) {
            GameObject* w = GameObject::Create("wp" + std::to_string(i), &course->transform());
            w->transform().SetLocalPosition(points[i]);
            out.push_back(&w->transform());
        }
        return out;
    }

    AIDriver* Ai(CarController& car, const std::vector<Transform*>& waypoints) {
        auto* ai = car.gameObject().AddComponent<AIDriver>();
        // An empty vector leaves the driver without a list, which the container, text and
        // no-waypoint tests rely on.
        for (Transform* w : waypoints) ai->waypoints.emplace_back(w);
        return ai;
    }

    // What a run showed: the order the waypoints were taken in and how near the car came to each.
    struct Run {
        std::vector<int> taken;
        // Indexed like the waypoints passed to Watch, with distances measured by FlatDistance.
        std::vector<float> nearest;
        // Stays at -1 if the driver does not finish, so callers test for a value above 0.
        double finishedAfter = -1.0;
    };
    // Samples the run through a callback. The waypoints are read at every sample, so they must all
    // stay alive until it returns; a course that loses one during the run cannot be watched this
    // way.
    Run Watch(CarController& car, AIDriver& ai, const std::vector<Transform*>& waypoints, double seconds) {
        Run run;
        // The starting index is recorded before any time passes, so taken is never empty and
        // back() below is valid.
        run.taken.push_back(ai.currentWaypoint);
        run.nearest.assign(waypoints.size(), 1e9f);
        // Times are counted from here, so a second Watch in the same test starts again from zero.
        const double start = Time::unscaledTimeAsDouble();
        RunWatching(seconds, [&] {
            // Comparing with the last entry alone drops repeats but keeps returns: samples 0, 0,
            // 1, 1, 0 give 0, 1, 0. A looping course depends on this.
            if (ai.currentWaypoint != run.taken.back()) run.taken.push_back(ai.currentWaypoint);
            for (std::size_t i = 0; i < waypoints.size(); ++i)
                run.nearest[i] = std::min(run.nearest[i],
                                          FlatDistance(car.transform().position(), waypoints[i]->position()));
            // The check for a negative value keeps the first moment of finishing; later samples
            // leave it alone.
            if (ai.finished && run.finishedAfter < 0)
                run.finishedAfter = Time::unscaledTimeAsDouble() - start;
        });
        return run;
    }
};

// ---- following a course ------------------------------------------------------------------------

enum class CourseFrom { List, Container, FieldsAsText };

// The same course is supplied in three ways, and the same expectations must hold for each.
class SquareCourseTest : public AIDriverTest, public ::testing::WithParamInterface<CourseFrom> {};

TEST_P(SquareCourseTest, ItTakesEachWaypointOfASquareInTurnAndStopsAtTheLast) {
    CarController* car = Car("car", {.scripted = false});
    const auto wps = Course({{0, 0, 40}, {40, 0, 40}, {40, 0, 0}, {0, 0, 0}});
    AIDriver* ai = nullptr;
    switch (GetParam()) {
        case CourseFrom::List:
            ai = Ai(*car, wps);
            break;
        case CourseFrom::Container:
            ai = Ai(*car, {});
            // The list stays empty here, so the four waypoints can only come from the container's
            // children.
            ai->waypointContainer = Ref<Transform>(&GameObject::Find("course")->transform());
            break;
        case CourseFrom::FieldsAsText:
            ai = Ai(*car, {});
            // Sets the fields by name from text, with the waypoints given by their object names.
            // Renaming the objects in Course or either field breaks this case.
            ASSERT_TRUE(ai->GetType().FindField("waypoints")->set(ai, "[wp0, wp1, wp2, wp3]"));
            ASSERT_TRUE(ai->GetType().FindField("targetSpeed")->set(ai, "50"));
            break;
    }
    // Checked before the simulation runs, so a source that was not resolved shows up here and not
    // as a car that fails to move.
    EXPECT_EQ(ai->waypointCount(), 4);

    const Run run = Watch(*car, *ai, wps, 30.0);
    EXPECT_EQ(run.taken, (std::vector<int>{0, 1, 2, 3}));
    for (std::size_t i = 0; i < wps.size(); ++i)
        EXPECT_LE(run.nearest[i], ai->waypointRadius) << "waypoint " << i;
    ASSERT_GT(run.finishedAfter, 0.0);
    EXPECT_LT(run.finishedAfter, 25.0);
    EXPECT_TRUE(ai->finished);
    EXPECT_LT(car->speed, 0.5f);
    // Finishing is not enough: the car must also have come to rest within the radius, not beyond
    // it.
    EXPECT_LE(FlatDistance(car->transform().position(), wps[3]->position()), ai->waypointRadius);
    EXPECT_FLOAT_EQ(car->brakeInput, 1.0f) << "it holds the car at the end";
}

INSTANTIATE_TEST_SUITE_P(Courses, SquareCourseTest,
                         ::testing::Values(CourseFrom::List, CourseFrom::Container,
                                           CourseFrom::FieldsAsText));

struct CornerCase {
    const char* name;
    Vector3 after;  // the waypoint after the corner at (0, 0, 60)
    bool slows;
};

class CornerTest : public AIDriverTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(CornerTest, ItSlowsAheadOfASharpTurnAndNotOnAStraight) {
    CarController* car = Car("car", {.scripted = false});
    // The third waypoint carries the leg after the corner on by its own length, which keeps the
    // final stop away from the corner being measured. For the right angle it is (60, 0, 60) * 2 -
    // (0, 0, 60) = (120, 0, 60).
    const auto wps = Course({{0, 0, 60}, GetParam().after, GetParam().after * 2.0f - Vector3(0, 0, 60)});
    AIDriver* ai = Ai(*car, wps);
    ai->targetSpeed = 60.0f;
    float cruising = 0.0f;
    float atCorner = 1e9f;
    RunWatching(12.0, [&] {
        const float d = FlatDistance(car->transform().position(), wps[0]->position());
        // Takes the top speed while the car is still more than 25 from the corner and heading for
        // it, so slowing for the turn does not lower the figure.
        if (d > 25.0f && ai->currentWaypoint == 0) cruising = std::max(cruising, car->speed);
        // Takes the lowest speed inside the waypoint's radius. It keeps its huge starting value if
        // the car does not get there, which the second ASSERT below catches.
        if (d < ai->waypointRadius) atCorner = std::min(atCorner, car->speed);
    });
    ASSERT_GT(cruising, 40.0f);
    ASSERT_LT(atCorner, 1e8f) << "never came by the corner";
    if (GetParam().slows) {
        // With a cruising speed of 50, a turn must bring the car below 35 but not under 10, while
        // the straight must keep it above 45.
        EXPECT_LT(atCorner, 0.7f * cruising);
        EXPECT_GT(atCorner, 10.0f) << "it does not stop for a turn";
    } else {
        EXPECT_GT(atCorner, 0.9f * cruising);
    }
    EXPECT_GE(ai->currentWaypoint, 1);
}

// For a car arriving along +z the turns are 0, 90 and about 153 degrees; the hairpin's next leg
// runs along (-20, 0, -40). The lambda puts the case name into the test name, so names must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Corners, CornerTest,
                         ::testing::Values(CornerCase{"Straight", {0, 0, 120}, false},
                                           CornerCase{"RightAngle", {60, 0, 60}, true},
                                           CornerCase{"Hairpin", {-20, 0, 20}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AIDriverTest, ALoopingCourseGoesRoundAgain) {
    CarController* car = Car("car", {.scripted = false});
    const auto wps = Course({{0, 0, 30}, {30, 0, 30}, {30, 0, 0}, {0, 0, 0}});
    AIDriver* ai = Ai(*car, wps);
    ai->loop = true;
    const Run run = Watch(*car, *ai, wps, 30.0);
    // Must be an ASSERT: the next check reads six entries and would run past the end of a shorter
    // vector.
    ASSERT_GE(run.taken.size(), 6u);
    EXPECT_EQ((std::vector<int>(run.taken.begin(), run.taken.begin() + 6)),
              (std::vector<int>{0, 1, 2, 3, 0, 1}));
    EXPECT_FALSE(ai->finished);
    EXPECT_GT(car->speed, 10.0f);
}

// ---- handing over ------------------------------------------------------------------------------

TEST_F(AIDriverTest, DisablingTheDriverReleasesTheControlsAndEnablingItCarriesOn) {
    CarController* car = Car("car", {.scripted = false});
    const auto wps = Course({{0, 0, 80}, {0, 0, 160}});
    AIDriver* ai = Ai(*car, wps);
    Seconds(4.0);
    ASSERT_GT(car->speed, 30.0f);

    ai->SetEnabled(false);
    // Gives the release two frames to reach the car's inputs before they are read.
    rt->RunFrames(2);
    EXPECT_FLOAT_EQ(car->throttleInput, 0.0f);
    EXPECT_FLOAT_EQ(car->brakeInput, 0.0f);
    EXPECT_GT(RunUntil([&] { return car->speed < 0.1f; }, 15.0), 0.0) << "it rolls to rest";
    // Read once the car has rolled to rest. Watch notes the index before it runs any time, so the
    // comparison below shows that enabling the driver does not send it back to the start.
    const int waypoint = ai->currentWaypoint;

    ai->SetEnabled(true);
    const Run run = Watch(*car, *ai, wps, 20.0);
    EXPECT_EQ(run.taken.front(), waypoint);
    EXPECT_TRUE(ai->finished);
    EXPECT_LE(FlatDistance(car->transform().position(), wps[1]->position()), ai->waypointRadius);
}

TEST_F(AIDriverTest, TheDriverOutranksThePlayersKeys) {
    CarController* car = Car("car", {.keyboard = true, .scripted = false});
    const auto wps = Course({{0, 0, 50}});
    AIDriver* ai = Ai(*car, wps);
    // The override stays set for the whole test. Driving forward shows the driver wins; reversing
    // after it is disabled shows the same input getting through.
    Input::SetAxisOverride("Vertical", -1.0f);
    Seconds(3.0);
    EXPECT_GT(car->ForwardSpeed(), 5.0f) << "the AI drives forward against the held brake key";
    ai->SetEnabled(false);
    Seconds(4.0);
    EXPECT_TRUE(car->reversing) << "the keys have the car again";
}

TEST_F(AIDriverTest, ResetPathDrivesTheCourseAgain) {
    CarController* car = Car("car", {.scripted = false});
    // The course goes out and comes back, so the second run starts near the origin with the first
    // waypoint well ahead again.
    const auto wps = Course({{0, 0, 25}, {0, 0, 0}});
    AIDriver* ai = Ai(*car, wps);
    ASSERT_GT(Watch(*car, *ai, wps, 20.0).finishedAfter, 0.0);
    // The method is called by name, so a rename shows up here as a failed call and not as a build
    // error.
    ASSERT_TRUE(CallMethod(*ai, "ResetPath").ok);
    EXPECT_FALSE(ai->finished);
    EXPECT_EQ(ai->currentWaypoint, 0);
    const Run again = Watch(*car, *ai, wps, 20.0);
    EXPECT_EQ(again.taken, (std::vector<int>{0, 1}));
    EXPECT_GT(again.finishedAfter, 0.0);
}

// ---- bad courses -------------------------------------------------------------------------------

TEST_F(AIDriverTest, WithoutWaypointsItSaysSoOnceAndHoldsTheCar) {
    // Created before the driver runs, so that the warning from its first frames is caught.
    LogCapture log;
    CarController* car = Car("car", {.scripted = false});
    Ai(*car, {});
    // Lets the car settle before its position is noted, so that settling is not taken for driving.
    Seconds(0.5);
    const Vector3 from = car->transform().position();
    Seconds(2.0);
    // The count covers 2.5 seconds of running, so a warning repeated each frame would fail.
    EXPECT_EQ(log.Count("AIDriver on car has no waypoints; it holds the car"), 1);
    EXPECT_FLOAT_EQ(car->brakeInput, 1.0f);
    EXPECT_LT(glm::length(car->transform().position() - from), 0.05f);
}

TEST_F(AIDriverTest, ADestroyedWaypointDropsOutOfTheCourse) {
    CarController* car = Car("car", {.scripted = false});
    auto wps = Course({{0, 0, 30}, {-60, 0, 30}, {0, 0, 60}});
    AIDriver* ai = Ai(*car, wps);
    Seconds(1.0);
    // After this wps[1] must not be used again. The step lets the removal take effect before the
    // count is read, and the last check uses the plain coordinates of the third point.
    Destroy(&wps[1]->gameObject());
    rt->Step();
    EXPECT_EQ(ai->waypointCount(), 2);
    Seconds(20.0);
    EXPECT_TRUE(ai->finished);
    EXPECT_LE(FlatDistance(car->transform().position(), Vector3(0, 0, 60)), ai->waypointRadius);
}

TEST_F(AIDriverTest, UnusableSettingsAreReportedAndReplaced) {
    LogCapture log;
    CarController* car = Car("car", {.scripted = false});
    const auto wps = Course({{0, 0, 40}});
    AIDriver* ai = Ai(*car, wps);
    // A distance is not below zero, so with a radius of -2 no waypoint could be reached. Finishing
    // the course shows that the replacement is in use, not merely logged.
    ai->waypointRadius = -2.0f;
    ai->targetSpeed = std::nanf("");
    Seconds(15.0);
    EXPECT_EQ(log.Count("AIDriver on car: waypointRadius -2 is not usable (at least 0.1); 4 is used"), 1);
    EXPECT_EQ(log.Count("AIDriver on car: targetSpeed nan is not usable"), 1);
    EXPECT_TRUE(ai->finished);
}

TEST_F(AIDriverTest, PressedAgainstAWallItBacksOffAndTriesAgain) {
    // A wall straight ahead, the waypoint beyond it and off to the side.
    GameObject* wall = GameObject::Create("wall");
    wall->transform().SetLocalPosition(Vector3(0.0f, 1.0f, 8.0f));
    // The box is centred on z 8 and 1 deep, so its near face is at z 7.5; it spans x -3 to 3.
    wall->AddComponent<BoxCollider>()->SetSize(Vector3(6.0f, 2.0f, 1.0f));
    CarController* car = Car("car", {.scripted = false});
    const auto wps = Course({{10, 0, 20}});
    AIDriver* ai = Ai(*car, wps);
    ai->recoverAfter = 1.0f;
    bool backedOff = false;
    // Latches the first sample of backward motion, since the car is driving forward again by the
    // end. ForwardSpeed is used because it carries a sign.
    RunWatching(25.0, [&] { backedOff = backedOff || car->ForwardSpeed() < -1.0f; });
    EXPECT_TRUE(backedOff);
    EXPECT_TRUE(ai->finished);
}

// ---- pursuing a target -------------------------------------------------------------------------

// A target that moves across the car's path, set aside from its course: the car runs it down at
// speed, backs off once it is pressed against it and rams again.
TEST_F(AIDriverTest, APursuedTargetIsRammedAgainAndAgainWhileItMoves) {
    CarController* car = Car("car", {.scripted = false});
    const auto wps = Course({{0, 0, -40}});  // the other way: the target outranks the course
    AIDriver* ai = Ai(*car, wps);
    GameObject* target = GameObject::Create("target");
    target->transform().SetLocalPosition(Vector3(-20.0f, 1.0f, 40.0f));
    target->AddComponent<BoxCollider>()->SetSize(Vector3(2.0f, 1.5f, 4.0f));
    auto* body = target->AddComponent<Rigidbody>();
    // A kinematic body is not pushed by the impact, so the target keeps to the path given by
    // MovePosition below.
    body->isKinematic = true;
    ai->pursuitTarget = &target->transform();
    int contacts = 0;
    bool near = false, reversed = false;
    float dir = 1.0f;
    float fastest = 0.0f;
    RunWatching(30.0, [&] {
        // The target crosses at 4 m/s and turns back at x = +-20.
        Vector3 p = target->transform().position();
        // The direction changes only beyond an end and holds in between, so one step past 20 turns
        // the target round without jitter. A crossing is 40 m at 4 m/s, so 10 seconds, and the run
        // has time for about three.
        if (p.x > 20.0f) dir = -1.0f;
        if (p.x < -20.0f) dir = 1.0f;
        p.x += dir * 4.0f * Time::fixedDeltaTime();
        body->MovePosition(p);
        const float d = FlatDistance(car->transform().position(), p);
        // Counts entries into contact range, not samples within it: far, near, near, far, near
        // makes two. It has to come before near is updated, or no entry would be seen.
        if (d < ai->pursuitContactM && !near) ++contacts;
        near = d < ai->pursuitContactM;
        fastest = std::max(fastest, car->speed);
        reversed = reversed || car->ForwardSpeed() < -1.0f;
    });
    EXPECT_GE(contacts, 2) << "it rams, backs off and rams again";
    EXPECT_TRUE(reversed);
    EXPECT_GT(fastest, 30.0f);
    EXPECT_FALSE(ai->finished) << "the course was left aside";
}

TEST_F(AIDriverTest, WithoutATargetItKeepsToItsCourse) {
    CarController* car = Car("car", {.scripted = false});
    const auto wps = Course({{0, 0, 20}});
    AIDriver* ai = Ai(*car, wps);
    GameObject* target = GameObject::Create("target");
    // The waypoint lies on x 0 and the target far to the left, so a negative x after three seconds
    // shows which of the two the car made for.
    target->transform().SetLocalPosition(Vector3(-30.0f, 0.0f, 0.0f));
    ai->pursuitTarget = &target->transform();
    RunWatching(3.0, [] {});
    EXPECT_LT(car->transform().position().x, -1.0f) << "it made for the target first";
    // The driver's pursuitTarget is not cleared by the test; the driver has to notice for itself
    // that the object is gone.
    Destroy(target);
    RunWatching(20.0, [] {});
    EXPECT_TRUE(ai->finished) << "a destroyed target hands the car back to its course";
    EXPECT_LT(FlatDistance(car->transform().position(), wps[0]->position()), ai->waypointRadius + 1.0f);
}

}  // namespace
