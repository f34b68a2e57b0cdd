/*
 * Runs an HTTP server on a background thread and answers each request from a folder or with a
 * fault chosen for that path. The test thread sets faults and reads counters while pool threads
 * run Answer, so faults_, counts_, stalls_ and stopping_ are touched only under mutex_. The
 * constructor returns once the server is listening or its wait has run out. The destructor must
 * release stalled answers before it stops the server and joins the thread.
 */
#include "ads/support/AdSettingsServer.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace adtest {
namespace {

// The process id separates parallel test programs and the counter separates servers within one:
// process 4321 gets "zunk-adserver-4321-0", then "-1". A folder left by an earlier process with
// the same id is emptied first.
std::filesystem::path FreshTempFolder() {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("zunk-adserver-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Checked part by part: "a/b.xml" passes, while "", "/a" and "a/../b" are refused, even where the
// ".." would stay inside the folder.
bool SafeRelative(const std::string& path) {
    if (path.empty()) return false;
    for (const auto& part : std::filesystem::path(path))
        if (part == ".." || part.is_absolute() || part.has_root_name()) return false;
    return true;
}

// The 7 is the length of "</Root>". Whole events are added while the result stays below `bytes`,
// so the document ends less than or exactly one event short of it and is still complete XML.
std::string OversizeDocument(std::size_t bytes) {
    std::string doc = "<Root>";
    const std::string event =
        "<Advertisement Name=\"GameComplete\" ><AdvertisementType Name=\"Admob\" "
        "><Percentage>100</Percentage>"
        "</AdvertisementType></Advertisement>";
    while (doc.size() + event.size() + 7 < bytes) doc += event;
    doc += "</Root>";
    return doc;
}

}  // namespace

AdSettingsServer::AdSettingsServer(std::filesystem::path root) : root_(std::move(root)) {
    // Only a folder made here is marked as owned; a folder passed in by the caller survives the
    // destructor.
    if (root_.empty()) {
        root_ = FreshTempFolder();
        ownRoot_ = true;
    }
    std::filesystem::create_directories(root_);
    // A stalled answer holds its worker; one request per connection keeps the cases apart.
    server_.new_task_queue = [] { return new httplib::ThreadPool(16); };
    server_.set_keep_alive_max_count(1);
    // The group captures the path without its leading slash, which Answer reads as matches[1].
    server_.Get(R"(/(.*))",
                [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });

    // Binding happens before the thread starts, so port_ is final before BaseURL can be called or
    // another thread exists.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the ad-settings test server could not bind a port");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits for the listening loop, for at most 2000 sleeps of a millisecond, so that a request or
    // a quick destruction does not come before the server runs.
    for (int i = 0; i < 2000 && !server_.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

AdSettingsServer::~AdSettingsServer() {
    {
        // Set under the mutex so that a stalled worker cannot test the flag, miss the change and
        // then sleep through the notification.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    server_.stop();
    thread_.join();
    if (ownRoot_) {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
}

std::string AdSettingsServer::BaseURL() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

void AdSettingsServer::Put(const std::string& path, const std::string& body) {
    if (!SafeRelative(path)) throw std::invalid_argument("not a path inside the server folder: " + path);
    auto file = root_ / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << body;
}

void AdSettingsServer::PutTree(const std::filesystem::path& from) {
    std::filesystem::copy(
        from, root_,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

// The fault applies to every later request for the path until it is replaced or cleared; answering
// does not use it up.
void AdSettingsServer::SetFault(const std::string& path, Fault fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_[path] = fault;
}

void AdSettingsServer::ClearFaults() {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.clear();
}

int AdSettingsServer::RequestCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
}

int AdSettingsServer::StallsWaiting() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stalls_;
}

void AdSettingsServer::Answer(const httplib::Request& req, httplib::Response& res) {
    const std::string path = req.matches[1];
    Fault fault = Fault::None;
    {
        // The lock ends with this block. Stall takes the same non-recursive mutex again, and file
        // reading must not hold up other requests.
        std::lock_guard<std::mutex> lock(mutex_);
        ++counts_[path];
        if (auto it = faults_.find(path); it != faults_.end()) fault = it->second;
    }

    switch (fault) {
        case Fault::NotFound:
            res.status = 404;
            res.set_content("no such document", "text/plain");
            return;
        case Fault::ServerError:
            res.status = 500;
            res.set_content("the server broke", "text/plain");
            return;
        case Fault::Stall: {
            std::unique_lock<std::mutex> lock(mutex_);
            ++stalls_;
            // Waiting gives up the mutex, so other requests go on. Only the destructor sets
            // stopping_; otherwise the stall ends after 30 seconds. ClearFaults does not release
            // it.
            wake_.wait_for(lock, std::chrono::seconds(30), [this] { return stopping_; });
            --stalls_;
            res.status = 503;
            return;
        }
        case Fault::Oversize:
            res.set_content(OversizeDocument(oversizeBytes), "application/xml");
            return;
        // None and Truncated both need the file, so a truncated answer for an absent file is still
        // a 404.
        default:
            break;
    }

    std::string body;
    const auto file = root_ / path;
    std::error_code ec;
    if (!SafeRelative(path) || !std::filesystem::is_regular_file(file, ec)) {
        res.status = 404;
        res.set_content("no such document", "text/plain");
        return;
    }
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        body = std::move(text).str();
    }
    const char* type = file.extension() == ".png" ? "image/png" : "application/xml";

    if (fault == Fault::Truncated) {
        // A 300-byte file is padded to 2048 bytes, announced as 2048, and 1024 are sent; a
        // 5000-byte file sends 2500.
        if (body.size() < 2048) body.resize(2048, ' ');
        // The provider runs after Answer has returned, so the lambda must share ownership of the
        // text.
        auto shared = std::make_shared<std::string>(std::move(body));
        res.set_content_provider(shared->size(), type,
                                 [shared](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     // The first call has offset 0 and writes half. The next one
                                     // starts at that half, and returning false ends the transfer
                                     // short of the announced length.
                                     if (offset > 0) return false;  // close mid-body
                                     sink.write(shared->data(), shared->size() / 2);
                                     return true;
                                 });
        return;
    }
    res.set_content(body, type);
}

}  // namespace adtest
