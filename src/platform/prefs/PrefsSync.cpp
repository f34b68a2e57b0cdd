#include "platform/prefs/PrefsSync.h"

#include <sqlite3.h>
#include <unistd.h>

#include "platform/prefs/PrefsDatabase.h"

namespace engine {
namespace {

constexpr int kCheckpointAttempts = 4;
constexpr std::chrono::milliseconds kCheckpointRetryPause{5};

}  // namespace

PrefsSync::~PrefsSync() {
    Stop();
}

bool PrefsSync::Start(const std::filesystem::path& file, std::chrono::milliseconds interval,
                      std::string& error) {
    Stop();
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        error = "second connection: " + std::string(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    // The connection knows the file is in WAL mode only once it has read it; until then a
    // checkpoint does nothing.
    sqlite3_busy_timeout(db_, 2000);
    rc = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        error = "second connection: " + std::string(sqlite3_errmsg(db_));
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    // A checkpoint that meets another one gives up at once and tries again next round.
    sqlite3_busy_timeout(db_, 0);
    interval_ = interval;
    stop_ = false;
    requested_ = false;
    failing_ = false;
    failure_.clear();
    failureNew_ = false;
    committed_ = 0;
    syncedCommits_ = 0;
    owner_ = ::getpid();
    thread_ = std::make_unique<std::thread>([this] { Run(); });
    return true;
}

void PrefsSync::Stop() {
    if (!thread_) return;
    if (::getpid() != owner_) {
        // A forked child has the object but not the thread, and must not close the parent's
        // connection: both are left as they are.
        (void)thread_.release();
        db_ = nullptr;
        return;
    }
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_->join();
    thread_.reset();
    sqlite3_close(db_);
    db_ = nullptr;
    synced_.notify_all();
}

void PrefsSync::RequestSync() {
    if (!thread_) return;
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
    }
    wake_.notify_one();
}

bool PrefsSync::WaitUntilSynced(std::chrono::milliseconds limit) {
    if (!thread_) return false;
    const std::uint64_t target = committed_.load(std::memory_order_acquire);
    std::unique_lock lock(mutex_);
    requested_ = true;
    wake_.notify_one();
    return synced_.wait_for(lock, limit, [&] { return syncedCommits_ >= target || stop_; }) &&
           syncedCommits_ >= target;
}

bool PrefsSync::Synced() {
    if (!thread_) return false;
    const std::uint64_t target = committed_.load(std::memory_order_acquire);
    std::lock_guard lock(mutex_);
    return syncedCommits_ >= target;
}

std::string PrefsSync::TakeFailure() {
    if (!failureNew_.load(std::memory_order_acquire)) return {};
    std::lock_guard lock(mutex_);
    failureNew_ = false;
    return failure_;
}

void PrefsSync::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        wake_.wait_for(lock, interval_, [this] { return stop_ || requested_; });
        if (stop_) break;
        requested_ = false;
        const std::uint64_t target = committed_.load(std::memory_order_acquire);
        if (target == syncedCommits_) {
            synced_.notify_all();
            continue;
        }
        lock.unlock();
        // A frame that commits while the checkpoint runs leaves its own new frames out of the
        // copy; that is not a reader holding the WAL back, and a moment later the copy is whole.
        std::string error;
        for (int attempt = 0; attempt < kCheckpointAttempts; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(kCheckpointRetryPause);
            error = PrefsDatabase::CheckpointWal(db_);
            if (error.empty()) break;
        }
        lock.lock();
        if (error.empty()) {
            syncedCommits_ = target;
            failing_ = false;
        } else if (!failing_) {
            failing_ = true;
            failure_ = std::move(error);
            failureNew_ = true;
        }
        synced_.notify_all();
    }
}

}  // namespace engine
