#pragma once
#include <iosfwd>
#include <string>

namespace zunk {

class App;

// The built-in headless run: boots the game and walks the scene flow that exists (start loading,
// the first start's driver choice, the main menu, through the loading scene to the other menu and back, then
// level 0 of "Gameplay" driven by the autopilot), printing scene changes, the loading percentage, the
// countdown, the level's outcome and the coin and diamond balances. Every wait is bounded by game time, so a
// broken flow fails with a message instead of hanging. Returns the exit code: 0, or 1 on failure.
class DemoRun {
public:
    DemoRun(App& app, std::ostream& out);
    int Run();

    // How long the demo waits for each scene before it gives up, in unscaled game seconds.
    static constexpr double kSceneTimeout = 30.0;
    // How long the level may take, objective and countdown included; past the level timer.
    static constexpr double kLevelTimeout = 150.0;

private:
    // Runs frames until `scene` is the active scene; false (with a message) on timeout or quit.
    bool WaitForScene(const std::string& scene);
    // From the routing scene to the main menu, choosing a driver on a first start.
    bool ReachMainMenu();
    void PrintBalances();
    void PrintAdMediator();
    void WatchLoadingText();
    // Plays the selected level by autopilot until an end screen shows; false unless it completes.
    bool PlayLevel();

    App& app_;
    std::ostream& out_;
    std::string loadingText_;
};

}  // namespace zunk
