#pragma once
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace webtest {

// A real HTTP server on 127.0.0.1 (a free port) on its own thread, serving good answers and
// the faults a client must survive. Stopped when it goes out of scope.
//
//   /text               a short text                 /picture.png   the picture given
//   /status/N           status N with a small page   /stall         headers never come
//   /truncated          announces 1000 bytes, sends 100 and closes
//   /sized/N            N bytes with a Content-Length (octet-stream, not compressed)
//   /stream             octet-stream chunks without a length, until the client goes away
//   /compressible/N     N bytes of text (gzip-compressed when the client accepts it)
//   /redirect?to=URL    302 to URL                   /loop          302 to itself
class LoopbackServer {
public:
    static constexpr const char* kText = "hello from the loopback server";
    static constexpr std::size_t kStreamChunk = 16 * 1024;
    static constexpr std::size_t kStreamMax = 64u * 1024u * 1024u;

    explicit LoopbackServer(std::vector<std::uint8_t> picture = {});
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path) const;

    // What /stream sent before its client went away; `streamEnded` once the handler gave up.
    std::size_t streamedBytes() const { return streamed_.load(); }
    bool streamEnded() const { return streamEnded_.load(); }
    int stallsWaiting() const { return stalls_.load(); }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    std::vector<std::uint8_t> picture_;

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::atomic<int> stalls_{0};
    std::atomic<std::size_t> streamed_{0};
    std::atomic<bool> streamEnded_{false};
};

// An https server on 127.0.0.1 with a self-signed certificate (for 127.0.0.1) that no trust
// store knows: a client that verifies must refuse it. Serves /text.
class SelfSignedTlsServer {
public:
    // The certificate and key are written into `folder`.
    explicit SelfSignedTlsServer(const std::string& folder);
    ~SelfSignedTlsServer();
    SelfSignedTlsServer(const SelfSignedTlsServer&) = delete;
    SelfSignedTlsServer& operator=(const SelfSignedTlsServer&) = delete;
    std::string Url(const std::string& path) const;

private:
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = -1;
};

// A loopback port with a bound socket that does not listen: connections to it are refused.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = -1;
};

// A loopback port that listens but never answers a new connection: its accept queue is kept
// full, so the kernel drops further handshakes and a client's connect runs into its timeout.
class SilentPort {
public:
    SilentPort();
    ~SilentPort();
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    int port() const { return port_; }

private:
    int listener_ = -1;
    std::vector<int> fillers_;
    int port_ = -1;
};

}  // namespace webtest
