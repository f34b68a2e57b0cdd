/*
 * Checks how an Event runs its two kinds of listener: persistent ones, bound to a target and a
 * method name, and runtime ones, which are plain callables. Invoke runs the persistent list first
 * and then the runtime list, working on both as they stood when it began. Targets are looked up as
 * the run proceeds, so destroyed ones are passed over. The fixture's Recorder writes each by-name
 * call down as text, for example "TakeInt(42)", which lets tests compare order and arguments
 * together.
 */
#include "platform/ui/Event.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/core/Ref.h"
#include "platform/services/Math.h"

using namespace engine;
using uitest::Recorder;

namespace {

class EventTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        recorder = GameObject::Create("Receiver")->AddComponent<Recorder>();
    }
    Recorder* recorder = nullptr;
};

TEST_F(EventTest, PersistentListenersRunByNameInOrderBeforeRuntimeOnes) {
    Event<> onClick;
    std::vector<std::string>& calls = recorder->calls;
    // Added first but expected last. It writes into the recorder's own list so both kinds of
    // listener share one order.
    onClick.AddListener([&] { calls.push_back("runtime"); });
    onClick.AddPersistentListener(recorder, "Ping");
    onClick.AddPersistentListener(recorder, "Take", "hello world");
    onClick.AddPersistentListener(recorder, "TakeInt", "42");
    auto* panel = GameObject::Create("Panel");
    // The target may be a GameObject itself, not just a component. The text "false" is converted
    // to the bool that SetActive takes.
    onClick.AddPersistentListener(panel, "SetActive", "false");

    onClick.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"Ping()", "Take(hello world)", "TakeInt(42)", "runtime"}));
    EXPECT_FALSE(panel->activeSelf()) << "a game object's own by-name methods work too";
    ASSERT_EQ(onClick.GetPersistentEventCount(), 4);
    EXPECT_EQ(onClick.GetPersistentMethodName(1), "Take");
    EXPECT_EQ(onClick.GetPersistentListener(1)->argument, std::optional<std::string>("hello world"));
    // Indexes follow the order of adding, so the panel, bound fourth, is at 3.
    EXPECT_EQ(onClick.GetPersistentTarget(3), panel);
    EXPECT_EQ(log.CountErrors(), 0);
}

TEST_F(EventTest, WithoutAFixedArgumentTheEventsOwnArgumentIsPassedAsText) {
    Event<int> onIndex;
    Event<float> onValue;
    Event<bool> onToggle;
    Event<std::string> onText;
    Event<Vector2> onScroll;
    // The event's int is turned into text and parsed again for the method's parameter, so a
    // binding works when the two types agree in text form.
    onIndex.AddPersistentListener(recorder, "TakeInt");
    onIndex.AddPersistentListener(recorder, "TakeInt", "7");  // a fixed argument wins
    onValue.AddPersistentListener(recorder, "TakeFloat");
    onToggle.AddPersistentListener(recorder, "TakeBool");
    onText.AddPersistentListener(recorder, "Take");
    onScroll.AddPersistentListener(recorder, "Take");
    onToggle.AddPersistentListener(recorder, "Ping");  // a method without parameter ignores it

    auto* panel = GameObject::Create("Panel");
    onToggle.AddPersistentListener(panel, "SetActive");

    onIndex.Invoke(3);
    onValue.Invoke(0.25f);
    onToggle.Invoke(false);
    // The text arrives as one argument; its comma does not split it in two.
    onText.Invoke("a, b");
    onScroll.Invoke(Vector2(0.0f, 0.5f));
    EXPECT_EQ(recorder->calls,
              (std::vector<std::string>{"TakeInt(3)", "TakeInt(7)", "TakeFloat(0.25)", "TakeBool(false)",
                                        "Ping()", "Take(a, b)", "Take((0, 0.5))"}));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(log.CountErrors(), 0);
}

TEST_F(EventTest, BadBindingsAreLoggedAndTheRestStillRun) {
    Event<> onClick;
    int runtimeCalls = 0;
    onClick.AddPersistentListener(recorder, "NoSuchMethod");
    onClick.AddPersistentListener(recorder, "TakeInt");          // needs an argument, the event has none
    onClick.AddPersistentListener(recorder, "TakeInt", "many");  // not a number
    onClick.AddPersistentListener(recorder, "Ping");
    // The exception is caught and logged per listener, so the one added after it still runs.
    onClick.AddListener([&] {
        Ref<Recorder> unset;
        unset->Ping();  // throws: an unset reference
    });
    onClick.AddListener([&] { ++runtimeCalls; });

    onClick.Invoke();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Ping()"}));
    EXPECT_EQ(runtimeCalls, 1);
    EXPECT_TRUE(log.Contains("Recorder.NoSuchMethod not found on Receiver"));
    EXPECT_TRUE(log.Contains("Recorder.TakeInt needs an argument"));
    EXPECT_TRUE(log.Contains("Recorder.TakeInt cannot take the argument \"many\""));
    EXPECT_TRUE(log.Contains("Exception in an event listener"));
    // Three bad bindings and one throwing listener give one error each; none of them stops Ping or
    // the counter.
    EXPECT_EQ(log.CountErrors(), 4);
}

