/*
 * Carries out a parsed scenario script line by line against the app and counts the checks that
 * pass and fail. Run boots the app if needed, then sends a line either to Check, whose failed
 * verdict is counted and lets the run go on, or to Execute, whose non-empty result is a reason
 * that stops it. Calls and field checks resolve their names through the same registry lookups that
 * CheckNames uses without a running game. The captured log is state shared between lines: a log
 * check that matches consumes the lines up to its match, so the order of such checks matters.
 */
#include "game/ScenarioRunner.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <vector>

#include "frame/ZUNKApplication.h"
#include "game/App.h"
#include "game/SessionRecorder.h"
#include "game/scenes/AutopilotEngage.h"
#include "platform/adsdk/AdSandbox.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Ascii.h"
#include "platform/services/Clock.h"
#include "platform/services/Input.h"
#include "platform/services/Math.h"
#include "platform/services/Random.h"
#include "platform/services/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace zunk {
namespace {

using Kind = ScenarioCommand::Kind;
constexpr double kTolerance = 1e-4;
const char* const kQuit = "the game has quit";

using engine::ascii::TrimBlanks;

// Reads the whole text as one integer or gives nothing. from_chars accepts a minus but no plus, so
// a leading plus is dropped first. The end pointer must reach the end of the text: "12" and "+12"
// give 12, while "12.0", "12 m" and a value too large for long long give nothing.
std::optional<long long> AsInteger(std::string_view text) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// Follows the rules of AsInteger, with fractions and exponents allowed. NaN is refused because it
// equals nothing, not even itself; as it is no number here, ValuesMatch goes on to compare it as
// text, where "nan" matches "nan".
std::optional<double> AsNumber(std::string_view text) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || std::isnan(value))
        return std::nullopt;
    return value;
}

// The equality test is needed for infinities: two of the same sign differ by NaN, which would fail
// the tolerance test. The tolerance is absolute, so 0.5 matches 0.50005 but not 0.5002, and large
// values must be just as near.
bool Close(double a, double b) {
    return a == b || std::fabs(a - b) <= kTolerance;
}

// "(1, 2, 3)" or "RGBA(1, 0, 0, 1)": the name before the bracket and the numbers.
struct Tuple {
    std::string name;
    std::vector<double> items;
};

// Splits "RGBA(1, 0, 0, 1)" into the name RGBA and four numbers; "(1, 2, 3)" gets an empty name. A
// single item that is not a number makes the whole text no tuple, and so does "()", whose one item
// is empty.
std::optional<Tuple> AsTuple(std::string_view text) {
    text = TrimBlanks(text);
    auto open = text.find('(');
    // back() is reached only when a bracket was found, so the text cannot be empty there.
    if (open == std::string_view::npos || text.back() != ')') return std::nullopt;
    Tuple tuple{std::string(TrimBlanks(text.substr(0, open))), {}};
    // Leaves out both brackets and the name: for "(1, 2)", with size 6 and open 0, it keeps 4
    // characters, "1, 2".
    std::string_view inside = text.substr(open + 1, text.size() - open - 2);
    while (true) {
        auto comma = inside.find(',');
        // When no comma is left, comma is npos and substr takes the whole rest, which is the last
        // item.
        auto item = AsNumber(inside.substr(0, comma));
        if (!item) return std::nullopt;
        tuple.items.push_back(*item);
        if (comma == std::string_view::npos) break;
        inside.remove_prefix(comma + 1);
    }
    return tuple;
}

bool IsBoolWord(std::string_view text) {
    return engine::ascii::EqualsIgnoreCase(text, "true") || engine::ascii::EqualsIgnoreCase(text, "false");
}

