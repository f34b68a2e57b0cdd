#pragma once
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {

// Makes committed frames durable away from the frame. Frames commit into the WAL without syncing
// (which a killed process cannot lose); this thread, on a connection of its own, checkpoints the
// WAL at most once per interval after new commits, or soon after RequestSync. A checkpoint syncs
// the WAL before it copies it into the database file, so a power cut loses at most the commits of
// the last interval. It also keeps the WAL from growing, since the frames never checkpoint.
class PrefsSync {
public:
    PrefsSync() = default;
    ~PrefsSync();
    PrefsSync(const PrefsSync&) = delete;
    PrefsSync& operator=(const PrefsSync&) = delete;

    // Opens the second connection on `file` (which must exist, in WAL mode) and starts the thread.
    // False, with the reason in `error`, when it cannot.
    bool Start(const std::filesystem::path& file, std::chrono::milliseconds interval, std::string& error);
    // Stops and joins the thread, without a last sync (the caller does that on its own connection).
    void Stop();
    bool running() const { return thread_ != nullptr; }

    // Main thread, after each successful commit. An atomic increment: no lock, no system call.
    void Committed() { committed_.fetch_add(1, std::memory_order_release); }
    // Sync now rather than at the end of the interval: a scene change, the application pausing.
    void RequestSync();
    // Every commit counted so far has been synced.
    bool Synced();
    // Asks for a sync and blocks until every commit counted so far has been synced, or `limit` has passed.
    bool WaitUntilSynced(std::chrono::milliseconds limit);

    // The reason of a failed sync not yet taken, once per run of failures; empty otherwise. The
    // thread never logs: the log belongs to the main thread.
    std::string TakeFailure();

private:
    void Run();

    sqlite3* db_ = nullptr;
    std::unique_ptr<std::thread> thread_;
    pid_t owner_ = 0;
    std::chrono::milliseconds interval_{1000};
    std::mutex mutex_;
    std::condition_variable wake_;    // stop or a request
    std::condition_variable synced_;  // a round finished
    bool stop_ = false;
    bool requested_ = false;
    bool failing_ = false;
    std::string failure_;
    std::atomic<bool> failureNew_{false};
    std::atomic<std::uint64_t> committed_{0};
    std::uint64_t syncedCommits_ = 0;  // under mutex_
};

}  // namespace engine
