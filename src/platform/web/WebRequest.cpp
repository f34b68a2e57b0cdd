/*
 * Fetches http and https links through libcurl and reads file links from disk, with one way of
 * finishing for both. Get checks the URL and either hands a transfer to WebSystem or queues a
 * request whose outcome is already known. While a transfer runs, libcurl passes data to OnBody;
 * FinishTransfer then turns the result into a body, a response code and an error text. libcurl
 * holds the request's plain address, so the transfer must be released before the request goes
 * away.
 */
#include "platform/web/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <utility>

#include "platform/services/FileRead.h"
#include "platform/services/Log.h"
#include "platform/web/WebSystem.h"

namespace engine {

ENGINE_REFLECT(WebRequest) {
    ENGINE_RESET(&WebRequest::AbortAll);
}

namespace {

// A longer chain makes libcurl fail the transfer, which ends a redirect loop.
constexpr long kMaxRedirects = 5;

// 2.5 s becomes 2500 ms. Anything longer than a day, infinity included, becomes 86400000 ms, which
// fits even a 32-bit long.
long Milliseconds(double seconds) {
    if (!(seconds > 0.001)) return 1;  // NaN and non-positive too: curl reads 0 as "no limit"
    return static_cast<long>(std::min(seconds * 1000.0, 24.0 * 3600.0 * 1000.0));
}

// Works on ASCII letters alone, so the result does not depend on the locale.
std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The scheme as RFC 3986 spells it (a letter, then letters, digits, '+', '-', '.'), up to the
// colon; empty when the text does not start with one.
std::string SchemeOf(const std::string& url) {
    const auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (url.empty() || !isAlpha(url[0])) return {};
    for (std::size_t i = 1; i < url.size(); ++i) {
        const char c = url[i];
        if (c == ':') return LowerAscii(url.substr(0, i));
        if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return {};
    }
    return {};
}

// Empty when the link may be fetched, else why not.
std::string CheckUrl(const std::string& url) {
    if (url.empty()) return "empty URL";
    // Read as unsigned, since a signed char would make UTF-8 bytes from 0x80 up negative and so
    // count them as control characters.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return "malformed URL (control characters)";
    const std::string scheme = SchemeOf(url);
    if (scheme.empty()) return "malformed URL (no scheme)";
    if (scheme != "http" && scheme != "https" && scheme != "file")
        return "refused URL scheme \"" + scheme + "\" (only http, https and file links)";

    // Parsed only to find out whether libcurl accepts the link; the parsed form is thrown away and
    // the transfer gets the original text.
    CURLU* parsed = curl_url();
    if (!parsed) return "could not parse the URL (out of memory)";
    std::string problem;
    if (CURLUcode code = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0); code != CURLUE_OK)
        problem = std::string("malformed URL (") + curl_url_strerror(code) + ")";
    curl_url_cleanup(parsed);
    return problem;
}

// The local path a file link names (percent escapes decoded), or an error. libcurl's parser
// already refuses a file link to another host.
std::string FilePathOf(const std::string& url, std::filesystem::path& path) {
    CURLU* parsed = curl_url();
    if (!parsed) return "could not parse the URL (out of memory)";
    std::string problem;
    // Stays null when parsing fails, which curl_free accepts, so one cleanup path serves all
    // outcomes.
    char* decoded = nullptr;
    if (CURLUcode code = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0); code != CURLUE_OK) {
        problem = std::string("malformed URL (") + curl_url_strerror(code) + ")";
    } else if (code = curl_url_get(parsed, CURLUPART_PATH, &decoded, CURLU_URLDECODE); code != CURLUE_OK) {
        problem = std::string("malformed file link (") + curl_url_strerror(code) + ")";
    } else {
        // Copied into the path here, because the decoded text is freed below.
        path = decoded;
    }
    curl_free(decoded);
    curl_url_cleanup(parsed);
    return problem;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, WebRequestOptions options) {
    auto request = std::make_shared<WebRequest>(PassKey{}, std::move(url), options);
    // The argument has been moved from, so the URL is read from the request from here on.
    std::string problem = CheckUrl(request->url_);
    const bool fileLink = problem.empty() && SchemeOf(request->url_) == "file";
    if (problem.empty()) problem = fileLink ? request->ReadFileLink() : request->StartTransfer();
    // Both complete at the next poll, so callers always see a request finish in the frame loop.
    if (!problem.empty() || fileLink) {
        // Empty for a file link that was read successfully. The request is not done yet: done_
        // stays false until Finish runs.
        request->error_ = std::move(problem);
        request->queued_ = true;
        WebSystem::Instance().Queue(*request);
    }
    return request;
}

