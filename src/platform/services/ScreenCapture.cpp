/*
 * Checks a capture request, turns its name into a full path and passes the work to one callback
 * shared by the process. SetBackend has to install that callback before Capture can succeed;
 * without one Capture warns and returns false, while a failed write is logged as an error.
 */
#include "platform/services/ScreenCapture.h"

#include <algorithm>
#include <string>

#include "platform/services/Application.h"
#include "platform/services/Log.h"

namespace engine {
namespace {

ScreenCapture::Backend& InstalledBackend() {
    // Starts as an empty std::function, which tests false. Calling it in that state would throw,
    // so Capture tests it first.
    static ScreenCapture::Backend backend;
    return backend;
}

}  // namespace

std::filesystem::path ScreenCapture::Resolve(std::string_view path) {
    std::filesystem::path file(path);
    if (file.is_relative()) file = Application::persistentDataPath() / file;
    return file;
}

bool ScreenCapture::Capture(std::string_view path, int superSize) {
    const std::string shown = QuoteForLog(path);
    if (path.empty()) {
        Log::Error("ScreenCapture: no file name given; nothing captured");
        return false;
    }
    if (superSize < 1 || superSize > kMaxSuperSize) {
        // For example, 0 becomes 1 and 20 becomes 8; the request carries on with the corrected
        // value.
        const int used = std::clamp(superSize, 1, kMaxSuperSize);
        Log::Error("ScreenCapture: super size " + std::to_string(superSize) + " for " + shown +
                   " is outside 1.." + std::to_string(kMaxSuperSize) + "; using " + std::to_string(used));
        superSize = used;
    }
    if (!InstalledBackend()) {
        Log::Warning("ScreenCapture: no window to capture (headless); " + shown + " not written");
        return false;
    }
    const std::filesystem::path file = Resolve(path);
    const bool written = InstalledBackend()(file, superSize);
    if (!written) Log::Error("ScreenCapture: could not write " + QuoteForLog(file.string()));
    return written;
}

void ScreenCapture::SetBackend(Backend backend) {
    InstalledBackend() = std::move(backend);
}

bool ScreenCapture::HasBackend() {
    return static_cast<bool>(InstalledBackend());
}

void ScreenCapture::ResetForTests() {
    InstalledBackend() = nullptr;
}

}  // namespace engine
