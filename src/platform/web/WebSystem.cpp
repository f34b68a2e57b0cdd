/*
 * Carries web transfers on one libcurl multi handle, moved on by the frame loop. Add and Queue
 * list a request, BeginFrame completes the queued ones, drives libcurl and passes each finished
 * transfer to its request, and Forget takes a request out again. The list holds plain pointers and
 * owns nothing, so a request must be forgotten before it is destroyed.
 */
#include "platform/web/WebSystem.h"

#include <curl/curl.h>

#include <algorithm>
#include <string>

#include "platform/services/Log.h"
#include "platform/web/WebRequest.h"

namespace engine {

namespace {

WebSystem* alive = nullptr;

}  // namespace

WebSystem& WebSystem::Instance() {
    static WebSystem system;
    return system;
}

WebSystem* WebSystem::IfAlive() {
    return alive;
}

WebSystem::WebSystem() {
    if (CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        Log::Error(std::string("The web layer could not initialise libcurl: ") + curl_easy_strerror(code));
    } else if (!(multi_ = curl_multi_init())) {
        Log::Error("The web layer could not create its libcurl multi handle");
    } else {
        curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
    }
    // Joins the frame even when libcurl failed: multi_ is then null, Add refuses with a reason,
    // and queued requests still complete in BeginFrame.
    alive = this;
    Runtime::AddGlobalSystem(this);
}

// Requests end while multi_ still exists, because Forget needs it to detach their handles; the
// global cleanup has to come last.
WebSystem::~WebSystem() {
    Runtime::RemoveGlobalSystem(this);
    // Requests still held somewhere (a static, a leak) outlive the process's teardown; they end
    // as aborted and no longer touch libcurl.
    for (WebRequest* request : Requests()) request->Finish("aborted");
    alive = nullptr;
    if (multi_) curl_multi_cleanup(multi_);
    multi_ = nullptr;
    curl_global_cleanup();
}

const char* WebSystem::Add(WebRequest& request, void* easy) {
    if (!multi_) return "the web layer is not available (libcurl did not start)";
    if (CURLMcode code = curl_multi_add_handle(multi_, easy); code != CURLM_OK) {
        Log::Error(std::string("The web layer could not start a transfer: ") + curl_multi_strerror(code));
        return curl_multi_strerror(code);
    }
    ++transfers_;
    requests_.push_back(&request);
    return "";
}

void WebSystem::Queue(WebRequest& request) {
    // A request is listed once, so RunningCount does not count it twice.
    if (std::find(requests_.begin(), requests_.end(), &request) == requests_.end())
        requests_.push_back(&request);
}

void WebSystem::Forget(WebRequest& request) {
    std::erase(requests_, &request);
    if (request.easy_) {
        if (multi_) {
            // libcurl wants an easy handle off the multi handle before its cleanup.
            curl_multi_remove_handle(multi_, request.easy_);
            --transfers_;
        }
        curl_easy_cleanup(request.easy_);
        request.easy_ = nullptr;
    }
}

void WebSystem::BeginFrame() {
    // Links refused before they started, and file links read at once, complete now, so callers
    // always see a request finish in the frame loop, never inside Get.
    for (WebRequest* request : Requests())
        if (request->queued_) request->Finish(request->error_);

    // Queued requests are not counted in transfers_, and without a multi handle the count stays 0,
    // so libcurl is never polled with a null handle.
    if (transfers_ == 0) return;
    int running = 0;
    if (CURLMcode code = curl_multi_perform(multi_, &running); code != CURLM_OK)
        Log::Error(std::string("The web layer's transfers failed: ") + curl_multi_strerror(code));

    int left = 0;
    // One poll can end several transfers, so the messages are read until none is left.
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;  // the message dies with the handle
        char* owner = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
        if (owner) reinterpret_cast<WebRequest*>(owner)->FinishTransfer(static_cast<int>(result));
    }
}

}  // namespace engine