std::string WebRequest::ReadFileLink() {
    std::filesystem::path path;
    if (std::string problem = FilePathOf(url_, path); !problem.empty()) return problem;
    // Read here rather than by libcurl, which opens whatever the path names and waits: a FIFO or a
    // device behind a link would block the frame.
    FileText file = ReadRegularFile(path, options_.maxBodyBytes);
    if (file.status == FileReadStatus::TooLarge)
        return "response body over the limit of " + std::to_string(options_.maxBodyBytes) + " bytes";
    if (!file.ok()) return file.error;
    body_.assign(file.text.begin(), file.text.end());
    return {};
}

WebRequest::WebRequest(PassKey, std::string url, const WebRequestOptions& options)
    : url_(std::move(url)), options_(options), curlError_(new char[CURL_ERROR_SIZE]) {
    // An empty text means libcurl left no detail; FinishTransfer tests for that before adding it
    // to the error.
    curlError_[0] = '\0';
}

// Detaches the transfer first, since libcurl would otherwise go on writing to a request that no
// longer exists.
WebRequest::~WebRequest() {
    ReleaseTransfer();
}

// Returns an empty string once the transfer is under way. Until then the easy handle belongs to
// this function, which cleans it up on each failure.
std::string WebRequest::StartTransfer() {
    WebSystem& system = WebSystem::Instance();
    CURL* easy = curl_easy_init();
    if (!easy) {
        Log::Error("The web layer could not create a transfer for " + url_);
        return "could not create a transfer";
    }
    // curl_off_t is signed, so a limit above its maximum, such as the largest size_t, is clamped
    // instead of turning negative.
    const curl_off_t maxBody = static_cast<curl_off_t>(std::min<std::uint64_t>(
        options_.maxBodyBytes, static_cast<std::uint64_t>(std::numeric_limits<curl_off_t>::max())));
    // Every option that guards the transfer must take; a libcurl without one is not used.
    const CURLcode codes[] = {
        curl_easy_setopt(easy, CURLOPT_URL, url_.c_str()),
        // File links never reach libcurl (see ReadFileLink).
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"),
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"),
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L),
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects),
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options_.connectTimeoutSeconds)),
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(options_.timeoutSeconds)),
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, maxBody),
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L),
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L),
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L),
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody),
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this),
        curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<char*>(this)),
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, curlError_.get()),
    };
    for (CURLcode code : codes) {
        if (code != CURLE_OK) {
            Log::Error("The web layer could not configure a transfer: " +
                       std::string(curl_easy_strerror(code)));
            curl_easy_cleanup(easy);
            return std::string("could not configure the transfer (") + curl_easy_strerror(code) + ")";
        }
    }
    // Compressed bodies are welcome; the size limit applies to what they unpack to.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "ZUNKDrive/1.0");

    // easy_ is set only after this succeeds; set earlier, a failure here would leave it pointing
    // at a handle already cleaned up.
    const std::string problem = system.Add(*this, easy);
    if (!problem.empty()) {
        curl_easy_cleanup(easy);
        return problem;
    }
    easy_ = easy;
    return {};
}