// As it is printed in a failure: quoted when it would not read back as one word.
std::string Shown(std::string_view value) {
    // An empty value must be quoted, or the failure line would show nothing in its place.
    bool plain = !value.empty();
    for (char c : value)
        if (c == ' ' || c == '\t' || c == '"' || static_cast<unsigned char>(c) < 0x20) plain = false;
    if (plain) return engine::ascii::Printable(value);
    std::string quoted = "\"";
    // Escaping works on what Printable returns, so the added backslashes stay as they are: a value
    // of a "b" is shown as "a \"b\"".
    for (char c : engine::ascii::Printable(value)) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// The first component of `type` (or a subclass) on an active object of the loaded scenes that
// satisfies `accept`.
template <class Accept>
engine::Component* FirstLive(const engine::TypeInfo& type, Accept&& accept) {
    engine::Component* found = nullptr;
    engine::Runtime::Current().ForEachObject([&](engine::GameObject& go) {
        // The callback cannot end the walk, so after the first hit the remaining objects are
        // passed over here; without this test a later object would replace the first.
        if (found || !go.activeInHierarchy()) return;
        for (const auto& c : go.components()) {
            // A destroyed component can still be in its object's list, so it is skipped here.
            if (c->IsDestroyed() || !c->GetType().IsA(type) || !accept(*c)) continue;
            found = c.get();
            return;
        }
    });
    return found;
}

// Lets callers tell an inactive object from a missing one, and lets text checks read inactive
// objects.
engine::GameObject* FindAny(std::string_view path) {
    return engine::GameObject::FindIncludingInactive(path);
}

// The lines a recording repeats as written: they change the game other than by the input the
// recorder reads from the frames (keys, axes, the pointer, the screen size).
bool RecordedAsWritten(Kind kind) {
    switch (kind) {
        case Kind::Load:
        case Kind::Call:
        case Kind::Click:
        case Kind::Restart:
        case Kind::ClockSet:
        case Kind::ClockAdvance:
        case Kind::Pref:
        case Kind::Ads:
        case Kind::Autopilot:
        case Kind::Seed:
        case Kind::Quit:
            return true;
        // A new kind of action that changes the game other than by input has to be listed above,
        // or recordings will lack its lines.
        default:
            return false;
    }
}

// While a line is carried out, the pointer events it causes belong to it.
class MutedPointer {
public:
    // A null recorder makes the object do nothing; Run passes null for lines that are not recorded
    // as written.
    explicit MutedPointer(SessionRecorder* recorder) : recorder_(recorder) {
        if (recorder_) recorder_->SetPointerMuted(true);
    }
    // Also runs when the line throws, so the recorder does not stay muted after a failed action.
    ~MutedPointer() {
        if (recorder_) recorder_->SetPointerMuted(false);
    }
    // A copy would unmute the pointer at its own end, while the line was still being carried out.
    MutedPointer(const MutedPointer&) = delete;
    MutedPointer& operator=(const MutedPointer&) = delete;

private:
    SessionRecorder* recorder_;
};

}  // namespace

ScenarioRunner::ScenarioRunner(App& app, std::ostream& out, std::string scriptName)
    : app_(app), out_(out), name_(std::move(scriptName)) {}

// The order of the attempts matters. Integers come first because a double cannot hold them all:
// 9007199254740993 and 9007199254740992 would be equal as doubles but differ here. When only one
// side is an integer, as with 3 and 3.0, the pair goes on to the number comparison and matches.
bool ScenarioRunner::ValuesMatch(std::string_view expected, std::string_view found) {
    auto ei = AsInteger(expected), fi = AsInteger(found);
    if (ei && fi) return *ei == *fi;
    auto en = AsNumber(expected), fn = AsNumber(found);
    if (en && fn) return Close(*en, *fn);
    if (auto et = AsTuple(expected)) {
        auto ft = AsTuple(found);
        // Tuples that differ in name or length fall through to the text comparison, which fails
        // them, since equal texts would have given equal tuples.
        if (ft && ft->name == et->name && ft->items.size() == et->items.size()) {
            for (std::size_t i = 0; i < et->items.size(); ++i)
                if (!Close(et->items[i], ft->items[i])) return false;
            return true;
        }
    }
    // Both sides must be bool words: TRUE matches true, but true does not match 1.
    if (IsBoolWord(expected) && IsBoolWord(found)) return engine::ascii::EqualsIgnoreCase(expected, found);
    return expected == found;
}

