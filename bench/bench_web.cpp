// The web layer's share of a frame: an engine frame with 16 requests in flight (connected, the
// server silent) against the same frame with none; and a whole 1 MiB loopback GET driven by
// frames, against the same transfer done by a blocking libcurl call (what a frame must never do).
// The unpaced loop runs frames back to back, so it counts many more frames than a game would.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/web/WebRequest.h"

namespace {

// Listens and never accepts: connections complete in the kernel, requests go out, no answer.
struct SilentListener {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    SilentListener() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(fd, 128);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~SilentListener() { ::close(fd); }
};

void BM_FrameWithoutRequests(benchmark::State& state) {
    engine::Runtime rt;
    for (auto _ : state) rt.Step();
}
BENCHMARK(BM_FrameWithoutRequests);

void BM_FrameWith16WaitingRequests(benchmark::State& state) {
    engine::Runtime rt;
    SilentListener silent;
    engine::WebRequestOptions options;
    options.timeoutSeconds = 600;
    std::vector<std::shared_ptr<engine::WebRequest>> requests;
    for (int i = 0; i < 16; ++i)
        requests.push_back(
            engine::WebRequest::Get("http://127.0.0.1:" + std::to_string(silent.port) + "/x", options));
    for (int i = 0; i < 20; ++i) rt.Step();  // connected and sent
    for (auto _ : state) rt.Step();
    for (const auto& r : requests)
        if (r->isDone()) state.SkipWithError(("a waiting request ended: " + r->error()).c_str());
}
BENCHMARK(BM_FrameWith16WaitingRequests);

struct BodyServer {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    BodyServer() {
        static const std::string body(1024 * 1024, 'b');
        server.Get("/body", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/octet-stream");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~BodyServer() {
        server.stop();
        thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/body"; }
};

std::size_t Collect(char*, std::size_t size, std::size_t count, void* total) {
    *static_cast<std::size_t*>(total) += size * count;
    return size * count;
}

void BM_Get1MiBBlockingBaseline(benchmark::State& state) {
    BodyServer server;
    CURL* easy = curl_easy_init();
    std::size_t total = 0;
    curl_easy_setopt(easy, CURLOPT_URL, server.Url().c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &total);
    for (auto _ : state) {
        total = 0;
        if (curl_easy_perform(easy) != CURLE_OK || total != 1024 * 1024)
            state.SkipWithError("transfer failed");
    }
    curl_easy_cleanup(easy);
}
BENCHMARK(BM_Get1MiBBlockingBaseline)->Unit(benchmark::kMicrosecond);

void BM_Get1MiBByFrames(benchmark::State& state) {
    BodyServer server;
    engine::Runtime rt;
    long long frames = 0;
    for (auto _ : state) {
        auto request = engine::WebRequest::Get(server.Url());
        while (!request->isDone()) {
            rt.Step();
            ++frames;
        }
        if (!request->succeeded() || request->bytes().size() != 1024 * 1024)
            state.SkipWithError("transfer failed");
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Get1MiBByFrames)->Unit(benchmark::kMicrosecond);

// Frames a millisecond apart, closer to a game's pace: the counter is what matters here, the
// time is mostly the pauses.
void BM_Get1MiBPacedFrames(benchmark::State& state) {
    BodyServer server;
    engine::Runtime rt;
    long long frames = 0;
    for (auto _ : state) {
        auto request = engine::WebRequest::Get(server.Url());
        while (!request->isDone()) {
            rt.Step();
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!request->succeeded()) state.SkipWithError("transfer failed");
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Get1MiBPacedFrames)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