std::size_t WebRequest::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto& request = *static_cast<WebRequest*>(self);
    const std::size_t bytes = size * count;
    // The body never grows past the limit, so the subtraction cannot wrap. With a limit of 1000
    // and 900 bytes held, 100 more are taken and 101 stop the transfer.
    if (bytes > request.options_.maxBodyBytes - request.body_.size()) {
        request.overLimit_ = true;  // a short count makes libcurl stop the transfer
        return 0;
    }
    // On the first data, makes room for the announced length to save regrowing. It is only a hint:
    // it may be missing, or count the compressed bytes rather than the unpacked ones, and one over
    // the limit is ignored.
    if (request.body_.empty()) {
        curl_off_t announced = -1;
        curl_easy_getinfo(request.easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        if (announced > 0 && static_cast<std::uint64_t>(announced) <= request.options_.maxBodyBytes)
            request.body_.reserve(static_cast<std::size_t>(announced));
    }
    request.body_.insert(request.body_.end(), data, data + bytes);
    return bytes;
}

void WebRequest::FinishTransfer(int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    // Must come before Finish, which releases the handle this reads from.
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &responseCode_);
    std::string problem;
    // Tested first because a transfer stopped by OnBody ends with libcurl's general write error,
    // which would hide the real cause. CURLE_FILESIZE_EXCEEDED is libcurl's own refusal, for
    // instance of an announced length over the limit.
    if (overLimit_ || code == CURLE_FILESIZE_EXCEEDED) {
        problem = "response body over the limit of " + std::to_string(options_.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        problem = curl_easy_strerror(code);
        if (curlError_[0] != '\0') problem += std::string(": ") + curlError_.get();
    } else if (responseCode_ >= 400) {
        problem = "HTTP error " + std::to_string(responseCode_);
    }
    // Partial data is never handed out; an error page that arrived whole is.
    const bool wholeErrorPage = code == CURLE_OK && !overLimit_ && responseCode_ >= 400;
    // A 404 whose page arrived whole keeps both its body and its error, while a timeout halfway
    // through keeps only the error.
    if (!problem.empty() && !wholeErrorPage) body_.clear();
    Finish(std::move(problem));
}

// Shared end of transfers and aborts. The handle is let go before the request is marked done, and
// the cached text is dropped so that text() copies the final body.
void WebRequest::Finish(std::string error) {
    ReleaseTransfer();
    error_ = std::move(error);
    done_ = true;
    textReady_ = false;
}

// Runs from Finish and again from the destructor, so a repeat must do no harm. Without a live
// WebSystem the handle is cleaned up here, and nulling easy_ prevents a second cleanup.
void WebRequest::ReleaseTransfer() {
    queued_ = false;
    if (WebSystem* system = WebSystem::IfAlive()) {
        system->Forget(*this);
    } else if (easy_) {
        curl_easy_cleanup(easy_);
        easy_ = nullptr;
    }
}

const std::string& WebRequest::text() const {
    if (!textReady_) {
        // While the request runs, each call copies the whole body so far and overwrites the text
        // that earlier references point to. Once it is done, the copy is made once and reused.
        text_.assign(body_.begin(), body_.end());
        textReady_ = done_;  // a running body still grows
    }
    return text_;
}

PictureResult WebRequest::DecodeTexture() const {
    PictureResult result;
    if (!done_) {
        result.error = "the request is still running";
        return result;
    }
    // Comes before decoding because an HTTP error may have left an error page in the body, which
    // is not the picture asked for.
    if (!error_.empty()) {
        result.error = error_;
        return result;
    }
    return DecodePicture(body_, options_.maxPicturePixels);
}

void WebRequest::Abort() {
    // A finished request keeps its body and error; aborting it changes nothing.
    if (done_) return;
    body_.clear();
    Finish("aborted");
}

std::size_t WebRequest::RunningCount() {
    // Without a live WebSystem nothing can be running, so the count is 0.
    WebSystem* system = WebSystem::IfAlive();
    return system ? system->RunningCount() : 0;
}

// Registered above as the class's reset. Each unfinished request ends with the error "aborted", so
// whoever still holds one sees it done instead of waiting.
void WebRequest::AbortAll() {
    if (WebSystem* system = WebSystem::IfAlive())
        for (WebRequest* request : system->Requests()) request->Abort();
}

}  // namespace engine
