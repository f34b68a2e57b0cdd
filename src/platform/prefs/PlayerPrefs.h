#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The player's preferences: 32-bit integers, 32-bit floats and texts by key. Main thread only.
//
// Reads are served from an in-memory map loaded by Open. A write changes the map at once and is
// queued; CommitFrame (end of every frame) writes the queue in one SQLite transaction, so the writes
// of one frame land together or not at all. A failed commit keeps the queue for the next one.
// Without Open (or when the file cannot be used) the store works in memory only; queued writes then
// wait for a later Open.
class PlayerPrefs {
public:
    // Commits and closes any open file, then loads `file` (its folder is created if missing). A
    // corrupt file is moved aside and replaced by a fresh one. Writes still queued from before are
    // newer than the file, so they are applied over the loaded values and stay queued.
    static void Open(const std::filesystem::path& file);
    // Commits the queue and closes the file. Values stay readable in memory; writes that could not
    // be saved stay queued (and are logged).
    static void Close();
    static bool IsOpen();

    static void CommitFrame();
    static std::size_t PendingWrites();

    // A key read as another kind than the one it holds returns the default.
    static int GetInt(std::string_view key, int def = 0);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static std::string GetString(std::string_view key, std::string_view def = {});
    static bool HasKey(std::string_view key);

    // A write replaces the key's value and kind. Writing the value already held queues nothing.
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    // Process-start state: Close() (so committed data is on disk), then drops every value and every
    // queued write, including ones that could not be saved.
    static void ResetForTests();
};

}  // namespace engine
