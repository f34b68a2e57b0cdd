#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/Runtime.h"

namespace engine {

class WebRequest;

// The process's libcurl multi handle and the requests it carries. A global engine system, so
// every runtime's frame polls it once, at its start, without waiting.
class WebSystem final : public EngineSystem {
public:
    // Created on first use: initialises libcurl once and joins the frame.
    static WebSystem& Instance();
    // Null before first use and after the process has begun tearing it down.
    static WebSystem* IfAlive();

    ~WebSystem() override;
    WebSystem(const WebSystem&) = delete;
    WebSystem& operator=(const WebSystem&) = delete;

    void BeginFrame() override;

    // An empty text on success, else why the transfer could not be handed to libcurl.
    const char* Add(WebRequest& request, void* easy);
    void Queue(WebRequest& request);
    // Takes the request out of the system (its transfer too, if still on the multi handle).
    void Forget(WebRequest& request);

    std::size_t RunningCount() const { return requests_.size(); }
    std::vector<WebRequest*> Requests() const { return requests_; }

private:
    WebSystem();

    void* multi_ = nullptr;  // CURLM*
    int transfers_ = 0;      // easy handles on the multi handle
    std::vector<WebRequest*> requests_;
};

}  // namespace engine
