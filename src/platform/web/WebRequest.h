#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/Reflection.h"
#include "platform/web/Picture.h"

namespace engine {

class WebSystem;

struct WebRequestOptions {
    // Both at least one millisecond; a transfer is never left without a deadline.
    double connectTimeoutSeconds = 10.0;
    double timeoutSeconds = 30.0;  // the whole transfer, redirects included
    std::size_t maxBodyBytes = 4u * 1024u * 1024u;
    std::size_t maxPicturePixels = kDefaultMaxPicturePixels;  // for DecodeTexture
};

// A GET of an http, https or file link, carried out by the process's one libcurl multi handle,
// which a global engine system polls once per frame without waiting: the frame never blocks on
// the network, and no thread of ours is involved.
//
// The request belongs to whoever holds it, not to a scene object, so it carries on across scene
// changes. Once every holder has let go it is aborted and its connection released.
//
// Main thread only, like the rest of the engine. Timeouts run on wall-clock time: the time scale
// does not stretch them.
//
// Every failure ends in isDone() with a non-empty error(): a refused or malformed link (at the
// next poll), a connection refused or timed out, a broken or truncated transfer, a body over
// maxBodyBytes (aborted as soon as it goes over), an HTTP status of 400 or more, a redirect
// to anything but http or https, a file link to a missing file, to anything but a regular file
// (a FIFO or a device) or to another host.
//
// A file link is read at once from the local disk, regular files only, and completes at the next
// poll like any other request.
class WebRequest {
    ENGINE_CLASS(WebRequest)
    struct PassKey {};

public:
    // Keep the result: a request nobody holds is aborted at once.
    [[nodiscard]] static std::shared_ptr<WebRequest> Get(std::string url, WebRequestOptions options = {});

    WebRequest(PassKey, std::string url, const WebRequestOptions& options);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool isDone() const { return done_; }
    // Empty while running and after a success.
    const std::string& error() const { return error_; }
    bool succeeded() const { return done_ && error_.empty(); }
    // The last HTTP status received; 0 for file links and when no response came.
    long responseCode() const { return responseCode_; }
    const std::string& url() const { return url_; }
    const WebRequestOptions& options() const { return options_; }

    // The body. After a failure it is empty, except for an HTTP error status, where it is the
    // page the server sent along.
    const std::vector<std::uint8_t>& bytes() const { return body_; }
    const std::string& text() const;

    // The body as a picture, limited to options().maxPicturePixels.
    PictureResult DecodeTexture() const;

    // Stops the transfer; a running request ends with the error "aborted".
    void Abort();

    // Requests started and not yet done, in the whole process.
    static std::size_t RunningCount();
    // Aborts every running request: the process-start state has none.
    static void AbortAll();

private:
    friend class WebSystem;
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
    std::string StartTransfer();
    std::string ReadFileLink();
    void FinishTransfer(int curlCode);
    void Finish(std::string error);
    void ReleaseTransfer();

    std::string url_;
    WebRequestOptions options_;
    void* easy_ = nullptr;  // CURL*; null once the transfer is over
    bool queued_ = false;   // refused before starting; completes at the next poll
    bool done_ = false;
    bool overLimit_ = false;
    long responseCode_ = 0;
    std::string error_;
    std::vector<std::uint8_t> body_;
    mutable std::string text_;  // the body as text, kept once the request is done
    mutable bool textReady_ = false;
    std::unique_ptr<char[]> curlError_;
};

// co_await request: resumes in the first coroutine step after the request is done.
inline WaitUntil operator co_await(std::shared_ptr<WebRequest> request) {
    return WaitUntil{[request] { return !request || request->isDone(); }};
}

}  // namespace engine
