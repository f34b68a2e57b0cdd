#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>

namespace webtest {

LoopbackServer::LoopbackServer(std::vector<std::uint8_t> picture) : picture_(std::move(picture)) {
    // Each fault holds a worker for a while; keep-alive would hold more. One request per
    // connection and enough workers keep every case independent of the others.
    server_.new_task_queue = [] { return new httplib::ThreadPool(24); };
    server_.set_keep_alive_max_count(1);

    server_.Get("/text", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(kText, "text/plain");
    });
    server_.Get("/picture.png", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(reinterpret_cast<const char*>(picture_.data()), picture_.size(), "image/png");
    });
    server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        res.set_content("the server's own error page", "text/plain");
    });
    server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
        ++stalls_;
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait_for(lock, std::chrono::seconds(20), [this] { return stopping_; });
        --stalls_;
        res.set_content("too late", "text/plain");
    });
    server_.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(1000, "application/octet-stream",
                                 [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     if (offset > 0) return false;
                                     const std::string part(100, 't');
                                     sink.write(part.data(), part.size());
                                     return true;
                                 });
    });
    server_.Get(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::string(std::stoul(req.matches[1]), 's'), "application/octet-stream");
    });
    server_.Get(R"(/compressible/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::string(std::stoul(req.matches[1]), 'c'), "text/plain");
    });
    server_.Get("/stream", [this](const httplib::Request&, httplib::Response& res) {
        streamed_ = 0;
        streamEnded_ = false;
        res.set_chunked_content_provider(
            "application/octet-stream",
            [this](std::size_t, httplib::DataSink& sink) {
                const std::string chunk(kStreamChunk, 'z');
                if (streamed_ >= kStreamMax || !sink.write(chunk.data(), chunk.size())) return false;
                streamed_ += chunk.size();
                return true;
            },
            [this](bool) { streamEnded_ = true; });
    });
    server_.Get("/redirect", [](const httplib::Request& req, httplib::Response& res) {
        res.set_redirect(req.get_param_value("to"), 302);
    });
    server_.Get("/loop",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop", 302); });

    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the loopback server could not bind a port");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 2000 && !server_.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    server_.stop();
    thread_.join();
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

namespace {

// Made once with: openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes
//   -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -days 36500
const char* const kCertificate =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBjzCCATagAwIBAgIUSYbXUccSyAqK4tq8kW7VwVP7r+MwCgYIKoZIzj0EAwIw\n"
    "FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIyMzA4MDE1OFoYDzIxMjYxMTI5\n"
    "MDgwMTU4WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO\n"
    "PQMBBwNCAAQ6/Ok2KkADtiVFBco23a3w8go5ssMeIc/y/io0U9lFtpw+LiyZHZLt\n"
    "deRZJr+tfdhkmSyjKLyjZukOyZiey+Pro2QwYjAdBgNVHQ4EFgQUCpvM8naGC++X\n"
    "RRsD6cz6K/mDrGUwHwYDVR0jBBgwFoAUCpvM8naGC++XRRsD6cz6K/mDrGUwDwYD\n"
    "VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0cAMEQC\n"
    "IQClCwJi3FFIZfGskX1+ZyWGjgGlOzWouZS9iloAvprSZwIfH8I8VvlYVKtVqLQu\n"
    "QeVpVyyw0evOfA5IIx8FLm8IKw==\n"
    "-----END CERTIFICATE-----\n";
const char* const kPrivateKey =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgZN1pAs8HlM+mD7p1\n"
    "1TWSbaQVmKRSCta65NnPgvlxD0ShRANCAAQ6/Ok2KkADtiVFBco23a3w8go5ssMe\n"
    "Ic/y/io0U9lFtpw+LiyZHZLtdeRZJr+tfdhkmSyjKLyjZukOyZiey+Pr\n"
    "-----END PRIVATE KEY-----\n";

std::string WriteText(const std::string& path, const char* text) {
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

}  // namespace

SelfSignedTlsServer::SelfSignedTlsServer(const std::string& folder) {
    const std::string cert = WriteText(folder + "/loopback-cert.pem", kCertificate);
    const std::string key = WriteText(folder + "/loopback-key.pem", kPrivateKey);
    server_ = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
    if (!server_->is_valid()) throw std::runtime_error("the TLS server did not take its certificate");
    server_->Get("/text", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(LoopbackServer::kText, "text/plain");
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the TLS server could not bind a port");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    for (int i = 0; i < 2000 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

SelfSignedTlsServer::~SelfSignedTlsServer() {
    server_->stop();
    thread_.join();
}

std::string SelfSignedTlsServer::Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

namespace {

// A socket bound to a free loopback port; returns the port.
int BindLoopback(int fd) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("could not reserve a loopback port");
    return ntohs(address.sin_port);
}

}  // namespace

RefusingPort::RefusingPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    port_ = BindLoopback(fd_);
}

RefusingPort::~RefusingPort() {
    if (fd_ >= 0) ::close(fd_);
}

SilentPort::SilentPort() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    port_ = BindLoopback(listener_);
    if (::listen(listener_, 0) != 0) throw std::runtime_error("could not listen on a loopback port");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port_));
    for (int i = 0; i < 3; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (fd < 0) throw std::runtime_error("could not open a socket");
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));  // in progress or queued
        fillers_.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the handshakes settle
}

SilentPort::~SilentPort() {
    for (int fd : fillers_) ::close(fd);
    ::close(listener_);
}

}  // namespace webtest
