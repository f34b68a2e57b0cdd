/*
 * Looks up text resources by extensionless name and keeps them in memory. Load checks the name,
 * tries the cache, then lists the folder for a matching file, confirms its real location and reads
 * it. Only successes are cached, so a missing resource is searched for again on each call. A
 * resource that merely doesn't exist gives nullptr silently; refusals and read failures are logged
 * as well.
 */
#include "platform/services/Resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/services/Application.h"
#include "platform/services/Ascii.h"
#include "platform/services/FileRead.h"
#include "platform/services/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Keyed by resources folder and name, so changing the data folder never serves stale text
// and never invalidates a pointer handed out earlier.
using Cache = std::map<std::pair<std::string, std::string>, std::unique_ptr<Resource>, std::less<>>;

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// Returns the reason for a refusal, or nullopt when the name is acceptable.
std::optional<std::string> CheckName(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.front() == '/') return "absolute names are not allowed";
    for (char c : name) {
        if (c == '\\') return "backslashes are not allowed";
        // The cast keeps UTF-8 bytes from 0x80 up, negative where char is signed, from counting as
        // control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "control characters are not allowed";
    }
    std::size_t start = 0;
    // With <=, a trailing slash is caught: for "a/" the last pass starts at 2, the size, and finds
    // an empty segment.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view segment = name.substr(start, end - start);
        if (segment.empty()) return "empty path segments are not allowed";
        if (segment == "." || segment == "..") return "'.' and '..' segments are not allowed";
        start = end + 1;
    }
    return std::nullopt;
}

bool IsInside(const fs::path& file, const fs::path& root) {
    std::error_code ec;
    fs::path realFile = fs::weakly_canonical(file, ec);
    if (ec) return false;
    fs::path realRoot = fs::weakly_canonical(root, ec);
    if (ec) return false;
    // Compared by whole path components, so "/data/Resources2" is not inside "/data/Resources", as
    // a plain text prefix would suggest. The root itself doesn't count as inside either.
    auto [rootEnd, fileIt] =
        std::mismatch(realRoot.begin(), realRoot.end(), realFile.begin(), realFile.end());
    return rootEnd == realRoot.end() && fileIt != realFile.end();
}

}  // namespace

const Resource* Resources::Load(std::string_view name) {
    if (auto reason = CheckName(name)) {
        Log::Error("Resources.Load: refused '" + ascii::Printable(name) + "': " + *reason);
        return nullptr;
    }
    const fs::path root = Application::dataPath() / "Resources";
    auto key = std::make_pair(root.string(), std::string(name));
    Cache& cache = TheCache();
    // A hit skips the disk, so a file edited meanwhile keeps its old text until ClearCache.
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();

    const fs::path wanted = root / fs::path(std::string(name));
    const fs::path folder = wanted.parent_path();
    const std::string stem = wanted.filename().string();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return nullptr;

    std::vector<fs::path> matches;
    std::error_code entryError;  // a dangling link is skipped, not a failure of the whole folder
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        // For the stem "a", "a.txt" matches, "a." lacks an extension and "a.b.txt" has a dot too
        // many; that file answers to "a.b".
        std::string file = p.filename().string();
        // "<stem>.<ext>" with a non-empty extension.
        if (file.size() > stem.size() + 1 && file.compare(0, stem.size(), stem) == 0 &&
            file[stem.size()] == '.' && file.find('.', stem.size() + 1) == std::string::npos &&
            it->is_regular_file(entryError))
            matches.push_back(p);
    }
    if (ec) {
        Log::Error("Resources.Load: cannot list '" + folder.string() + "': " + ec.message());
        return nullptr;
    }
    if (matches.empty()) return nullptr;
    // Directory order is unspecified; sorting makes "a.json" win over "a.txt" on every run.
    std::sort(matches.begin(), matches.end());
    const fs::path& file = matches.front();
    // CheckName sees only the text of the name; a symbolic link can still lead elsewhere, so the
    // resolved path is tested before reading.
    if (!IsInside(file, root)) {
        Log::Error("Resources.Load: refused '" + ascii::Printable(name) +
                   "': it resolves outside the resources folder");
        return nullptr;
    }

    // Regular files only: a FIFO swapped in under the name would block the frame forever.
    FileText text = ReadRegularFile(file, kMaxResourceBytes);
    if (!text.ok()) {
        Log::Error("Resources.Load: cannot read " + text.error);
        return nullptr;
    }
    auto resource = std::make_unique<Resource>();
    resource->name = std::string(name);
    // Dropping the first character removes the dot; the match above ensured an extension follows
    // it.
    resource->kind = ascii::ToLower(file.extension().string().substr(1));
    resource->text = std::move(text.text);
    // Taken before the move below; only ownership passes to the cache, and the object keeps its
    // address.
    const Resource* result = resource.get();
    cache.emplace(std::move(key), std::move(resource));
    return result;
}

void Resources::ClearCache() {
    // Destroys the resources, so pointers returned by Load before this must no longer be used.
    TheCache().clear();
}

}  // namespace engine
