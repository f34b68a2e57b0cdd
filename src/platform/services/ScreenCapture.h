#pragma once
#include <filesystem>
#include <functional>
#include <string_view>

namespace engine {

// Writes what is on screen to a PNG file. Only a window has a frame to capture: the windowed
// build installs the backend that reads its frame; headless, a capture is refused with one log
// line. Main thread only.
class ScreenCapture {
public:
    // Writes the frame, `superSize` times the screen size on each axis, to `file`; true once
    // the file is written.
    using Backend = std::function<bool(const std::filesystem::path& file, int superSize)>;

    static constexpr int kMaxSuperSize = 8;

    // A relative path is taken in the persistent data folder. A super size outside
    // 1..kMaxSuperSize is logged and brought into that range.
    static bool Capture(std::string_view path, int superSize = 1);
    // Where Capture writes `path`.
    static std::filesystem::path Resolve(std::string_view path);

    static void SetBackend(Backend backend);
    static bool HasBackend();

    static void ResetForTests();
};

}  // namespace engine
