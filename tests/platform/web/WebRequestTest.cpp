/*
 * Runs WebRequest against real servers on the loopback interface and checks what a caller sees:
 * body, response code, error text, and when each appears. WebRequest::Get only starts a transfer;
 * frames stepped through the fixture's Runtime move it forward and then resume coroutines that
 * wait on it. The tests therefore start requests, pump frames until the requests are done, and
 * only then read results. Step also times each frame, so a transfer that blocks the frame fails
 * whichever test it happens in. WebProbe covers the coroutine side, and RunningCount shows whether
 * dropped or aborted requests have really gone.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "TestPictures.h"
#include "platform/core/EngineReset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Log.h"
#include "platform/web/WebRequest.h"

using namespace engine;
using webtest::LoopbackServer;

namespace webtest {

// Awaits one request in a coroutine and notes what it saw when it resumed.
class WebProbe : public Component {
    ENGINE_COMPONENT(WebProbe, Component)
public:
    // These three fields are written only after the await, so they keep their initial values while
    // the request runs.
    bool resumed = false;
    bool doneWhenResumed = false;
    std::string outcome;
    std::weak_ptr<WebRequest> watched;  // the coroutine alone holds the request

    // Both parameters are taken by value, so they live in the coroutine's own frame and not in the
    // caller's temporaries, which are gone by the time it resumes.
    Coroutine Fetch(std::string url, WebRequestOptions options) {
        auto request = WebRequest::Get(std::move(url), options);
        // Set before the await, so a test can lock it as soon as StartCoroutine has returned.
        // Being weak, it does not keep the request alive, and the tests can see when the coroutine
        // lets go.
        watched = request;
        co_await request;
        resumed = true;
        // Recorded here and not read by the test later, since by then the request would be done
        // even if the coroutine had resumed too early.
        doneWhenResumed = request->isDone();
        outcome = request->succeeded() ? request->text() : "error: " + request->error();
    }
};

ENGINE_REFLECT(WebProbe) {}

}  // namespace webtest

namespace {

using webtest::WebProbe;
using Clock = std::chrono::steady_clock;

// A frame that waits on the network is a bug, whatever the machine; this only has to be far
// above a normal frame and far below the timeouts the tests use.
constexpr auto kStepGuard = std::chrono::milliseconds(400);

bool Contains(const std::string& text, const std::string& fragment) {
    return text.find(fragment) != std::string::npos;
}

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, so that nothing left over from an earlier test in the same process is seen
        // by this one.
        engine::ResetEngineState(engine::ProcessStart::NewDevice);
        picture = webtest::EncodePng(8, 4, 4, webtest::Gradient(8, 4));
        server = std::make_unique<LoopbackServer>(picture);
        // The process id and the test name keep test processes that run side by side out of each
        // other's files.
        folder = std::filesystem::temp_directory_path() /
                 ("zunk-web-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        server.reset();
        std::filesystem::remove_all(folder);
    }

    // One frame, checked to come back promptly.
    void Step() {
        const auto start = Clock::now();
        rt.Step();
        const auto took = Clock::now() - start;
        // A non-fatal check: a slow frame is reported, but the test goes on to show how the
        // request ended.
        EXPECT_LT(took, kStepGuard) << "a frame waited "
                                    << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                                    << " ms";
    }
    // Frames (a little apart, as real ones are) until `done`; false if it never came.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(15)) {
        const auto deadline = Clock::now() + limit;
        // The condition is tested before the clock, so one that already holds needs no frame and
        // cannot time out.
        while (!done()) {
            if (Clock::now() > deadline) return false;
            Step();
            // Gives the server's threads time to work and keeps the loop from spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // True means the request ended, not that it succeeded. Callers check the outcome themselves.
    bool Pump(const std::shared_ptr<WebRequest>& request) {
        return PumpUntil([&] { return request->isDone(); });
    }
    std::string WriteFile(const std::string& name, const std::string& content) {
        const auto path = folder / name;
        // The stream is a temporary that closes at the end of this statement, so the content is
        // written out before the link is handed back.
        std::ofstream(path, std::ios::binary) << content;
        // The path is absolute, which gives the usual three slashes. It is not escaped, so a name
        // with a blank needs a link written by hand, as in the first test.
        return "file://" + path.string();
    }

    Runtime rt;
    std::vector<std::uint8_t> picture;
    std::unique_ptr<LoopbackServer> server;
    std::filesystem::path folder;
};

TEST_F(WebRequestTest, FetchesTextOverHttpThroughRedirectsAndFromFiles) {
    // Two files are written, but only this link is kept. The one with a blank in its name is
    // reached through %20 in the table.
    const std::string fileUrl = WriteFile("settings.xml", "<settings version=\"3\"/>");
    WriteFile("two words.xml", "<blank/>");
    struct Case {
        const char* name;
        std::string url;
        std::string body;
        long code;
    };
    // A file link has no HTTP status, so success comes with code 0 there. The redirect reports the
    // final 200 and not the 302 on the way, and an empty body still counts as a success.
    const Case cases[] = {
        {"http", server->Url("/text"), LoopbackServer::kText, 200},
        {"redirect to http", server->Url("/redirect?to=/text"), LoopbackServer::kText, 200},
        {"file link", fileUrl, "<settings version=\"3\"/>", 0},
        {"file link with an escaped blank", "file://" + (folder / "two%20words.xml").string(), "<blank/>", 0},
        {"file link to localhost", "file://localhost" + (folder / "settings.xml").string(),
         "<settings version=\"3\"/>", 0},
        {"empty body", server->Url("/sized/0"), "", 200},
        // Compressed on the wire, whole once unpacked.
        {"gzip", server->Url("/compressible/100000"), std::string(100000, 'c'), 200},
    };
    // Filled in the order of the cases, so the same index finds a request and what is expected of
    // it.
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (const Case& c : cases) requests.push_back(WebRequest::Get(c.url));
    for (const auto& r : requests) EXPECT_FALSE(r->isDone()) << "nothing completes inside Get";
    // RunningCount covers every request, so reaching zero means that all of them have ended, in
    // whatever order.
    ASSERT_TRUE(PumpUntil([&] { return WebRequest::RunningCount() == 0; }));

    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const WebRequest& r = *requests[i];
        EXPECT_TRUE(r.succeeded()) << r.error();
        EXPECT_EQ(r.error(), "");
        EXPECT_EQ(r.responseCode(), cases[i].code);
        EXPECT_EQ(r.text(), cases[i].body);
        EXPECT_EQ(r.bytes().size(), cases[i].body.size());
        // The link stays the one that was asked for, also after a redirect.
        EXPECT_EQ(r.url(), cases[i].url);
    }
}

TEST_F(WebRequestTest, EveryFaultEndsWithAClearError) {
    // These helpers hold their ports until the end of the test, so the refusing, silent and
    // untrusted answers last as long as the requests do.
    webtest::RefusingPort refusing;
    webtest::SilentPort silent;
    webtest::SelfSignedTlsServer tls(folder.string());
    const std::string bigFile = WriteFile("big.bin", std::string(5000, 'b'));
    const std::string secretFile = WriteFile("secret.txt", "a file a server must not point us at");
    // Opening a FIFO without a writer waits for one: the frame would hang on it.
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0644), 0);
    // Shared by the cases that are over the limit: 5000 bytes with an announced length, an endless
    // stream, a 5000-byte file, and 100000 bytes that travel compressed. The last one shows that
    // the limit applies to the unpacked body.
    WebRequestOptions small;
    small.maxBodyBytes = 1000;
    // Bounds the whole transfer, for the server that accepts the connection and then never sends
    // headers.
    WebRequestOptions quick;
    quick.timeoutSeconds = 0.2;
    WebRequestOptions quickConnect;  // the total would outlast the test's patience
    quickConnect.connectTimeoutSeconds = 0.2;
    quickConnect.timeoutSeconds = 60.0;
    struct Case {
        const char* name;
        std::string url;
        WebRequestOptions options;
        std::string fragment;  // what the error must say
        long code;
        bool keepsPage;  // an HTTP error page that arrived whole stays readable
    };
    // The code tells how far a transfer got. It is 0 when no HTTP status arrived or the link is a
    // file, 200 when good headers were followed by a bad body, and 302 when the redirect itself
    // was refused. The fragments are short because part of the wording comes from libcurl. The
    // FIFO and /dev/zero would block or never end if they were read, so they have to be refused by
    // their kind.
    const Case cases[] = {
        {"404", server->Url("/status/404"), {}, "HTTP error 404", 404, true},
        {"500", server->Url("/status/500"), {}, "HTTP error 500", 500, true},
        {"stalled past the total timeout", server->Url("/stall"), quick, "timed out", 0, false},
        {"truncated body", server->Url("/truncated"), {}, "partial", 200, false},
        {"body over the limit, announced", server->Url("/sized/5000"), small, "over the limit of 1000 bytes",
         200, false},
        {"body over the limit, unannounced", server->Url("/stream"), small, "over the limit of 1000 bytes",
         200, false},
        {"body over the limit once unpacked", server->Url("/compressible/100000"), small,
         "over the limit of 1000 bytes", 200, false},
        {"file over the limit", bigFile, small, "over the limit of 1000 bytes", 0, false},
        {"refused connection",
         "http://127.0.0.1:" + std::to_string(refusing.port()) + "/text",
         {},
         "Couldn't connect",
         0,
         false},
        // libcurl says "Failed to connect" or "Connection timeout", whichever of its timers fires first.
        {"connect timeout", "http://127.0.0.1:" + std::to_string(silent.port()) + "/text", quickConnect,
         "onnect", 0, false},
        {"redirect to ftp", server->Url("/redirect?to=ftp://127.0.0.1/x"), {}, "ftp", 302, false},
        {"redirect to a file", server->Url("/redirect?to=" + secretFile), {}, "file", 302, false},
        {"endless redirects", server->Url("/loop"), {}, "redirects", 302, false},
        {"missing file", "file://" + (folder / "no-such-file.xml").string(), {}, "file", 0, false},
        {"file link to a FIFO", "file://" + (folder / "pipe").string(), {}, "not a regular file", 0, false},
        {"file link to a device", "file:///dev/zero", {}, "not a regular file", 0, false},
        {"file link to a folder", "file://" + folder.string(), {}, "not a regular file", 0, false},
        {"file link to another host",
         "file://example.com" + (folder / "secret.txt").string(),
         {},
         "malformed URL",
         0,
         false},
        {"https with a certificate no one vouches for", tls.Url("/text"), {}, "certificate", 0, false},
        {"https to a plain http server",
         "https://127.0.0.1:" + std::to_string(server->port()) + "/text",
         {},
         "SSL",
         0,
         false},
    };
    // All at once: the one multi handle carries them side by side.
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (const Case& c : cases) requests.push_back(WebRequest::Get(c.url, c.options));
    // The longest limit the cases rely on is 0.2 seconds, well inside the 15 that PumpUntil
    // allows. The 60 seconds in quickConnect would run past it if the connect timeout did not
    // work.
    ASSERT_TRUE(PumpUntil([&] { return WebRequest::RunningCount() == 0; }));

    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const WebRequest& r = *requests[i];
        ASSERT_TRUE(r.isDone());
        EXPECT_FALSE(r.succeeded());
        EXPECT_TRUE(Contains(r.error(), cases[i].fragment)) << "error: " << r.error();
        EXPECT_EQ(r.responseCode(), cases[i].code) << "error: " << r.error();
        // A 404 or 500 page arrived whole and may help the caller, so it stays readable although
        // the request failed. For the other faults the body must be empty, even where some bytes
        // had arrived.
        if (cases[i].keepsPage) {
            EXPECT_EQ(r.text(), "the server's own error page");
        } else {
            EXPECT_TRUE(r.bytes().empty()) << "no partial body is handed out";
        }
    }
}

TEST_F(WebRequestTest, RefusedAndMalformedLinksFailAtTheNextPoll) {
    struct Case {
        const char* url;
        const char* fragment;
    };
    // These fail for one of three reasons: nothing to fetch, a scheme that is not accepted, or a
    // link that cannot be parsed. The address without a scheme counts as malformed and is not
    // completed to http, and neither is a raw line break let through.
    const Case cases[] = {
        {"", "empty URL"},
        {"ftp://127.0.0.1/file.txt", "refused URL scheme \"ftp\""},
        {"javascript:alert(1)", "refused URL scheme \"javascript\""},
        {"gopher://127.0.0.1/", "refused URL scheme \"gopher\""},
        {"data:text/plain,hello", "refused URL scheme \"data\""},
        {"http://", "malformed URL"},
        {"not a link", "malformed URL"},
        {"127.0.0.1/text", "malformed URL"},
        {"http://127.0.0.1/a\nb", "malformed URL"},
    };
    // Created before the requests, so it also catches anything logged while they are being
    // started.
    LogCapture log;
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (const Case& c : cases) requests.push_back(WebRequest::Get(c.url));
    // Even a link that can be refused at once is not done yet, so callers see the same order of
    // events for each kind of failure.
    for (const auto& r : requests) EXPECT_FALSE(r->isDone());
    // A single frame and no pumping, which is what shows that the refusal needs no more than the
    // next poll.
    Step();
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(cases[i].url);
        EXPECT_TRUE(requests[i]->isDone());
        EXPECT_TRUE(Contains(requests[i]->error(), cases[i].fragment)) << "error: " << requests[i]->error();
        EXPECT_EQ(requests[i]->responseCode(), 0);
    }
    EXPECT_EQ(WebRequest::RunningCount(), 0u);
    EXPECT_EQ(log.CountErrors(), 0) << "a refused link is the caller's to report";
}

TEST_F(WebRequestTest, FramesNeverWaitForAStalledServer) {
    WebRequestOptions options;
    options.timeoutSeconds = 1.0;  // well above kStepGuard, so a frame that waited would show
    auto stalled = WebRequest::Get(server->Url("/stall"), options);
    // The time check inside Step does the work here: a frame that waited for the headers would
    // take up to a second, against the guard of 400 ms.
    for (int frame = 0; frame < 5; ++frame) Step();
    EXPECT_FALSE(stalled->isDone());
    // Without this the stall might be only a connection still being set up, and the checks below
    // would prove less.
    ASSERT_TRUE(PumpUntil([&] { return server->stallsWaiting() == 1; })) << "the request reached the server";

    // Other transfers go on beside the stalled one.
    auto text = WebRequest::Get(server->Url("/text"));
    // Has to finish within the one second given to the stalled request, or the check that it is
    // still running would fail.
    ASSERT_TRUE(Pump(text));
    EXPECT_EQ(text->text(), LoopbackServer::kText);
    EXPECT_FALSE(stalled->isDone());

    ASSERT_TRUE(Pump(stalled));
    EXPECT_TRUE(Contains(stalled->error(), "timed out")) << stalled->error();
}

TEST_F(WebRequestTest, AnAwaitingCoroutineResumesInTheFrameTheRequestEnds) {
    // One probe for a success and one for a failure, because a failed request has to wake its
    // coroutine as well.
    auto* probe = GameObject::Create("probe")->AddComponent<WebProbe>();
    auto* failing = GameObject::Create("failing")->AddComponent<WebProbe>();
    probe->StartCoroutine(probe->Fetch(server->Url("/text"), {}));
    failing->StartCoroutine(failing->Fetch(server->Url("/status/404"), {}));
    // Fetch has already run up to its await, so watched is set. Holding the requests here keeps
    // isDone readable after the coroutines have ended and dropped theirs.
    auto fetched = probe->watched.lock();
    auto refused = failing->watched.lock();
    ASSERT_TRUE(fetched && refused);

    int frames = 0;
    // Bounded by frames and not by the clock. With a pause of at least 1 ms each, 5000 frames
    // leave at least five seconds.
    while (!(fetched->isDone() && refused->isDone()) && frames < 5000) {
        Step();
        ++frames;
        // The coroutine step comes after the poll in the same frame.
        EXPECT_EQ(probe->resumed, fetched->isDone());
        // Comparing for equality in each frame catches both mistakes: resuming before the request
        // is done, and resuming a frame late.
        EXPECT_EQ(failing->resumed, refused->isDone());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(frames, 1) << "a loopback GET still takes a few frames";
    EXPECT_TRUE(probe->doneWhenResumed);
    EXPECT_EQ(probe->outcome, LoopbackServer::kText);
    EXPECT_EQ(failing->outcome, "error: HTTP error 404");
    // Both coroutines ran to their end and none is left waiting.
    EXPECT_EQ(rt.RunningCoroutineCount(), 0u);
}

TEST_F(WebRequestTest, RequestsOutliveScenesAndDroppedOnesAreAborted) {
    // The check lets the test run more than once in one process without registering the scene
    // twice.
    if (!SceneManager::Exists("WebTestNext")) SceneManager::Register("WebTestNext", [] {});

    // Held by the test: it carries on across the scene change.
    WebRequestOptions options;
    // Long enough that neither stalled request times out during the few frames below, which would
    // lower the count for the wrong reason.
    options.timeoutSeconds = 3.0;
    auto held = WebRequest::Get(server->Url("/stall"), options);
    // Held only by a coroutine of a scene object: it goes with the scene.
    auto* probe = GameObject::Create("probe")->AddComponent<WebProbe>();
    probe->StartCoroutine(probe->Fetch(server->Url("/stall"), options));
    // Weak, so that the test does not become a second holder and keep the request alive past its
    // scene.
    std::weak_ptr<WebRequest> sceneBound = probe->watched;
    Step();
    EXPECT_EQ(WebRequest::RunningCount(), 2u);

    ASSERT_TRUE(SceneManager::LoadScene("WebTestNext"));
    // The frame after LoadScene brings the change. The probe goes with the old scene, and with it
    // the coroutine and the only strong reference to its request.
    Step();
    EXPECT_TRUE(sceneBound.expired());
    EXPECT_EQ(WebRequest::RunningCount(), 1u) << "the dropped request left the multi handle";
    EXPECT_FALSE(held->isDone());

    // Dropping the last holder outside any frame aborts at once too.
    std::weak_ptr<WebRequest> dropped = held;
    // No frame is stepped between this and the checks, so the count can only have dropped through
    // the release itself.
    held.reset();
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(WebRequest::RunningCount(), 0u);

    // The layer is still fine afterwards.
    auto after = WebRequest::Get(server->Url("/text"));
    // A transfer that completes now shows that pulling out two running ones left the shared state
    // usable.
    ASSERT_TRUE(Pump(after));
    EXPECT_TRUE(after->succeeded()) << after->error();
}

TEST_F(WebRequestTest, AbortAndTheClassResetEndRunningRequests) {
    auto* probe = GameObject::Create("probe")->AddComponent<WebProbe>();
    probe->StartCoroutine(probe->Fetch(server->Url("/stall"), {}));
    // Locked so that the test can call Abort and read the result while the coroutine is still
    // waiting.
    auto awaited = probe->watched.lock();
    auto other = WebRequest::Get(server->Url("/stall"));
    Step();

    // Takes effect inside the call: the request is done with its error before another frame runs.
    // The coroutine resumes only with the Step below.
    awaited->Abort();
    EXPECT_TRUE(awaited->isDone());
    EXPECT_EQ(awaited->error(), "aborted");
    Step();
    EXPECT_EQ(probe->outcome, "error: aborted") << "the awaiting coroutine resumes";

    // The test still holds other, so the reset cannot merely forget the request. It has to end it
    // with an error its holder can read.
    TypeRegistry::ResetClassState();  // a restart of the app
    EXPECT_TRUE(other->isDone());
    EXPECT_EQ(other->error(), "aborted");
    EXPECT_EQ(WebRequest::RunningCount(), 0u);

    auto done = WebRequest::Get(server->Url("/text"));
    ASSERT_TRUE(Pump(done));
    // Called after success, so the body and the result must survive it.
    done->Abort();
    EXPECT_TRUE(done->succeeded()) << "aborting a finished request changes nothing";
    EXPECT_EQ(done->text(), LoopbackServer::kText);
}

TEST_F(WebRequestTest, AnOversizeBodyIsCutOffNotBuffered) {
    WebRequestOptions options;
    // 256 * 1024 = 262144, the number expected in the message. The server would go on to 64 MiB if
    // it were not cut off.
    options.maxBodyBytes = 256 * 1024;
    auto request = WebRequest::Get(server->Url("/stream"), options);
    ASSERT_TRUE(Pump(request));
    EXPECT_TRUE(Contains(request->error(), "over the limit of 262144 bytes")) << request->error();
    EXPECT_TRUE(request->bytes().empty());

    // The server notices the closed connection once the socket buffers fill: far short of all
    // it had to send.
    ASSERT_TRUE(PumpUntil([&] { return server->streamEnded(); }));
    // A quarter of the maximum is 16 MiB. That leaves ample room for socket buffers and is still
    // far below what a client that read everything would have taken.
    EXPECT_LT(server->streamedBytes(), LoopbackServer::kStreamMax / 4) << server->streamedBytes();
}

TEST_F(WebRequestTest, PicturesDecodeFromTheBodyUnderTheLimit) {
    auto request = WebRequest::Get(server->Url("/picture.png"));
    ASSERT_TRUE(Pump(request));
    // Decoding is a separate step on the finished body, and comparing with Gradient shows that the
    // picture came through the transfer unchanged.
    const PictureResult decoded = request->DecodeTexture();
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(decoded.texture.width, 8);
    EXPECT_EQ(decoded.texture.height, 4);
    EXPECT_EQ(decoded.texture.rgba, webtest::Gradient(8, 4));

    WebRequestOptions tiny;
    // One less than the 8 * 4 = 32 pixels of the picture. The limit applies to decoding only, so
    // the download itself still succeeds.
    tiny.maxPicturePixels = 31;
    auto limited = WebRequest::Get(server->Url("/picture.png"), tiny);
    auto notPicture = WebRequest::Get(server->Url("/text"));
    auto missing = WebRequest::Get(server->Url("/status/404"));
    // No frame has run since Get, so the request is certainly unfinished. The call answers with an
    // error and does not wait.
    EXPECT_EQ(limited->DecodeTexture().error, "the request is still running");
    ASSERT_TRUE(PumpUntil([&] { return WebRequest::RunningCount() == 0; }));
    EXPECT_TRUE(Contains(limited->DecodeTexture().error, "over the limit of 31 pixels"));
    EXPECT_TRUE(Contains(notPicture->DecodeTexture().error, "not a PNG picture"));
    // A failed request passes its own error on, and its error page is not tried as a picture.
    EXPECT_EQ(missing->DecodeTexture().error, "HTTP error 404");
}

}  // namespace
