#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/PrefsDatabase.h"

namespace engine {

// The player's preferences: 32-bit integers, 32-bit floats and texts by key. Main thread only.
//
// Reads are served from an in-memory map loaded by Open. A write changes the map at once and is
// queued; CommitFrame (end of every frame) writes the queue in one SQLite transaction, so the writes
// of one frame land together or not at all. A failed commit keeps the queue for the next one. The
// commit does not wait for the disk: a killed process loses nothing committed, and a sync thread
// makes the commits safe from a power cut within a second (sooner after RequestSync, at once on Close).
// Without Open (or when the file cannot be used) the store works in memory only; queued writes then
// wait for a later Open. A file this process may only read is loaded and announced with one
// warning; writes then change the values in memory and stay queued, and nothing is committed.
class PlayerPrefs {
public:
    // Commits and closes any open file, then loads `file` (its folder is created if missing). A
    // corrupt file is moved aside and replaced by a fresh one. Writes still queued from before are
    // newer than the file, so they are applied over the loaded values and stay queued.
    static void Open(const std::filesystem::path& file);
    // Commits the queue and closes the file, waiting a little for another connection to let go of
    // it. Values stay readable in memory; writes that could not be saved stay queued (and are
    // logged as an error).
    static void Close();
    static bool IsOpen();
    // Open on a file that can only be read.
    static bool IsReadOnly();
    // Why the last Open left the store without a file (as logged); empty when it has one.
    static const std::string& OpenProblem();
    // A Close could not save queued writes, and no commit has saved them since: they are in memory
    // only. Writes held back by a read-only file do not count; the player was told at Open.
    static bool WritesLost();

    static void CommitFrame();
    static std::size_t PendingWrites();
    // Asks for committed frames to be synced to disk now, not within the second: scene changes,
    // the application pausing or losing focus. Returns at once.
    static void RequestSync();
    // Every frame committed so far is synced to disk. False without a file to sync.
    static bool IsSynced();
    // Asks for a sync and blocks until IsSynced(), or `limit` has passed (false then).
    static bool WaitUntilSynced(std::chrono::milliseconds limit);

    // A key read as another kind than the one it holds returns the default.
    static int GetInt(std::string_view key, int def = 0);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static std::string GetString(std::string_view key, std::string_view def = {});
    static bool HasKey(std::string_view key);
    // Every key with its value and kind, sorted by key: what a tool needs to write the store down.
    struct KeyValue {
        std::string key;
        PrefValue value;
    };
    static std::vector<KeyValue> AllValues();

    // A write replaces the key's value and kind. Writing the value already held queues nothing.
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    // Counts the changes to the values: a write that changes one, an Open, a reset. A reader that
    // polls the same keys every frame can skip them while it stays the same (inline: dozens of
    // interface components ask each frame).
    static std::uint64_t Revision() { return revision_; }

    // Process-start state: Close() (so committed data is on disk), then drops every value and every
    // queued write, including ones that could not be saved.
    static void ResetForTests();
    // How long Open and Close wait for another connection to let go (2 s, or
    // ZUNK_PREFS_BUSY_WAIT_MS at process start); how often committed frames are synced (1 s).
    // The wait counts from the next Open or Close, the interval from the next Open; both return to
    // those values on ResetForTests.
    static void SetBusyWaitForTests(std::chrono::milliseconds wait);
    static void SetSyncIntervalForTests(std::chrono::milliseconds interval);

private:
    friend struct PlayerPrefsRevision;
    inline static std::uint64_t revision_ = 0;
};

}  // namespace engine