TEST_F(EventTest, DestroyedTargetsAreSkipped) {
    Event<> onClick;
    auto* other = GameObject::Create("Other")->AddComponent<Recorder>();
    onClick.AddPersistentListener(recorder, "Ping");
    onClick.AddPersistentListener(other, "Ping");
    auto* panel = GameObject::Create("Panel");
    onClick.AddPersistentListener(panel, "SetActive", "false");

    // This removes the component at once and leaves its Receiver object in place, while the panel
    // below goes through the deferred path. Both must end as a null target.
    DestroyImmediate(recorder);
    Destroy(panel);
    rt.Step();  // the deferred destroy happens at the end of the frame
    onClick.Invoke();
    EXPECT_EQ(other->calls, (std::vector<std::string>{"Ping()"}));
    EXPECT_EQ(onClick.GetPersistentEventCount(), 3) << "the binding stays, it just has no target";
    EXPECT_EQ(onClick.GetPersistentTarget(0), nullptr);
    EXPECT_EQ(onClick.GetPersistentTarget(2), nullptr);
    // A vanished target is skipped silently, unlike a method name that is not found, which is an
    // error.
    EXPECT_EQ(log.CountErrors(), 0);
}

TEST_F(EventTest, ListenersChangingTheListsAffectTheNextInvokeOnly) {
    Event<> onClick;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference: the id is not known
    // until the second listener is added, and is read when the event runs.
    int second = 0;
    onClick.AddPersistentListener(recorder, "Ping");
    int first = onClick.AddListener([&] {
        calls.push_back("first");
        onClick.RemoveListener(second);
        onClick.AddListener([&] { calls.push_back("added"); });
        onClick.RemoveAllPersistentListeners();
    });
    second = onClick.AddListener([&] { calls.push_back("second"); });

    // During this run the first listener removes second, adds another and clears the persistent
    // list, yet second still runs and the new one waits.
    onClick.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"})) << "this run uses the lists as they were";
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Ping()"}));

    calls.clear();
    // The first listener adds one more "added" here too, but that copy would not run until a third
    // Invoke, so it appears once.
    onClick.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
    EXPECT_EQ(recorder->calls.size(), 1u) << "the persistent listener was removed in the first run";
    // The result tells whether the id was still registered, so removing it twice gives true and
    // then false.
    EXPECT_TRUE(onClick.RemoveListener(first));
    EXPECT_FALSE(onClick.RemoveListener(first));
}

TEST_F(EventTest, ATargetDestroyedByAnEarlierListenerIsSkippedAtOnce) {
    Event<> onClick;
    auto* victim = GameObject::Create("Victim")->AddComponent<Recorder>();
    // Unlike a change to the lists, a target's destruction counts within the same run: the second
    // binding is skipped although it was present when Invoke began.
    onClick.AddPersistentListener(recorder, "DestroyNamed", "Victim");
    onClick.AddPersistentListener(victim, "Ping");
    // A Ref tests as empty once its object is destroyed. The runtime listener comes after both
    // bindings and so observes the result.
    Ref<Recorder> seen(victim);
    bool runtimeSawItGone = false;
    onClick.AddListener([&] { runtimeSawItGone = !seen; });

    onClick.Invoke();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"DestroyNamed(Victim)"}));
    EXPECT_EQ(onClick.GetPersistentTarget(1), nullptr);
    EXPECT_TRUE(runtimeSawItGone);
    EXPECT_EQ(log.CountErrors(), 0);
}

TEST_F(EventTest, RemoveAllListenersKeepsThePersistentOnes) {
    Event<> onClick;
    int runtimeCalls = 0;
    onClick.AddPersistentListener(recorder, "Ping");
    onClick.AddListener([&] { ++runtimeCalls; });
    onClick.AddListener([&] { ++runtimeCalls; });
    // Two, not three: the persistent listener is left out of this count.
    EXPECT_EQ(onClick.ListenerCount(), 2);
    onClick.RemoveAllListeners();
    onClick.Invoke();
    EXPECT_EQ(runtimeCalls, 0);
    EXPECT_EQ(recorder->calls.size(), 1u);
    // 0 comes back in place of a listener id.
    EXPECT_EQ(onClick.AddListener(nullptr), 0) << "an empty listener is refused";
    EXPECT_FALSE(onClick.RemovePersistentListener(5));
    EXPECT_TRUE(log.Contains("no persistent listener at index 5"));
}

}  // namespace
