/*
 * Keeps the process-wide state in one AppState and answers from it: where saves and shipped
 * content live, whether to quit, the frame rate and how links are opened. Folder overrides win
 * over the computed defaults. For content, ActualDataPathPlaces gathers the candidates and
 * FindDataPath tests them, so the search can also run on made-up places. A link passes CheckURL,
 * is recorded, and then goes to the current opener, or just to the log when there is none.
 */
#include "platform/services/Application.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/services/Ascii.h"
#include "platform/services/Log.h"

extern char** environ;

#ifndef ZUNK_ASSETS_DIR
#define ZUNK_ASSETS_DIR "assets"
#endif
#ifndef ZUNK_BUILD_DIR
#define ZUNK_BUILD_DIR ""
#endif

namespace engine {
namespace fs = std::filesystem;
namespace {

struct AppState {
    fs::path persistentOverride;
    fs::path ensuredPersistent;  // the folder already created (or reported) for persistentDataPath
    fs::path dataOverride;
    bool quitting = false;
    int targetFrameRate = -1;
    Application::LinkOpener opener;  // empty: headless
    std::vector<std::string> openedUrls;
};

AppState& State() {
    static AppState state;
    return state;
}

std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// $HOME wins over the user database. An empty result means neither gave a folder, and the caller
// then falls back to the temporary folder.
fs::path HomeFolder() {
    std::string home = EnvOrEmpty("HOME");
    if (!home.empty()) return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may return -1 when there is no fixed limit, hence the fallback size. pw_dir points
    // into this buffer, so it is copied into the returned path before the buffer goes.
    std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir &&
        result->pw_dir[0] != '\0')
        return result->pw_dir;
    return {};
}

fs::path DefaultPersistentPath() {
    // XDG says relative values are to be ignored.
    fs::path xdg = EnvOrEmpty("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.is_absolute()) return xdg / "zunkdrive";
    fs::path home = HomeFolder();
    if (!home.empty()) return home / ".local" / "share" / "zunkdrive";
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    // The user id keeps users who share the temporary folder apart.
    return tmp / ("zunkdrive-" + std::to_string(getuid()));
}

// Empty stays empty, because the setters use it to mean no override. Other paths are pinned to the
// current folder now, so a later change of working folder does not move them.
fs::path MakeAbsolute(const fs::path& path) {
    if (path.empty()) return path;
    std::error_code ec;
    fs::path abs = fs::absolute(path, ec);
    return ec ? path : abs.lexically_normal();
}

// True means the program was started, not that it managed to open the link.
bool SpawnDesktopOpener(const std::string& program, const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener must not read the game's input (a scenario script may be piped in).
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // argv wants writable char pointers, so the arguments are copied into local strings that
    // outlive the spawn call.
    std::string arg0 = program;
    std::string arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error code instead of setting errno, so rc is what strerror gets.
    if (rc != 0) {
        Log::Error("OpenURL: could not start '" + program + "': " + std::strerror(rc));
        return false;
    }
    // Reap the child in the background so the frame never waits and no zombie is left.
    try {
        std::thread([pid] {
            int status = 0;
            // A signal can interrupt the wait before the child has ended; only then is it tried
            // again.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error& e) {
        // The child is already running here, so failing to start the watcher thread does not turn
        // the result into a failure.
        Log::Warning(std::string("OpenURL: cannot watch the opener process: ") + e.what());
    }
    return true;
}

}  // namespace

fs::path Application::persistentDataPath() {
    AppState& s = State();
    fs::path path = s.persistentOverride.empty() ? DefaultPersistentPath() : s.persistentOverride;
    // The folder is created again only when the path differs from the last one handled, for
    // example after SetPersistentDataPath.
    if (path != s.ensuredPersistent) {
        std::error_code ec;
        fs::create_directories(path, ec);
        if (ec || !fs::is_directory(path, ec))
            Log::Error("Application: cannot create the persistent data folder '" + path.string() +
                       "': " + (ec ? ec.message() : std::string("not a folder")));
        // Remembered even after a failure, so a bad folder is logged once and not on each call.
        s.ensuredPersistent = path;
    }
    return path;
}

void Application::SetPersistentDataPath(const fs::path& path) {
    State().persistentOverride = MakeAbsolute(path);
}

fs::path Application::dataPath() {
    const AppState& s = State();
    // An override is returned without checking that it exists.
    if (!s.dataOverride.empty()) return s.dataOverride;
    DataPathPlaces places = ActualDataPathPlaces();
    if (auto found = FindDataPath(places).found) return *found;
    return places.buildAssets;
}

Application::DataPathPlaces Application::ActualDataPathPlaces() {
    DataPathPlaces places;
    std::error_code ec;
    // On failure this is empty, which FindDataPath reports as an unknown program path.
    places.program = fs::read_symlink("/proc/self/exe", ec);
    places.environment = EnvOrEmpty("ZUNK_ASSETS_DIR");
    places.buildAssets = ZUNK_ASSETS_DIR;
    // /proc/self/exe has its links resolved; so must the folder it is compared with.
    places.buildTree = ZUNK_BUILD_DIR;
    if (!places.buildTree.empty()) {
        fs::path canonical = fs::weakly_canonical(places.buildTree, ec);
        if (!ec) places.buildTree = canonical;
    }
    return places;
}

// Stops at the first folder that exists; each place passed over adds one line to looked, so the
// lines stay in search order.
Application::DataPathSearch Application::FindDataPath(const DataPathPlaces& places) {
    DataPathSearch search;
    auto tryFolder = [&](const fs::path& folder, const std::string& from) {
        std::error_code ec;
        if (fs::is_directory(folder, ec)) {
            search.found = MakeAbsolute(folder);
            return true;
        }
        const bool exists = fs::exists(folder, ec);
        search.looked.push_back(folder.string() + " (" + from +
                                "): " + (exists ? "not a folder" : "not found"));
        return false;
    };

    // Two parents up from the file: /opt/x/bin/game looks in /opt/x/share/zunkdrive.
    if (places.program.empty()) {
        search.looked.push_back("share/zunkdrive beside the program: the program's own path is unknown");
    } else if (tryFolder(places.program.parent_path().parent_path() / "share" / "zunkdrive",
                         "beside the program " + places.program.string())) {
        return search;
    }

    if (places.environment.empty()) {
        search.looked.push_back("$ZUNK_ASSETS_DIR: not set");
    } else if (tryFolder(MakeAbsolute(places.environment), "$ZUNK_ASSETS_DIR")) {
        return search;
    }

    const fs::path tree = places.buildTree.lexically_normal();
    // Compares whole path elements, not text. For the tree /b, the program /b/bin/game gives
    // bin/game and is inside, while /b2/game gives ../b2/game and is outside, though its text also
    // begins with /b.
    const fs::path relative = places.program.lexically_normal().lexically_relative(tree);
    const bool inBuildTree =
        !tree.empty() && !places.program.empty() && !relative.empty() && *relative.begin() != "..";
    if (!inBuildTree) {
        search.looked.push_back(places.buildAssets.string() +
                                " (the source tree): not used, the program is outside its build tree " +
                                (tree.empty() ? std::string("(unknown)") : tree.string()));
    } else if (tryFolder(places.buildAssets, "the source tree of the build " + tree.string())) {
        return search;
    }
    return search;
}

void Application::SetDataPath(const fs::path& path) {
    State().dataOverride = MakeAbsolute(path);
}

// Only raises a flag; it stays up until ClearQuit or ResetForTests.
void Application::Quit() {
    State().quitting = true;
}
bool Application::IsQuitting() {
    return State().quitting;
}
void Application::ClearQuit() {
    State().quitting = false;
}

int Application::targetFrameRate() {
    return State().targetFrameRate;
}
void Application::SetTargetFrameRate(int framesPerSecond) {
    State().targetFrameRate = framesPerSecond;
}

// The checks run in order and the first failure gives the reason. Later steps rely on earlier
// ones, such as the scheme test before the host is cut out.
std::optional<std::string> Application::CheckURL(std::string_view url) {
    if (url.empty()) return "the link is empty";
    if (url.size() > kMaxUrlLength)
        return "the link is longer than " + std::to_string(kMaxUrlLength) + " characters";
    for (char ch : url) {
        // Plain char may be signed, and then bytes from 0x80 up would compare as negative.
        unsigned char c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return "the link contains blanks or control characters";
        if (c >= 0x80) return "the link contains non-ASCII characters (they must be percent-encoded)";
    }
    std::size_t sep = url.find("://");
    std::string scheme;
    if (sep != std::string_view::npos)
        for (char c : url.substr(0, sep)) scheme += ascii::ToLower(c);
    // Without a separator the scheme is still empty and is refused here, so sep is valid from here
    // on.
    if (scheme != "http" && scheme != "https") return "only http and https links are opened";

    std::string_view authority = url.substr(sep + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // User information before the last @ is dropped, so that its colon is not taken for the one
    // before the port.
    if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    std::string_view port;
    // An IPv6 host has colons of its own, so its brackets are handled before the search for a port
    // colon.
    if (!authority.empty() && authority.front() == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return "the link has an unclosed IPv6 host";
        host = authority.substr(1, close - 1);
        std::string_view rest = authority.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return "the link has junk after its IPv6 host";
        if (!rest.empty()) port = rest.substr(1);
    } else if (std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty()) return "the link has no host";
    // An empty port passes: a host followed by a bare colon is accepted. The range of the number
    // is not checked.
    for (char c : port)
        if (c < '0' || c > '9') return "the link has a port that is not a number";
    return std::nullopt;
}

bool Application::OpenURL(std::string_view url) {
    if (auto reason = CheckURL(url)) {
        Log::Error("OpenURL: refused '" + ascii::Printable(url) + "': " + *reason);
        return false;
    }
    AppState& s = State();
    std::string link(url);
    // Recorded before the opener runs, so a link whose opener fails is listed too.
    s.openedUrls.push_back(link);
    if (!s.opener) {
        Log::Info("OpenURL: " + link);
        return true;
    }
    // Copy: the hook may replace the opener while it runs.
    LinkOpener opener = s.opener;
    return opener(link);
}

void Application::UseHeadlessOpener() {
    State().opener = nullptr;
}

void Application::UseDesktopOpener(std::string program) {
    if (program.empty()) program = "xdg-open";
    // The closure owns the program name, since it is called long after this function has returned.
    State().opener = [program = std::move(program)](const std::string& url) {
        return SpawnDesktopOpener(program, url);
    };
}

void Application::SetLinkOpener(LinkOpener opener) {
    State().opener = std::move(opener);
}

const std::vector<std::string>& Application::OpenedUrls() {
    return State().openedUrls;
}

void Application::ResetForTests() {
    // Also drops the path overrides, the opener and the recorded links.
    State() = AppState{};
}

}  // namespace engine
