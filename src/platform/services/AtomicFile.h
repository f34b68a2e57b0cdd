#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Writes `data` to `path` so that a crash at any moment leaves either the old file or the new
// one, complete: a temporary file in the same folder, flushed to disk, renamed over the old one,
// and the folder flushed so the rename lasts. The folder must exist. Whatever stands at `path`
// (a link, a FIFO) is replaced, never written through; a folder there is an error.
// The reason, when the file could not be written; the old file is then untouched.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path, std::string_view data);

// Removes the temporary files that writers killed before their rename left beside `path`.
void RemoveAtomicWriteLeftovers(const std::filesystem::path& path);

}  // namespace engine
