#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/services/Log.h"

namespace adsdktest {

// What the SDKs told the game, in order, each with the frame it arrived in and whether it
// arrived while a frame was running.
struct Note {
    std::string text;
    long long frame;
    bool inFrame;
};

class Journal {
public:
    void Add(std::string text);
    const std::vector<Note>& notes() const { return notes_; }
    std::vector<std::string> Texts() const;
    int Count(const std::string& text) const;
    void Clear() { notes_.clear(); }

    static bool stepping;  // set while the fixture runs a frame

private:
    std::vector<Note> notes_;
};

// The object AppLovin's event messages go to: records each into the fixture's journal.
class AppLovinReceiver : public engine::Component {
    ENGINE_COMPONENT(AppLovinReceiver, engine::Component)
public:
    static Journal* journal;
    std::string prefix;
    void onAppLovinEventReceived(const std::string& event) { journal->Add(prefix + event); }
};

// A fresh data folder, runtime and class-wide state per test; the log captured; every
// notification checked to have come inside a frame.
class AdSdkTest : public ::testing::Test {
protected:
    AdSdkTest();
    ~AdSdkTest() override;
    void TearDown() override;

    void Frames(int n);
    // Runs frames until `done` holds (at most `limit`); the number run, or -1.
    template <class F>
    int FramesUntil(F&& done, int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (done()) return i;
        }
        return -1;
    }
    // Active objects only, like a player would see them.
    static engine::GameObject* Find(const std::string& name) { return engine::GameObject::Find(name); }
    // The text of the overlay's caption, or "" when there is no such overlay.
    static std::string CaptionOf(const std::string& overlayName);
    void WriteSandboxFile(const std::string& text) const;
    // Between the cases of a table: class-wide state, sandbox, objects, time scale and journal
    // as a new test would have them.
    void StartOver();
    // A full-screen button "Play" on a canvas "Menu", the scene's own UI under any ad.
    engine::GameObject* MakeSceneButton();

    std::filesystem::path dir_;
    engine::Runtime rt;
    engine::LogCapture log;
    Journal journal;
    int playPresses = 0;
};

}  // namespace adsdktest
