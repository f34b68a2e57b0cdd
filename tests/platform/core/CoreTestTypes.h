/*
 * Supplies the two components that the tests build their scenes from, and the journal both write
 * to. Probe turns its lifecycle calls into journal lines through Note, so a test can compare the
 * exact order of events, while its public fields and methods give reflection and coroutines
 * something to work on. The journal is shared by the tests, so one that compares it has to clear
 * it first.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/services/Log.h"

namespace coretest {

// Every lifecycle call and by-name method lands in one journal, as "name:Event".
inline std::vector<std::string>& Journal() {
    // An inline function's static is one object across all source files that include this header.
    static std::vector<std::string> journal;
    return journal;
}

class Probe : public engine::Component {
    ENGINE_COMPONENT(Probe, engine::Component)
public:
    int counter = 0;
    float speed = 1.5f;
    std::string label = "probe";
    bool flag = false;
    engine::Ref<engine::GameObject> target;
    std::vector<int> numbers;
    static int created;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Tick() {
        ++counter;
        Note("Tick");
    }
    void Add(int amount) { counter += amount; }
    void SetLabel(const std::string& text) { label = text; }
    int Twice(int value) { return value * 2; }
    static void Shout() { Journal().push_back("Shout"); }
    engine::Coroutine Count();

    // Silences Note alone: Tick still raises counter, and Shout still writes.
    bool quiet = false;
    void Note(const char* what) {
        if (!quiet) Journal().push_back(name() + ":" + what);
    }
};

// Overrides no per-frame phase: the engine must never walk it.
class Passive : public engine::Component {
    ENGINE_COMPONENT(Passive, engine::Component)
public:
    void Tick() { Journal().push_back("Passive:Tick"); }
};

}  // namespace coretest