ScenarioRunner::Lookup ScenarioRunner::LookUpMethod(std::string_view typeName, std::string_view method,
                                                    const engine::TypeInfo* liveType) {
    Lookup found;
    found.type = engine::TypeRegistry::Find(typeName);
    if (!found.type) {
        found.problem = "no class named " + Shown(typeName);
        return found;
    }
    // found.type stays the class the script named even when the method is looked up on liveType;
    // the component test in CheckNames and the class-wide call in Call rely on that.
    found.method = (liveType ? liveType : found.type)->FindMethod(method);
    if (!found.method)
        found.problem =
            std::string(typeName) + " has no method " + Shown(method) + " that can be called by name";
    return found;
}

ScenarioRunner::Lookup ScenarioRunner::LookUpField(std::string_view typeName, std::string_view field) {
    Lookup found;
    found.type = engine::TypeRegistry::Find(typeName);
    if (!found.type) {
        found.problem = "no class named " + Shown(typeName);
        return found;
    }
    found.field = found.type->FindField(field);
    if (!found.field) found.problem = std::string(typeName) + " has no field " + Shown(field);
    return found;
}

std::string ScenarioRunner::ArgumentProblem(std::string_view typeName, const engine::MethodInfo& method,
                                            bool hasArgument) {
    const std::string full = std::string(typeName) + "." + method.name;
    if (hasArgument && !method.takesArgument) return full + " takes no argument";
    if (!hasArgument && method.takesArgument) return full + " needs an argument";
    return {};
}

std::vector<ScenarioRunner::NameProblem> ScenarioRunner::CheckNames(const ScenarioScript& script) {
    std::vector<NameProblem> problems;
    for (const ScenarioCommand& command : script.commands) {
        const auto& a = command.args;
        std::string problem;
        bool isStatic = false;
        const engine::TypeInfo* type = nullptr;
        if (command.kind == Kind::Call) {
            Lookup found = LookUpMethod(a[0], a[1]);
            // The call lands on the first live object of the class or a subclass, so a
            // subclass's method resolves too.
            if (found.type && !found.method)
                for (const engine::TypeInfo* other : engine::TypeRegistry::All())
                    if (other->IsA(*found.type) && other->FindMethod(a[1])) {
                        // Looking up again with the subclass fills in its method and leaves the
                        // problem empty. The first subclass in registry order that has the method
                        // is the one whose argument rule and static flag are then tested.
                        found = LookUpMethod(a[0], a[1], other);
                        break;
                    }
            problem = found.ok() ? ArgumentProblem(a[0], *found.method, a.size() > 2) : found.problem;
            if (found.ok()) isStatic = found.method->isStatic;
            type = found.type;
        } else if (command.kind == Kind::ExpectField) {
            Lookup found = LookUpField(a[0], a[1]);
            problem = found.problem;
            if (found.ok()) isStatic = found.field->isStatic;
            type = found.type;
        } else {
            continue;
        }
        // type is null only when the lookup has set a problem, so testing problem first guards the
        // dereference. Static members need no object and therefore pass for a class that is not a
        // component.
        if (problem.empty() && !isStatic && !type->IsA(engine::Component::StaticType()))
            problem = a[0] + "." + a[1] + " is not class-wide and " + a[0] +
                      " is not a component, so a script cannot reach one";
        if (!problem.empty()) problems.push_back({command.line, std::move(problem)});
    }
    return problems;
}

int ScenarioRunner::Run(std::istream& script) {
    return Run(ScenarioScript::Parse(script));
}

