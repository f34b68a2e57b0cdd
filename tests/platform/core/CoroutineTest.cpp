/*
 * Checks when a coroutine starts, resumes and is stopped. The small coroutines here append a word
 * to a log at each stage; the tests advance the Runtime frame by frame and compare the log or the
 * Probe's counter. The fixture's probe owns the coroutines, so disabling, deactivating or
 * destroying it shows how their life is tied to its own.
 */
#include <gtest/gtest.h>

#include "CoreTestTypes.h"
#include "platform/core/Time.h"

using namespace engine;
using coretest::Probe;

namespace {

class CoroutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        probe = GameObject::Create("p")->AddComponent<Probe>();
        probe->quiet = true;
    }
    Runtime rt;
    Probe* probe = nullptr;
};

// log is held by reference across the waits, so the caller's vector has to outlive the coroutine.
Coroutine Steps(std::vector<std::string>& log) {
    log.push_back("begin");
    co_await NextFrame{};
    log.push_back("next frame");
    co_await WaitForSeconds{0.5};
    log.push_back("half second");
    co_await WaitForEndOfFrame{};
    log.push_back("end of frame");
}

TEST_F(CoroutineTest, WaitsResumeAtTheirMoments) {
    std::vector<std::string> log;
    probe->StartCoroutine(Steps(log));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"})) << "runs to its first wait at once";
    rt.Step();
    EXPECT_EQ(log.back(), "next frame");
    // At 1/60 s a frame the 0.5 s wait takes 30 frames: 29 are not enough, the next Step is.
    rt.RunFrames(29);
    EXPECT_EQ(log.back(), "next frame");
    rt.Step();
    EXPECT_EQ(log.size(), 4u) << "the half second passed and the end-of-frame wait came in the same frame";
    EXPECT_EQ(rt.RunningCoroutineCount(), 0u);
}

TEST_F(CoroutineTest, TimedWaitsFollowTheTimeScale) {
    std::vector<std::string> log;
    Time::SetTimeScale(0.01f);
    probe->StartCoroutine(Steps(log));
    // At scale 0.01 the wait lasts 50 unscaled seconds, but it begins only after the first frame,
    // so 50 s falls just short.
    rt.RunFor(50.0);
    EXPECT_EQ(log.back(), "next frame");
    rt.RunFor(51.0);
    EXPECT_EQ(log.back(), "end of frame");
}

TEST_F(CoroutineTest, StopByNameAndStoppedWithTheOwner) {
    probe->StartCoroutine("Count");
    // Count raises counter to 1 on starting, then once in each of three frames: 4.
    rt.RunFrames(3);
    EXPECT_EQ(probe->counter, 4);
    probe->StopCoroutine("Count");
    rt.RunFrames(3);
    EXPECT_EQ(probe->counter, 4);

    // The restart makes it 5 and the next frame 6.
    probe->StartCoroutine("Count");
    probe->SetEnabled(false);  // disabling the component alone does not stop it
    rt.Step();
    EXPECT_EQ(probe->counter, 6);
    probe->gameObject().SetActive(false);
    rt.RunFrames(3);
    EXPECT_EQ(probe->counter, 6);
    EXPECT_EQ(rt.RunningCoroutineCount(), 0u);

    probe->gameObject().SetActive(true);
    probe->StartCoroutine("Count");
    Destroy(&probe->gameObject());
    rt.RunFrames(3);
    EXPECT_EQ(rt.RunningCoroutineCount(), 0u);
}

TEST_F(CoroutineTest, StartingOnAnInactiveObjectOrAnUnknownNameIsAnError) {
    LogCapture log;
    EXPECT_EQ(probe->StartCoroutine("NoSuch"), 0u);
    EXPECT_EQ(probe->StartCoroutine("Tick"), 0u) << "not a coroutine";
    probe->gameObject().SetActive(false);
    EXPECT_EQ(probe->StartCoroutine("Count"), 0u);
    EXPECT_EQ(log.CountErrors(), 3);
}

Coroutine StopsItself(Probe& p, std::vector<std::string>& log) {
    log.push_back("before");
    // Stopping does not cut off the running body; it goes on to the co_await and is not resumed
    // from there.
    p.StopAllCoroutines();
    co_await NextFrame{};
    log.push_back("after");
}

TEST_F(CoroutineTest, ACoroutineMayStopItself) {
    std::vector<std::string> log;
    probe->StartCoroutine(StopsItself(*probe, log));
    rt.RunFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"before"}));
    EXPECT_EQ(rt.RunningCoroutineCount(), 0u);
}

Coroutine AwaitLoad(std::vector<std::string>& log) {
    auto op = SceneManager::LoadSceneAsync("CoroutineTestTarget");
    co_await op;
    log.push_back("loaded");
}

TEST_F(CoroutineTest, AwaitingAnAsyncLoadOfAScene) {
    SceneManager::Register("CoroutineTestTarget", [] { GameObject::Create("target"); });
    std::vector<std::string> log;
    // Without this the scene change would destroy the owner, and the coroutine with it, before
    // "loaded" is logged.
    DontDestroyOnLoad(&probe->gameObject());
    probe->StartCoroutine(AwaitLoad(log));
    rt.RunFrames(8);
    EXPECT_TRUE(log.empty());
    rt.RunFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"loaded"}));
    EXPECT_NE(GameObject::Find("target"), nullptr);
}

}  // namespace
