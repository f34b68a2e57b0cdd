/*
 * Pins down the order in which the engine calls component callbacks, and when it holds them back.
 * Probes write their callbacks to the shared journal; a test changes activity or steps the
 * Runtime, then compares what Take returns with the exact list expected. SetUp empties the journal
 * because it outlives each test. Several expected lists depend on the number of frames run, since
 * a FixedUpdate appears only once enough scaled time has gathered.
 */
#include <gtest/gtest.h>

#include "CoreTestTypes.h"
#include "platform/core/Prefab.h"

using namespace engine;
using coretest::Journal;
using coretest::Probe;

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { Journal().clear(); }
    // Hands over the journal and leaves it empty, so each comparison covers only the events since
    // the last one.
    std::vector<std::string> Take() { return std::exchange(Journal(), {}); }
    Runtime rt;
};

TEST_F(LifecycleTest, OneFrameRunsThePhasesInOrder) {
    GameObject::Create("a")->AddComponent<Probe>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    rt.Step();
    // 1/60 s of scaled time holds no whole 0.02 s fixed step yet.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate"}));
    // Two frames make 0.033 s, which holds one 0.02 s step; Start does not come again.
    rt.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    auto* p = GameObject::Create("a")->AddComponent<Probe>();
    p->quiet = true;
    int fixed = 0;
    struct Counter : EngineSystem {
        int* n;
        void FixedStep(float) override { ++*n; }
    } counter;
    counter.n = &fixed;
    rt.AddSystem(&counter);
    rt.RunFrames(60);  // one second: fifty 0.02 s steps
    EXPECT_EQ(fixed, 50);
    // Half speed turns 60 frames into 0.5 s of scaled time, 25 more steps.
    Time::SetTimeScale(0.5f);
    rt.RunFrames(60);
    EXPECT_EQ(fixed, 75);
    Time::SetTimeScale(0.0f);
    rt.RunFrames(60);
    EXPECT_EQ(fixed, 75);
    // counter is a local and dies before the fixture's rt, which must not keep a pointer to it.
    rt.RemoveSystem(&counter);
}

TEST_F(LifecycleTest, AwakeWaitsForFirstActivationAndEnableFollowsActivity) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    parent->SetActive(false);
    child->AddComponent<Probe>();
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());

    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"child:Awake", "child:OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"child:OnDisable"}));
    rt.Step();
    EXPECT_TRUE(Take().empty()) << "an inactive component gets no Start or Update";
    // This second frame brings the scaled time to 0.033 s, hence the FixedUpdate below; Start,
    // held back while inactive, comes before it.
    parent->SetActive(true);
    rt.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"child:OnEnable", "child:Start", "child:FixedUpdate",
                                                "child:Update", "child:LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwakeButNotEnabled) {
    GameObject* go = GameObject::Create("a");
    // On an active object AddComponent would run Awake and OnEnable at once, before
    // SetEnabled(false) could have a say.
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    p->SetEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Awake"}));
    rt.Step();
    EXPECT_TRUE(Take().empty());
    p->SetEnabled(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:OnEnable"}));
    EXPECT_TRUE(p->isActiveAndEnabled());
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Probe {
        void Update() override {
            if (!spawned) GameObject::Create("late")->AddComponent<Probe>();
            spawned = true;
        }
        bool spawned = false;
    };
    auto* s = GameObject::Create("s")->AddComponent<Spawner>();
    s->quiet = true;
    // Drops the spawner's own Awake and OnEnable, written before quiet was set.
    Take();
    rt.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"late:Awake", "late:OnEnable"}));
    rt.Step();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"late:Start", "late:FixedUpdate", "late:Update", "late:LateUpdate"}));
}

TEST_F(LifecycleTest, TemplatesWakeOnceTheWholeTreeIsBuilt) {
    Prefab prefab("Pair", [] {
        GameObject* root = GameObject::Create("root");
        auto* p = root->AddComponent<Probe>();
        // Set before anything wakes, so an Awake could already read it.
        p->label = "configured";
        GameObject::Create("leaf", &root->transform())->AddComponent<Probe>();
        // Nothing may wake while the template is still being filled in.
        EXPECT_TRUE(Journal().empty());
        return root;
    });
    GameObject* holder = GameObject::Create("holder");
    GameObject* root = Instantiate(prefab, &holder->transform());
    ASSERT_NE(root, nullptr);
    // Parent first, and each object gets both calls before the next one wakes.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"root:Awake", "root:OnEnable", "leaf:Awake", "leaf:OnEnable"}));
    EXPECT_EQ(root->transform().parent(), &holder->transform());
    EXPECT_EQ(root->GetComponent<Probe>()->label, "configured");
    GameObject* again = Instantiate(prefab);
    EXPECT_NE(again, root) << "each instantiation builds a fresh tree";
}

TEST_F(LifecycleTest, ExceptionsInCallbacksAreLoggedNotFatal) {
    struct Thrower : Probe {
        void Update() override { throw std::runtime_error("boom"); }
    };
    auto* t = GameObject::Create("t")->AddComponent<Thrower>();
    t->quiet = true;
    struct Dereferencer : Probe {
        Ref<GameObject> missing;
        void LateUpdate() override { missing->SetActive(true); }
    };
    GameObject::Create("d")->AddComponent<Dereferencer>()->quiet = true;
    LogCapture log;
    rt.RunFrames(2);
    // Two components throw once a frame for two frames: neither is switched off after its first
    // exception.
    EXPECT_EQ(log.Count("Exception in"), 4);
    EXPECT_TRUE(log.Contains("boom"));
}

}  // namespace