int ScenarioRunner::Run(const ScenarioScript& script) {
    // A script that did not parse is refused before the app is booted, and no summary line
    // follows.
    if (!script.ok()) {
        out_ << name_ << ":" << script.errorLine << ": error: " << script.error << std::endl;
        return 1;
    }
    bool stopped = false;
    try {
        if (!app_.running()) app_.Boot();
    } catch (const std::exception& e) {
        out_ << name_ << ": error: the game could not start: " << e.what() << std::endl;
        // A failed boot skips the commands, yet the summary is still printed and the status is 1.
        stopped = true;
    }
    // Counted ahead of the loop so that the log can be dropped once the last log check is done.
    // This count starts afresh with each run, whereas passed_ and failed_ add up over the runs of
    // one runner.
    logChecksLeft_ = 0;
    for (const ScenarioCommand& command : script.commands)
        if (command.kind == Kind::ExpectLog) ++logChecksLeft_;
    for (std::size_t i = 0; i < script.commands.size() && !stopped; ++i) {
        const ScenarioCommand& command = script.commands[i];
        // Counted down before the check itself, so the clear at the end of the same turn already
        // sees zero after the last log check. A script without log checks clears the log after
        // each line.
        if (command.kind == Kind::ExpectLog) --logChecksLeft_;
        try {
            if (command.isCheck()) {
                Verdict verdict = Check(command);
                if (verdict.pass) {
                    ++passed_;
                } else {
                    ++failed_;
                    out_ << Where(command) << ": failed: " << command.source << ": expected "
                         << verdict.expected << ", found " << verdict.found << std::endl;
                }
            } else {
                // The line is noted before it is carried out, so it stands in the recording ahead
                // of anything it causes, and it is there even if the action then fails.
                SessionRecorder* noting = recorder_ && RecordedAsWritten(command.kind) ? recorder_ : nullptr;
                if (noting) noting->Note(command.source);
                MutedPointer muted(noting);
                if (std::string problem = Execute(command); !problem.empty()) {
                    out_ << Where(command) << ": error: " << command.source << ": " << problem << std::endl;
                    stopped = true;
                }
            }
        } catch (const std::exception& e) {
            // An exception ends the run as an error, even when a check threw it; it is not counted
            // as a failed check.
            out_ << Where(command) << ": error: " << command.source << ": " << e.what() << std::endl;
            stopped = true;
        }
        // Lines no check is left to read.
        if (logChecksLeft_ == 0) log_.Clear();
    }
    out_ << "scenario: " << passed_ << " passed, " << failed_ << " failed" << std::endl;
    // Without the test of stopped, a script that broke off before its first failing check would
    // count as a success.
    return failed_ == 0 && !stopped ? 0 : 1;
}

std::string ScenarioRunner::Where(const ScenarioCommand& command) const {
    return name_ + ":" + std::to_string(command.line);
}

// ---- actions ---------------------------------------------------------------------------------

