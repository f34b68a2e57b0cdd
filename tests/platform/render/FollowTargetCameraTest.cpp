/*
 * Runs the follow camera for whole frames and checks where it stands and looks relative to its
 * target. The first frame puts the camera in its place at once; later moves and turns of the
 * target are followed gradually, so those tests run many frames before they check the final
 * position.
 */
#include "RenderTestSupport.h"
#include "platform/render/FollowTargetCamera.h"

using namespace engine;
using rendertest::RenderTest;

namespace {

class FollowTargetCameraTest : public RenderTest {
protected:
    // The base fixture is constructed first, so cameraObject already exists when the component is
    // added to it.
    FollowTargetCameraTest() {
        car = GameObject::Create("Car");
        follow = cameraObject->AddComponent<FollowTargetCamera>();
        follow->target = &car->transform();
    }
    GameObject* car = nullptr;
    FollowTargetCamera* follow = nullptr;
};

TEST_F(FollowTargetCameraTest, ItStartsBehindAndAboveLookingAtTheTarget) {
    car->transform().SetLocalPosition({10, 0, 5});
    car->transform().SetLocalEulerAngles({0, 90, 0});  // facing +x
    rt->RunFrames(1);
    const Vector3 eye = cameraObject->transform().position();
    // Facing +x, the car has its rear towards smaller x, so the eye stands at 10 - distance and
    // keeps the car's z of 5.
    EXPECT_NEAR(eye.x, 10.0f - follow->distance, 1e-4f);
    EXPECT_NEAR(eye.y, follow->height, 1e-4f);
    EXPECT_NEAR(eye.z, 5.0f, 1e-4f);
    const Vector3 toFocus = glm::normalize(Vector3(10, follow->lookAtHeight, 5) - eye);
    // A dot product above 0.9999 allows less than one degree between the view and the direction to
    // the focus point.
    EXPECT_GT(glm::dot(cameraObject->transform().forward(), toFocus), 0.9999f);
}

TEST_F(FollowTargetCameraTest, ItCatchesUpSmoothlyWithoutJumpingOrOvershooting) {
    rt->RunFrames(1);
    car->transform().SetLocalPosition({0, 0, 20});
    rt->RunFrames(1);
    const float afterOne = cameraObject->transform().position().z;
    EXPECT_GT(afterOne, -follow->distance);
    // The goal moves from -distance to 20 - distance, a gap of 20. Stopping more than 5 short of
    // it means that one frame closed less than 15 of those 20.
    EXPECT_LT(afterOne, 20.0f - follow->distance - 5.0f);  // a frame closes only part of the gap
    float previous = afterOne;
    for (int i = 0; i < 180; ++i) {
        rt->RunFrames(1);
        const float z = cameraObject->transform().position().z;
        // Each frame may neither fall back nor pass the goal; the small tolerances leave room for
        // float rounding.
        EXPECT_GE(z, previous - 1e-4f);
        EXPECT_LE(z, 20.0f - follow->distance + 1e-3f);
        previous = z;
    }
    EXPECT_NEAR(previous, 20.0f - follow->distance, 1e-2f);
}

TEST_F(FollowTargetCameraTest, ATurnSwingsTheViewRoundTheShortWayAndAMissingTargetStopsIt) {
    car->transform().SetLocalEulerAngles({0, 170, 0});
    rt->RunFrames(1);
    car->transform().SetLocalEulerAngles({0, -170, 0});  // 20° further on, across the ±180 seam
    for (int i = 0; i < 240; ++i) {
        rt->RunFrames(1);
        EXPECT_GT(cameraObject->transform().position().z, 6.0f);  // never round through the front
    }
    // Copied by value while the car still exists, because the car cannot be asked for its position
    // after DestroyImmediate.
    const Vector3 eye = cameraObject->transform().position();
    const Vector3 behind = -car->transform().forward() * follow->distance;
    EXPECT_NEAR(eye.x, behind.x, 1e-2f);
    EXPECT_NEAR(eye.z, behind.z, 1e-2f);
    DestroyImmediate(car);
    rt->RunFrames(2);
    EXPECT_NEAR(cameraObject->transform().position().x, eye.x, 1e-3f);
}

}  // namespace
