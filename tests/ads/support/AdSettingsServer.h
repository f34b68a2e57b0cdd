#pragma once
#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace adtest {

// The publisher's ad-settings server, for tests: a real HTTP server on 127.0.0.1 (a free port)
// on its own thread, serving the files of a folder at "/" and answering chosen paths with a
// fault instead. Stopped (and any stalled answer released) when it goes out of scope.
//
//   adtest::AdSettingsServer server;
//   server.Put("advertisement_settings/com.example.game.xml", "<Root>...</Root>");
//   server.SetFault("advertisement_settings/ApplicationBrands.xml", adtest::Fault::Stall);
//   zunk::PublisherConfig::SetServerOverride(server.BaseURL());
//
// Paths are the decoded request paths without the leading '/'; a file name may hold blanks
// ("advertisement_settings/Default_ZUNK Games.xml" answers ".../Default_ZUNK%20Games.xml").
enum class Fault {
    None,
    NotFound,     // 404 with a small page
    ServerError,  // 500 with a small page
    Stall,        // no answer until the server stops: the client's timeout must end it
    Truncated,    // announces the file's length (at least 2 KB), sends half of it and closes
    Oversize,     // a well-formed document of oversizeBytes
};

class AdSettingsServer {
public:
    // Serves `root` (created if missing); without one, a fresh temporary folder that is removed
    // again by the destructor.
    explicit AdSettingsServer(std::filesystem::path root = {});
    ~AdSettingsServer();
    AdSettingsServer(const AdSettingsServer&) = delete;
    AdSettingsServer& operator=(const AdSettingsServer&) = delete;

    // "http://127.0.0.1:PORT/": the ad-settings server base URL.
    std::string BaseURL() const;
    const std::filesystem::path& root() const { return root_; }

    // Writes a file to serve (folders created as needed).
    void Put(const std::string& path, const std::string& body);
    // Copies a folder's files in (for the shipped samples).
    void PutTree(const std::filesystem::path& from);
    void SetFault(const std::string& path, Fault fault);
    void ClearFaults();

    // Requests received for a path, whatever was answered.
    int RequestCount(const std::string& path) const;
    int StallsWaiting() const;

    std::size_t oversizeBytes = 3u * 1024u * 1024u;

private:
    void Answer(const httplib::Request& req, httplib::Response& res);

    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    std::filesystem::path root_;
    bool ownRoot_ = false;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    int stalls_ = 0;
    std::map<std::string, Fault> faults_;
    std::map<std::string, int> counts_;
};

}  // namespace adtest