std::string ScenarioRunner::Execute(const ScenarioCommand& command) {
    const auto& a = command.args;
    // The actions in this switch are accepted whether or not the game is running, so a script can
    // restart the game after it has quit. Those after the running test below need a live game.
    switch (command.kind) {
        case Kind::Wait:
            app_.RunFor(command.number);
            return {};
        case Kind::Frames:
            app_.RunFrames(command.count);
            return {};
        case Kind::Restart:
            out_ << App::Stamp() << " restart" << std::endl;
            app_.Restart();
            AfterRestart();
            return {};
        case Kind::Seed:
            // As if the game had been started with --seed N, here and after every restart.
            seed_ = command.seed;
            engine::Random::Seed(command.seed);
            return {};
        case Kind::Screen:
            // What a window of that size would tell the game (a window sets its own when it draws).
            engine::Screen::SetSize(command.width, command.height);
            return {};
        case Kind::ClockSet:
            engine::Clock::Set(command.time);
            return {};
        case Kind::ClockAdvance:
            // Turns hours into seconds: 1.5 in the script advances the clock by 5400.
            engine::Clock::Advance(command.number * 3600.0);
            return {};
        case Kind::Pref:
            if (a[0] == "int") {
                int value = 0;
                engine::FieldCodec<int>::FromText(a[2], value);
                engine::PlayerPrefs::SetInt(a[1], value);
            } else if (a[0] == "float") {
                // Text that does not parse as a float is stored as 0.
                engine::PlayerPrefs::SetFloat(a[1], engine::ParseFloat(a[2]).value_or(0.0f));
            } else {
                engine::PlayerPrefs::SetString(a[1], a[2]);
            }
            return {};
        case Kind::Ads: {
            using engine::adsdk::AdSandbox;
            using engine::adsdk::ShowResult;
            bool known = true;
            if (a[1] == "delay") {
                known = AdSandbox::SetLoadDelay(a[0], command.number);
            } else if (a[1] == "video") {
                // Any word other than finished and skipped sets the Failed outcome.
                ShowResult outcome = a[2] == "finished"  ? ShowResult::Finished
                                     : a[2] == "skipped" ? ShowResult::Skipped
                                                         : ShowResult::Failed;
                known = AdSandbox::SetVideoOutcome(a[0], outcome);
            } else {
                known = AdSandbox::SetFill(a[0], command.flag);
            }
            if (!known) return "unknown ad network " + Shown(a[0]);
            return {};
        }
        case Kind::Autopilot:
            // Before a level it decides how the level is driven; during play it takes effect now.
            AutopilotEngage::Choose(command.flag);
            return {};
        case Kind::Screenshot: {
            if (!screenshot_)
                return "screenshot needs a window, and this run is headless (run with a display and "
                       "without --headless)";
            auto problem = screenshot_(a[0]);
            if (problem) return *problem;
            out_ << App::Stamp() << " screenshot " << a[0] << std::endl;
            return {};
        }
        default:
            break;
    }
    // From here on an action after the game has quit is an error and stops the run, unlike a
    // check, which merely fails.
    if (!app_.running()) return kQuit;
    switch (command.kind) {
        case Kind::Load:
            // An unknown scene is the game's to handle: its loader logs it and falls back.
            ZUNKApplication::LoadLevel(a[0]);
            return {};
        case Kind::Call:
            return Call(command);
        case Kind::Click:
            return Click(command);
        case Kind::Key:
            engine::Input::PressKeyOnce(command.key);
            return {};
        case Kind::KeyState:
            // Held from the next frame on until "key up".
            engine::Input::SetKeyState(command.key, command.flag);
            return {};
        case Kind::Pointer:
            Point(command);
            return {};
        case Kind::Quit:
            // As a closed window: the game quits at the end of the next frame.
            engine::Application::Quit();
            return {};
        case Kind::Axis:
            // Scripted driving input: held until changed or switched off.
            if (a[1] == "off")
                engine::Input::ClearAxisOverride(a[0]);
            else
                engine::Input::SetAxisOverride(a[0], static_cast<float>(command.number));
            return {};
        default:
            return "not an action";
    }
}

// Finds the method in two steps. The lookup on the named class settles whether that class exists;
// then the first live component whose own class has the method is sought, and the lookup is
// repeated on that class, since a subclass may add the method. With a live base object lacking the
// method and a live subclass object having it, the call lands on the subclass object.
std::string ScenarioRunner::Call(const ScenarioCommand& command) {
    const std::string& typeName = command.args[0];
    const std::string& method = command.args[1];
    std::optional<std::string> argument;
    if (command.args.size() > 2) argument = command.args[2];

    Lookup found = LookUpMethod(typeName, method);
    // Only an unknown class ends the call here. A method missing from the named class may still be
    // found on a live subclass, so that problem is judged after the search.
    if (!found.type) return found.problem;
    engine::Component* target = FirstLive(*found.type, [&](const engine::Component& c) {
        const engine::MethodInfo* m = c.GetType().FindMethod(method);
        return m != nullptr;
    });
    if (target) found = LookUpMethod(typeName, method, &target->GetType());
    if (!found.ok()) return found.problem;
    // A static method can do without an object; any other has nothing to run on when no target was
    // found.
    if (!target && !found.method->isStatic)
        return "no live " + typeName + " in the loaded scenes to call " + method + " on";
    if (std::string problem = ArgumentProblem(typeName, *found.method, argument.has_value());
        !problem.empty())
        return problem;

    // When a target exists even a static method is called through it; the call on the class serves
    // the case of no live object.
    engine::MethodResult result = target ? engine::CallMethod(*target, method, argument)
                                         : engine::CallClassMethod(*found.type, method, argument);
    if (!result.ok) return typeName + "." + method + " failed (see the log)";
    return {};
}

void ScenarioRunner::AfterRestart() {
    // Applied after the restart has run, so the scripted seed has the last word. Without a seed
    // line in the script the generator is left as the restart set it.
    if (seed_) engine::Random::Seed(*seed_);
    // A pointer held down before the restart must not turn the first scripted move after it into a
    // drag.
    pointerHeld_ = false;
    if (recorder_) recorder_->Restarted();
}

