/*
 * Checks that names used in scenario scripts and in scenes' event bindings resolve, without
 * calling the methods they name. Script text goes through the parser and then
 * ScenarioRunner::CheckNames; bindings are found by walking the live objects and looking up each
 * listener's method on its target's class. Both paths end in a list of problem strings, which the
 * tests compare with an expected list or require to be empty. The binding walk reads the current
 * Runtime, so a scene must be built before it starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "game/App.h"
#include "game/ScenarioRunner.h"
#include "game/ScenarioScript.h"
#include "level/CollisionAndTriggerHandler.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

// Every class and member name a scenario script or a scene's bound listener uses resolves in the
// type registry, so a renamed method or a typo shows up here rather than mid-run.
namespace gametest {
namespace {

namespace fs = std::filesystem;
using zunk::ScenarioRunner;

// "NAME:LINE: problem" for each name of the script that could never resolve.
std::vector<std::string> ScriptProblems(const std::string& name, const std::string& text) {
    zunk::ScenarioScript script = zunk::ScenarioScript::Parse(std::string_view(text));
    // A script that does not parse gives one entry in the same form as a bad name, and CheckNames
    // is skipped. A syntax error therefore fails the test with its line instead of passing as a
    // script without names.
    if (!script.ok()) return {name + ":" + std::to_string(script.errorLine) + ": " + script.error};
    std::vector<std::string> problems;
    for (const auto& p : ScenarioRunner::CheckNames(script))
        problems.push_back(name + ":" + std::to_string(p.line) + ": " + p.problem);
    return problems;
}

// Climbs from the object to its root, putting each parent's name in front: "Go" under "Panel"
// gives "Panel/Go". A root object gives just its own name.
std::string PathOf(const engine::GameObject& go) {
    std::string path = go.name;
    for (const engine::Transform* t = go.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

// Collects results over many events. The listener count includes those with problems, so a caller
// can tell "all resolved" from "nothing was bound".
struct Walk {
    std::vector<std::string> problems;
    int listeners = 0;
};

// One event's persistent listeners, each checked the way the event calls it: by name on the
// target's own class, with the fixed argument or, for events that pass one, the event's value.
template <class... Args>
void CheckEvent(const engine::Event<Args...>& event, bool passesValue, const std::string& where, Walk& walk) {
    std::vector<std::string>& problems = walk.problems;
    walk.listeners += event.GetPersistentEventCount();
    for (int i = 0; i < event.GetPersistentEventCount(); ++i) {
        const engine::PersistentListener* listener = event.GetPersistentListener(i);
        // Built before the target check, so that a listener without a target is still reported
        // with its index, counted from 0, and its method name.
        const std::string at = where + " listener " + std::to_string(i) + " (" + listener->method + ")";
        const engine::Object* target = listener->target.get();
        if (!target) {
            problems.push_back(at + ": no target");
            continue;
        }
        const std::string& typeName = target->GetType().name;
        ScenarioRunner::Lookup found = ScenarioRunner::LookUpMethod(typeName, listener->method);
        std::string problem = found.problem;
        if (found.ok()) {
            // A fixed argument counts whatever the method takes, so binding one to a method
            // without a parameter is reported. The event's own value counts only if the method
            // wants it: a toggle may call a method without a parameter, but a button calling Add
            // with nothing fixed gives "Gauge.Add needs an argument". The method pointer is read
            // only after the lookup succeeded.
            bool hasArgument = listener->argument.has_value() || (passesValue && found.method->takesArgument);
            problem = ScenarioRunner::ArgumentProblem(typeName, *found.method, hasArgument);
        }
        if (!problem.empty()) problems.push_back(at + ": " + problem);
    }
}

// "SCENE: OBJECT/PATH: Component.event listener N (Method): problem" for every bound listener of
// the live objects that would not resolve.
Walk BindingProblems(const std::string& scene) {
    // One Walk is handed to every CheckEvent call, so problems and counts add up over all objects.
    // A component type with a new bindable event needs its own branch here, or its listeners go
    // unchecked.
    Walk problems;
    engine::Runtime::Current().ForEachObject([&](engine::GameObject& go) {
        const std::string where = scene + ": " + PathOf(go) + ": ";
        for (const auto& c : go.components()) {
            if (auto* b = dynamic_cast<engine::Button*>(c.get()))
                CheckEvent(b->onClick, false, where + "Button.onClick", problems);
            if (auto* t = dynamic_cast<engine::Toggle*>(c.get()))
                CheckEvent(t->onValueChanged, true, where + "Toggle.onValueChanged", problems);
            if (auto* s = dynamic_cast<engine::Slider*>(c.get()))
                CheckEvent(s->onValueChanged, true, where + "Slider.onValueChanged", problems);
            if (auto* d = dynamic_cast<engine::Dropdown*>(c.get()))
                CheckEvent(d->onValueChanged, true, where + "Dropdown.onValueChanged", problems);
            // The scroll event is treated as passing no value, unlike the toggle, slider and
            // dropdown events, so a method that takes an argument needs a fixed one here.
            if (auto* r = dynamic_cast<engine::ScrollRect*>(c.get()))
                CheckEvent(r->onValueChanged, false, where + "ScrollRect.onValueChanged", problems);
            if (auto* h = dynamic_cast<zunk::CollisionAndTriggerHandler*>(c.get())) {
                CheckEvent(h->collisionCallBack, false,
                           where + "CollisionAndTriggerHandler.collisionCallBack", problems);
                CheckEvent(h->triggerCallBack, false, where + "CollisionAndTriggerHandler.triggerCallBack",
                           problems);
            }
        }
    });
    return problems;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

class ScriptNamesTest : public GameTest {};

TEST_F(ScriptNamesTest, EveryShippedScenarioNamesRegisteredClassesAndMembers) {
    // Two steps up from tests/game/ScriptNamesTest.cpp is tests, so the scripts are read from
    // tests/scenarios in the source tree, which must be there when the test runs.
    const fs::path dir = fs::path(__FILE__).parent_path().parent_path() / "scenarios";
    std::vector<fs::path> scripts;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".scn") scripts.push_back(entry.path());
    // Without this an empty folder would pass, since no scripts means no problems.
    ASSERT_FALSE(scripts.empty()) << "no scenario scripts under " << dir;
    // Directory iteration has no set order; sorting keeps the failure report the same from run to
    // run.
    std::sort(scripts.begin(), scripts.end());
    std::vector<std::string> problems;
    for (const fs::path& file : scripts) {
        std::ostringstream text;
        text << std::ifstream(file).rdbuf();
        // Problems from all scripts are gathered before the one check below, so a single run shows
        // every bad name.
        for (auto& p : ScriptProblems(file.filename().string(), text.str())) problems.push_back(std::move(p));
    }
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// The name becomes part of the test's name, so it must be unique and made of characters GoogleTest
// accepts there. The problems are listed in the order of the script's lines.
struct ScriptCase {
    const char* name;
    const char* script;
    std::vector<std::string> problems;
};

class ScriptNameCases : public GameTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ScriptNameCases, ReportsEachNameThatCannotResolveWithItsLine) {
    // Whole lists are compared, so an extra, missing or reordered problem fails as well as a wrong
    // text.
    EXPECT_EQ(ScriptProblems("t.scn", GetParam().script), GetParam().problems);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptNameCases,
    ::testing::Values(
        ScriptCase{"Typos",
                   "wait 1\n"
                   "call Gauge.Bmup\n"
                   "expect field Gauge.cuont 1\n"
                   "expect field Gauge.count 1\n",
                   {"t.scn:2: Gauge has no method Bmup that can be called by name",
                    "t.scn:3: Gauge has no field cuont"}},
        ScriptCase{"UnknownClass",
                   "call Guage.Bump\nexpect field Wrold.level 1\n",
                   {"t.scn:1: no class named Guage", "t.scn:2: no class named Wrold"}},
        ScriptCase{"Arguments",
                   "call Gauge.Bump 3\ncall Gauge.Add\ncall Gauge.Add 3\ncall World.SetLevel 2\n",
                   {"t.scn:1: Gauge.Bump takes no argument", "t.scn:2: Gauge.Add needs an argument"}},
        // A member of objects is reached on the first live one; class-wide ones on the class.
        ScriptCase{
            "ObjectAndClassWideMembers",
            "expect field Gauge.created 0\nexpect field World.weather sunny\ncall World.QuitGame\n"
            "call Component.Bump\nexpect field Component.count 0\ncall GameObject.SetActive false\n"
            "expect field GameObject.tag Player\n",
            {"t.scn:5: Component has no field count",
             "t.scn:6: GameObject.SetActive is not class-wide and GameObject is not a component, so a "
             "script cannot reach one",
             "t.scn:7: GameObject.tag is not class-wide and GameObject is not a component, so a script "
             "cannot reach one"}},
        ScriptCase{"OtherCommandsNameNoMembers", "expect scene Gauge.Bump\nexpect text Gauge.cuont x\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptNamesTest, ReportsABindingThatCannotResolveWithItsObjectPath) {
    // No App runs in this test, so this Runtime holds the objects that BindingProblems walks.
    engine::Runtime rt;
    auto* panel = engine::GameObject::Create("Panel");
    auto* gauge = engine::GameObject::Create("Meter")->AddComponent<Gauge>();
    auto* button = engine::GameObject::Create("Go", &panel->transform())->AddComponent<engine::Button>();
    // Listeners 0 to 3 are a good name, a typo, a missing argument and a fixed argument. Just 1
    // and 2 may be reported.
    button->onClick.AddPersistentListener(gauge, "Bump");
    button->onClick.AddPersistentListener(gauge, "Bmup");
    button->onClick.AddPersistentListener(gauge, "Add");
    button->onClick.AddPersistentListener(gauge, "Add", "2");
    auto* toggle = engine::GameObject::Create("Check", &panel->transform())->AddComponent<engine::Toggle>();
    // Nothing is fixed here, yet no problem is expected, because the toggle's own value can serve
    // as the argument.
    toggle->onValueChanged.AddPersistentListener(gauge, "SetLabel");
    EXPECT_EQ(BindingProblems("test").problems,
              (std::vector<std::string>{
                  "test: Panel/Go: Button.onClick listener 1 (Bmup): Gauge has no method Bmup that can be "
                  "called by name",
                  "test: Panel/Go: Button.onClick listener 2 (Add): Gauge.Add needs an argument"}));
}

TEST_F(ScriptNamesTest, EveryBindingOfEveryShippedSceneResolves) {
    zunk::App app(zunk::App::GameConfig(dir_, 7));
    ASSERT_TRUE(app.Boot()) << app.bootError();
    app.RunFrames(2);
    std::vector<std::string> problems;
    int scenes = 0, listeners = 0;
    for (const std::string& scene : engine::SceneManager::Names()) {
        if (scene.rfind("gametest.", 0) == 0) continue;  // this program's own test scenes
        ++scenes;
        engine::SceneManager::LoadScene(scene);
        app.RunFrames(2);
        // This check does not stop the loop, so one scene that fails to load leaves the others
        // checked.
        EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), scene) << "the scene was not built";
        Walk walk = BindingProblems(scene);
        listeners += walk.listeners;
        for (auto& p : walk.problems) problems.push_back(std::move(p));
    }
    EXPECT_GT(scenes, 0);
    // Guards against a walk that finds no bindings at all, which would otherwise look like
    // success.
    EXPECT_GT(listeners, 0) << "no bound listener was found to check";
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

}  // namespace
}  // namespace gametest
