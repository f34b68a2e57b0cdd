/*
 * Tests finding, destroying, reparenting and rotating objects, and then replacing whole scenes.
 * The first fixture works on objects its tests create directly, largely checking that lookups and
 * Refs agree with what has been destroyed or deactivated. The second registers two scenes by name
 * once for the suite, then loads them in separate tests, each with its own Runtime. Deferred work
 * such as Destroy or LoadScene takes effect only when the Runtime is stepped, so whether a check
 * stands before or after a Step matters.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CoreTestTypes.h"

using namespace engine;
using coretest::Journal;
using coretest::Passive;
using coretest::Probe;

namespace {

class ObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { Journal().clear(); }
    Runtime rt;
};

TEST_F(ObjectsTest, RefReadsNullAfterDeferredAndImmediateDestroy) {
    GameObject* a = GameObject::Create("a");
    Ref<Probe> probe(a->AddComponent<Probe>());
    Ref<GameObject> child(GameObject::Create("child", &a->transform()));
    Ref<Transform> childTransform(&child->transform());

    Destroy(a);
    EXPECT_TRUE(probe) << "a deferred destroy takes effect at the end of the frame";
    rt.Step();
    EXPECT_FALSE(probe);
    EXPECT_FALSE(child) << "children go with their parent";
    EXPECT_FALSE(childTransform);
    // Following an empty Ref throws instead of touching the destroyed component.
    EXPECT_THROW(probe->Tick(), NullReferenceError);
    EXPECT_EQ(Journal().back(), "a:OnDestroy");

    GameObject* b = GameObject::Create("b");
    Ref<GameObject> rb(b);
    DestroyImmediate(b);
    EXPECT_FALSE(rb);
    EXPECT_EQ(GameObject::Find("b"), nullptr);
}

TEST_F(ObjectsTest, DestroyingAComponentLeavesTheObject) {
    GameObject* a = GameObject::Create("a");
    auto* p = a->AddComponent<Probe>();
    // Leaves a call due in 0.1 s when the component is destroyed below; running 0.5 s goes well
    // past that moment.
    p->Invoke("Tick", 0.1f);
    Ref<Probe> ref(p);
    DestroyImmediate(p);
    EXPECT_FALSE(ref);
    EXPECT_EQ(a->GetComponent<Probe>(), nullptr);
    rt.RunFor(0.5);  // the cancelled call never lands on freed memory
    LogCapture log;
    // An object keeps its Transform: the request is logged as an error and has no effect.
    DestroyImmediate(&a->transform());
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_EQ(&a->transform(), a->GetComponent<Transform>());
}

TEST_F(ObjectsTest, LookupsByClassFindDerivedComponentsInOrderUntilTheyAreDestroyed) {
    GameObject* a = GameObject::Create("a");
    auto* probe = a->AddComponent<Probe>();
    auto* passive = a->AddComponent<Passive>();
    auto* second = a->AddComponent<Probe>();
    // Asking for the base class returns everything in the order added, with the Transform first
    // since it comes with the object.
    const std::vector<Component*> all = a->GetComponents<Component>();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], &a->transform());
    EXPECT_EQ(all[1], probe);
    EXPECT_EQ(all[2], passive);
    EXPECT_EQ(all[3], second);
    EXPECT_EQ(a->GetComponents<Probe>(), (std::vector<Probe*>{probe, second}));

    // A destroy at the end of the frame leaves it found until then; an immediate one at once.
    Destroy(probe);
    EXPECT_EQ(a->GetComponent<Probe>(), probe);
    DestroyImmediate(passive);
    EXPECT_EQ(a->GetComponent<Passive>(), nullptr);
    EXPECT_EQ(a->GetComponents<Component>().size(), 3u);
    rt.RunFrames(1);
    EXPECT_EQ(a->GetComponent<Probe>(), second);
    EXPECT_EQ(a->GetComponents<Component>().size(), 2u);
}

TEST_F(ObjectsTest, DestroyLaterWaitsScaledSeconds) {
    Ref<GameObject> a(GameObject::Create("a"));
    Destroy(a.get(), 1.0f);
    // 0.9 s stops short of the 1 s delay and 1.1 s in all passes it, with room for frame rounding
    // on either side.
    rt.RunFor(0.9);
    EXPECT_TRUE(a);
    rt.RunFor(0.2);
    EXPECT_FALSE(a);
}

TEST_F(ObjectsTest, FindByNamePathTagAndTypeSeesActiveObjectsOnly) {
    GameObject* root = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("Panel", &root->transform());
    GameObject* button = GameObject::Create("Button", &panel->transform());
    button->tag = "Player";
    button->AddComponent<Probe>();
    EXPECT_EQ(GameObject::Find("Button"), button);
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Button"), button);
    EXPECT_EQ(GameObject::Find("Panel/Button"), button) << "a path may start below a root";
    EXPECT_EQ(GameObject::Find("/Panel/Button"), nullptr) << "a leading slash pins it to a root";
    // Path steps are direct children, so leaving out Panel finds nothing.
    EXPECT_EQ(GameObject::Find("Canvas/Button"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), button);
    EXPECT_EQ(FindObjectOfType<Probe>(), button->GetComponent<Probe>());
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), button->GetComponent<Probe>());

    // Button's own flag stays on; it is hidden because an ancestor is off. The IncludingInactive
    // lookup and the true argument still reach it.
    panel->SetActive(false);
    EXPECT_EQ(GameObject::Find("Button"), nullptr);
    EXPECT_EQ(GameObject::FindIncludingInactive("Panel/Button"), button);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    EXPECT_NE(FindObjectOfType<Probe>(true), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Probe>(true), nullptr);
}

TEST_F(ObjectsTest, ReparentingKeepsWorldPositionAndFollowsActivity) {
    GameObject* a = GameObject::Create("a");
    a->transform().SetLocalPosition({10, 0, 0});
    a->transform().SetLocalEulerAngles({0, 90, 0});
    GameObject* b = GameObject::Create("b");
    b->transform().SetLocalPosition({1, 2, 3});
    b->AddComponent<Probe>();
    // The parent is moved and turned, so b's local values have to change for its world position to
    // stay at (1, 2, 3).
    b->transform().SetParent(&a->transform());
    Vector3 p = b->transform().position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    a->SetActive(false);
    EXPECT_FALSE(b->activeInHierarchy());
    // b was inactive only through its parent, so as a root it is active again.
    b->transform().SetParent(nullptr);
    EXPECT_TRUE(b->activeInHierarchy());
    LogCapture log;
    a->transform().SetParent(&a->transform());
    EXPECT_EQ(log.CountErrors(), 1);
}

TEST_F(ObjectsTest, RotatingByTurnsGivesTheSameBitsAsEachTurnWorkedOutAnew) {
    // Spinning parts repeat their turns; three in a round and a sign of zero, so nothing kept
    // for one turn is handed to another.
    const Vector3 turns[] = {{0, 0.5f, 0},     {0.25f, 0, 0},   {0, 0.5f, 0}, {0, 0, -0.75f},
                             {0, -0.0f, 0.1f}, {0, 0.0f, 0.1f}, {10, 20, 30}, {0.25f, 0, 0}};
    Transform& spun = GameObject::Create("spun")->transform();
    // Worked out beside the transform from the same start and carried through all 24 turns, so one
    // wrong bit shows at the turn that caused it.
    Quaternion expected = spun.localRotation();
    for (int round = 0; round < 3; ++round)
        for (const Vector3& turn : turns) {
            spun.Rotate(turn);
            expected = glm::normalize(expected * QuaternionFromEuler(turn));
            // Bytes are compared because == takes 0.0 and -0.0 as equal, which would hide a
            // mixed-up sign.
            ASSERT_EQ(std::memcmp(&spun.localRotation(), &expected, sizeof expected), 0)
                << "turn " << turn.x << ", " << turn.y << ", " << turn.z << " in round " << round;
        }
}

class ScenesTest : public ::testing::Test {
protected:
    // Runs once, before the first test's Runtime exists, so the registrations have to outlast each
    // Runtime.
    static void SetUpTestSuite() {
        SceneManager::Register("CoreTestA", [] { GameObject::Create("fromA")->AddComponent<Probe>(); });
        SceneDefinition slow;
        slow.name = "CoreTestSlow";
        // Loading climbs to 0.9 over these five frames, 0.18 a frame.
        slow.prepareFrames = 5;
        slow.build = [] { GameObject::Create("fromSlow"); };
        SceneManager::Register(slow);
    }
    void SetUp() override { Journal().clear(); }
    Runtime rt;
};

TEST_F(ScenesTest, SyncLoadReplacesTheSceneNextFrameAndKeepsSurvivors) {
    GameObject* keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    GameObject::Create("old");
    ASSERT_TRUE(SceneManager::LoadScene("CoreTestA"));
    // LoadScene has only accepted the request; the old scene stands until the next Step.
    EXPECT_NE(GameObject::Find("old"), nullptr);
    rt.Step();
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "CoreTestA");
    EXPECT_EQ(GameObject::Find("old"), nullptr);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_NE(GameObject::Find("fromA"), nullptr);
    EXPECT_EQ(Journal().front(), "fromA:Awake");
}

TEST_F(ScenesTest, UnknownOrEmptyNameIsALoggedFailedLoad) {
    // Gives the failed loads a current scene that they must leave in place.
    SceneManager::LoadScene("CoreTestA");
    rt.Step();
    for (const char* name : {"NoSuchScene", ""}) {
        LogCapture log;
        EXPECT_FALSE(SceneManager::LoadScene(name));
        EXPECT_EQ(SceneManager::LoadSceneAsync(name), nullptr);
        // One error from LoadScene, one from LoadSceneAsync.
        EXPECT_EQ(log.CountErrors(), 2) << name;
        rt.Step();
        EXPECT_EQ(SceneManager::GetActiveSceneName(), "CoreTestA");
        EXPECT_NE(GameObject::Find("fromA"), nullptr);
    }
}

TEST_F(ScenesTest, AsyncProgressMovesOverFramesAndRestsUntilActivationIsAllowed) {
    auto op = SceneManager::LoadSceneAsync("CoreTestSlow");
    ASSERT_NE(op, nullptr);
    // Has to be off before the load gets to 0.9, or the scene would activate on its own.
    op->allowSceneActivation = false;
    std::vector<float> seen;
    // Five frames reach 0.9 and three more stay there; the last 0.1 comes with activation.
    for (int i = 0; i < 8; ++i) {
        rt.Step();
        seen.push_back(op->progress());
    }
    std::vector<float> expected{0.18f, 0.36f, 0.54f, 0.72f, 0.9f, 0.9f, 0.9f, 0.9f};
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-5) << "frame " << i;
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("fromSlow"), nullptr);
    op->allowSceneActivation = true;
    rt.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "CoreTestSlow");
    EXPECT_NE(GameObject::Find("fromSlow"), nullptr);
}

}  // namespace