// What a mouse or a finger in the window does: the frame's pointer, and the interface's press,
// drag and release.
void ScenarioRunner::Point(const ScenarioCommand& command) {
    const std::string& phase = command.args[0];
    // A move keeps the held state, so down, move, move, up is one drag with the pointer held until
    // the up. Down sets the state and up clears it.
    if (phase != "move") pointerHeld_ = phase == "down";
    engine::Input::SetPointer(command.point, pointerHeld_, 0);
    if (phase == "down")
        engine::EventSystem::PointerDown(command.point);
    else if (phase == "up")
        engine::EventSystem::PointerUp(command.point);
    else
        engine::EventSystem::PointerMove(command.point);
}

std::string ScenarioRunner::Click(const ScenarioCommand& command) {
    const std::string& name = command.args[0];
    engine::GameObject* go = engine::GameObject::Find(name);
    if (!go) {
        // Find passes over inactive objects; this wider search serves only to give the right
        // reason for the failure.
        if (FindAny(name)) return "the object " + Shown(name) + " is not active";
        return "no object named " + Shown(name);
    }
    // A Button usually; a Toggle or another pressable widget is clicked the same way.
    engine::Selectable* widget = go->GetComponent<engine::Button>();
    // Button is tried first, so an object that carries a Button and another Selectable has its
    // Button clicked.
    if (!widget) widget = go->GetComponent<engine::Selectable>();
    if (!widget) return "the object " + Shown(name) + " has no Button";
    if (!engine::EventSystem::Click(*widget))
        return "the click on " + Shown(name) +
               " was refused (not interactable, or covered by another element)";
    return {};
}

// ---- checks ----------------------------------------------------------------------------------

ScenarioRunner::Verdict ScenarioRunner::Check(const ScenarioCommand& command) {
    const auto& a = command.args;
    // These checks can be answered after the game has quit, so they come before the running test.
    switch (command.kind) {
        case Kind::ExpectPref:
            return CheckPref(command);
        case Kind::ExpectLog:
            return CheckLog(command);
        case Kind::ExpectTimescale: {
            float scale = engine::Time::timeScale();
            // The expected number is narrowed to float for printing so that both sides appear in
            // the same form. The comparison keeps the double: 0.1 as a float is off by about
            // 1.5e-9, far inside the tolerance.
            return {Close(command.number, scale), engine::FormatFloat(static_cast<float>(command.number)),
                    engine::FormatFloat(scale)};
        }
        case Kind::ExpectQuit:
            // The game's own quit, honoured at the end of the frame that asked for it.
            return {!app_.running(), "the game has quit", app_.running() ? "the game still running" : kQuit};
        default:
            break;
    }
    // Every check not answered above fails after a quit, whatever it expects, even an expected
    // false for an active object.
    if (!app_.running()) {
        std::string expected = command.kind == Kind::ExpectActive ? a[1] : a.back();
        return {false, Shown(expected), kQuit};
    }
    switch (command.kind) {
        case Kind::ExpectScene: {
            const std::string& scene = engine::SceneManager::GetActiveSceneName();
            return {scene == a[0], Shown(a[0]), scene.empty() ? "no scene" : Shown(scene)};
        }
        case Kind::ExpectField:
            return CheckField(command);
        case Kind::ExpectActive: {
            // A missing object counts as not active, so an expected false passes for it. When true
            // was expected, the added note tells a missing object from an inactive one.
            engine::GameObject* active = engine::GameObject::Find(a[0]);
            std::string found = active ? "true" : "false";
            if (!active && !FindAny(a[0])) found += " (no object named " + Shown(a[0]) + ")";
            return {(active != nullptr) == command.flag, a[1], found};
        }
        case Kind::ExpectText:
            return CheckText(command);
        default:
            return {false, "a check", "not a check"};
    }
}

