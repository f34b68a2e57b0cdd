#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/prefs/PlayerPrefs.h"
#include "support/RunInChild.h"

namespace prefs_test {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "zunk-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Every test starts and ends with the store at process-start state.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty()) << "no temporary folder";
        engine::PlayerPrefs::ResetForTests();
    }
    void TearDown() override { engine::PlayerPrefs::ResetForTests(); }

    fs::path File() const { return folder_.path() / "prefs.db"; }
    // Drops the in-memory map and loads the file again, as a new run of the game would.
    void Restart() {
        engine::PlayerPrefs::ResetForTests();
        engine::PlayerPrefs::Open(File());
        ASSERT_TRUE(engine::PlayerPrefs::IsOpen());
    }

    TempFolder folder_;
};

inline std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A second connection to the file, to look at it from outside the store.
class RawDb {
public:
    explicit RawDb(const fs::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK)
            ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db_);
    }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Returns SQLite's result code.
    int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
    // First column of the first row as an integer (-1 if there is no row or the query fails).
    std::int64_t Int(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        std::int64_t result = -1;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            result = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return result;
    }
    std::int64_t Rows() { return Int("SELECT count(*) FROM prefs"); }
    // Changes whenever another connection commits to the file.
    std::int64_t DataVersion() { return Int("PRAGMA data_version"); }

private:
    sqlite3* db_ = nullptr;
};

using testsupport::RunInChild;

}  // namespace prefs_test
