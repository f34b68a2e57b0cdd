#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Process-wide application facts and requests. Main thread only.
class Application {
public:
    using LinkOpener = std::function<bool(const std::string& url)>;

    // Where saves and preferences live. Default: $XDG_DATA_HOME/zunkdrive, else
    // $HOME/.local/share/zunkdrive. The folder is created the first time it is asked for.
    static std::filesystem::path persistentDataPath();
    // The --data-dir option and tests; an empty path goes back to the default.
    static void SetPersistentDataPath(const std::filesystem::path& path);

    // Content shipped with the game: SetDataPath, else the first existing folder of
    // FindDataPath, else the build tree's assets folder (so missing files are reported there).
    static std::filesystem::path dataPath();
    static void SetDataPath(const std::filesystem::path& path);

    // Where the shipped content is looked for, in order: share/zunkdrive beside the program's
    // bin folder (an installed tree, wherever it was moved), $ZUNK_ASSETS_DIR, then the source
    // tree's assets, but only for a program inside the build tree it was built in, so a copied
    // or installed program never runs on a stale checkout.
    struct DataPathPlaces {
        std::filesystem::path program;      // the running program, from /proc/self/exe
        std::string environment;            // $ZUNK_ASSETS_DIR; empty when unset
        std::filesystem::path buildAssets;  // the source tree's assets folder
        std::filesystem::path buildTree;    // the build folder the program was built in
    };
    struct DataPathSearch {
        std::optional<std::filesystem::path> found;
        // One line per place, in order: the folder, where it came from and why it was not used.
        std::vector<std::string> looked;
    };
    static DataPathPlaces ActualDataPathPlaces();
    static DataPathSearch FindDataPath(const DataPathPlaces& places);
    static DataPathSearch FindDataPath() { return FindDataPath(ActualDataPathPlaces()); }

    static void Quit();
    static bool IsQuitting();
    static void ClearQuit();

    // -1 means the platform default; applied by the frame loop.
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // Only http:// and https:// links with a host, printable ASCII without blanks, at most
    // kMaxUrlLength characters. An accepted link is recorded and handed to the link opener;
    // the result is the opener's. A refused link is logged and not opened.
    static bool OpenURL(std::string_view url);
    // Why a link would be refused, or nullopt when OpenURL accepts it.
    static std::optional<std::string> CheckURL(std::string_view url);
    static constexpr std::size_t kMaxUrlLength = 2048;  // bytes

    // Headless (the default): the link is only logged as "OpenURL: <url>".
    static void UseHeadlessOpener();
    // Hands the link to the desktop opener as its single argument, started directly (never
    // through a shell) and not waited for. The program can be changed for tests.
    static void UseDesktopOpener(std::string program = "xdg-open");
    static void SetLinkOpener(LinkOpener opener);
    // Every accepted link since start, in order.
    static const std::vector<std::string>& OpenedUrls();

    static void ResetForTests();
};

}  // namespace engine