ScenarioRunner::Verdict ScenarioRunner::CheckPref(const ScenarioCommand& command) {
    const std::string& key = command.args[0];
    const std::string& expected = command.args[1];
    Verdict v{false, Shown(expected), "absent"};
    if (!engine::PlayerPrefs::HasKey(key)) {
        // A missing key passes only for the word absent; it is not compared with a default such as
        // 0 or empty text.
        v.pass = expected == "absent";
        return v;
    }
    // A read as another kind than the key holds gives the default, so two defaults tell the kind.
    std::string value;
    // For a key holding the int 7 both reads give 7 and agree. For a string key they give 0 and 1,
    // so the float pair is tried next in the same way, and a key that fails both is read as a
    // string. The defaults within a pair must differ for this to work.
    if (engine::PlayerPrefs::GetInt(key, 0) == engine::PlayerPrefs::GetInt(key, 1)) {
        value = std::to_string(engine::PlayerPrefs::GetInt(key));
    } else if (engine::PlayerPrefs::GetFloat(key, 0.0f) == engine::PlayerPrefs::GetFloat(key, 1.0f)) {
        value = engine::FormatFloat(engine::PlayerPrefs::GetFloat(key));
    } else {
        value = engine::PlayerPrefs::GetString(key);
    }
    v.found = Shown(value);
    // The word absent is reserved: once the key exists the check fails, even if the key holds that
    // very text as a string.
    v.pass = expected != "absent" && ValuesMatch(expected, value);
    return v;
}

ScenarioRunner::Verdict ScenarioRunner::CheckField(const ScenarioCommand& command) {
    const std::string& typeName = command.args[0];
    const std::string& fieldName = command.args[1];
    Verdict v{false, Shown(command.args[2]), ""};
    Lookup found = LookUpField(typeName, fieldName);
    if (!found.ok()) {
        // A name that does not resolve is a failed check with the reason as its found side, not an
        // error, so the run goes on.
        v.found = found.problem;
        return v;
    }
    const engine::TypeInfo* type = found.type;
    const engine::FieldInfo* field = found.field;
    std::string value;
    if (field->isStatic) {
        // A static field is read without an object, so this works with no live component of the
        // class.
        value = field->get(nullptr);
    } else {
        // With several live components, the first one the walk over the objects meets is read; the
        // script has no way to choose another.
        engine::Component* target = FirstLive(*type, [](const engine::Component&) { return true; });
        if (!target) {
            v.found = "no live " + typeName + " in the loaded scenes";
            return v;
        }
        value = field->get(target);
    }
    v.found = Shown(value);
    // The raw value is compared, since the quotes and escapes that Shown adds would spoil the
    // match.
    v.pass = ValuesMatch(command.args[2], value);
    return v;
}

ScenarioRunner::Verdict ScenarioRunner::CheckText(const ScenarioCommand& command) {
    const std::string& name = command.args[0];
    const std::string& expected = command.args[1];
    Verdict v{false, Shown(expected), ""};
    // Inactive objects count here, unlike in Click, so the text of a hidden label can be checked.
    engine::GameObject* go = FindAny(name);
    if (!go) {
        v.found = "no object named " + Shown(name);
        return v;
    }
    auto* text = go->GetComponent<engine::Text>();
    if (!text) {
        v.found = "the object " + Shown(name) + " has no Text";
        return v;
    }
    v.found = Shown(text->text);
    // The text must be equal character for character; the leniency of ValuesMatch does not apply,
    // so "1.0" does not match "1".
    v.pass = text->text == expected;
    return v;
}

// Searches the held lines from the oldest on for the fragment as a plain, case-sensitive part of a
// line.
ScenarioRunner::Verdict ScenarioRunner::CheckLog(const ScenarioCommand& command) {
    const std::string& fragment = command.args[0];
    const auto& lines = log_.Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].text.find(fragment) == std::string::npos) continue;
        // What it matched and what came before are never read again.
        log_.DropFirst(i + 1);
        return {true, "", ""};
    }
    // A failed check drops nothing here, so a later log check still searches the same lines and
    // any logged since.
    std::size_t scanned = lines.size();
    return {false, "a log line containing " + Shown(fragment),
            "none among the " + std::to_string(scanned) + " lines logged since the previous expect log"};
}

}  // namespace zunk
