#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include <vector>

#include "game/ScenarioScript.h"
#include "platform/services/Log.h"

namespace engine {
class TypeInfo;
struct FieldInfo;
struct MethodInfo;
}  // namespace engine

namespace zunk {

class App;
class SessionRecorder;

// Runs a scenario script against the app at 1/60 s a frame, headless or in a window. Prints scene changes as
// they happen, every failed check as
//   NAME:LINE: failed: COMMAND: expected E, found F
// an error that stops the run (a script the runner does not understand, an action that cannot be
// carried out) as
//   NAME:LINE: error: MESSAGE
// and, for a script that ran, one summary line "scenario: N passed, M failed" counting checks.
class ScenarioRunner {
public:
    // The log is captured from construction on, so create the runner before booting the app.
    ScenarioRunner(App& app, std::ostream& out, std::string scriptName = "scenario");

    // Boots the app when it is not running yet. 0 when every check passed and nothing went wrong,
    // else 1.
    int Run(std::istream& script);
    int Run(const ScenarioScript& script);

    // How `screenshot FILE` writes the window's frame: the reason when it could not. Headless runs
    // have none, and the command fails there.
    using ScreenshotWriter = std::function<std::optional<std::string>(const std::filesystem::path& file)>;
    void SetScreenshotWriter(ScreenshotWriter writer) { screenshot_ = std::move(writer); }

    // A run being recorded: the lines that change the game other than by input (load, call,
    // click, pref, clock, ads, autopilot, seed, restart, quit) go into the recording as written;
    // the recorder reads the input from the frames itself.
    void SetRecorder(SessionRecorder* recorder) { recorder_ = recorder; }

    int passed() const { return passed_; }
    int failed() const { return failed_; }
    // The log lines held for a later `expect log`: none once no such check is left, so a long
    // script does not keep its whole log in memory.
    std::size_t keptLogLines() const { return log_.Lines().size(); }

    // Numbers compare as numbers (integers exactly, others within 1e-4), "(x, y, z)" and
    // "RGBA(r, g, b, a)" item by item, true/false without regard to case, anything else as text.
    static bool ValuesMatch(std::string_view expected, std::string_view found);

    // TYPE.NAME looked up in the type registry the way a run looks it up; `problem` holds what
    // the run would say when the name does not resolve.
    struct Lookup {
        const engine::TypeInfo* type = nullptr;
        const engine::MethodInfo* method = nullptr;
        const engine::FieldInfo* field = nullptr;
        std::string problem;
        bool ok() const { return problem.empty(); }
    };
    // `liveType` is the class of the object the call would land on (a subclass of TYPE may add
    // the method); null looks at TYPE alone.
    static Lookup LookUpMethod(std::string_view typeName, std::string_view method,
                               const engine::TypeInfo* liveType = nullptr);
    static Lookup LookUpField(std::string_view typeName, std::string_view field);
    // Empty when a call with (or without) an argument suits the method, else why not.
    static std::string ArgumentProblem(std::string_view typeName, const engine::MethodInfo& method,
                                       bool hasArgument);

    // Every name in the script's calls and field checks that could never resolve, whatever the
    // scenes hold: unknown classes and members, arguments the method does not take, and members
    // of objects a script cannot reach (only components are looked for). A member of components
    // still needs a live one at run time.
    struct NameProblem {
        int line = 0;
        std::string problem;
    };
    static std::vector<NameProblem> CheckNames(const ScenarioScript& script);

private:
    // A check's outcome, with both sides in their printed form.
    struct Verdict {
        bool pass = false;
        std::string expected;
        std::string found;
    };

    // Empty when the action was carried out, else why not.
    std::string Execute(const ScenarioCommand& command);
    Verdict Check(const ScenarioCommand& command);

    std::string Call(const ScenarioCommand& command);
    std::string Click(const ScenarioCommand& command);
    void Point(const ScenarioCommand& command);
    void AfterRestart();
    Verdict CheckPref(const ScenarioCommand& command);
    Verdict CheckField(const ScenarioCommand& command);
    Verdict CheckText(const ScenarioCommand& command);
    Verdict CheckLog(const ScenarioCommand& command);

    std::string Where(const ScenarioCommand& command) const;

    App& app_;
    std::ostream& out_;
    std::string name_;
    engine::LogCapture log_;  // since the last line an `expect log` matched
    std::size_t logChecksLeft_ = 0;
    int passed_ = 0;
    int failed_ = 0;
    ScreenshotWriter screenshot_;
    SessionRecorder* recorder_ = nullptr;
    std::optional<std::uint32_t> seed_;  // a script's seed, applied again at each restart
    bool pointerHeld_ = false;           // between a scripted pointer down and up
};

}  // namespace zunk
