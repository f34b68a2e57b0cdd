#pragma once
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "game/ScenarioScript.h"
#include "platform/services/Log.h"

namespace zunk {

class App;

// Runs a scenario script against the app, headless at 1/60 s a frame. Prints scene changes as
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

    int passed() const { return passed_; }
    int failed() const { return failed_; }

    // Numbers compare as numbers (integers exactly, others within 1e-4), "(x, y, z)" and
    // "RGBA(r, g, b, a)" item by item, true/false without regard to case, anything else as text.
    static bool ValuesMatch(std::string_view expected, std::string_view found);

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
    Verdict CheckPref(const ScenarioCommand& command);
    Verdict CheckField(const ScenarioCommand& command);
    Verdict CheckText(const ScenarioCommand& command);
    Verdict CheckLog(const ScenarioCommand& command);

    std::string Where(const ScenarioCommand& command) const;

    App& app_;
    std::ostream& out_;
    std::string name_;
    engine::LogCapture log_;
    std::size_t logCursor_ = 0;  // lines before this were matched by an earlier `expect log`
    int passed_ = 0;
    int failed_ = 0;
};

}  // namespace zunk
