#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/async_operation.h"
#include "platform/util/file.h"

namespace stage {

struct WebResponse {
    /// The HTTP status; 0 when no response arrived.
    long statusCode = 0;
    /// Empty on success; otherwise what went wrong, for logs.
    std::string error;
    Bytes body;

    bool isNetworkError() const { return statusCode == 0; }
    bool isHttpError() const { return statusCode >= 400; }
    bool succeeded() const { return !isNetworkError() && !isHttpError() && error.empty(); }
};

struct WebRequestOptions {
    /// The whole request; 0 for no limit.
    int timeoutSeconds = 0;
    /// Fails when nothing arrives for this long; 0 for no limit.
    int stallSeconds = 0;
};

/// A GET request, carried out on a worker thread; it finishes on the main thread, in the completions stage, so a
/// routine can `co_await` it. A stepped run finishes it before the next frame.
///
/// Only https:// with a verified certificate, or plain http:// to a loopback address, is fetched; a redirect may only
/// lead to https://. Anything else fails at once with an error, before any connection is made.
class WebRequest : public AsyncOperation {
public:
    using Options = WebRequestOptions;

    static std::shared_ptr<WebRequest> Get(std::string url, Options options = {});

    const std::string& url() const { return _url; }
    /// Valid once isDone().
    const WebResponse& response() const { return _response; }
    /// Hands the body over; for large downloads.
    Bytes TakeBody() { return std::move(_response.body); }

private:
    friend class WebWorker;
    explicit WebRequest(std::string url) : _url(std::move(url)) {}

    std::string _url;
    WebResponse _response;
};

}  // namespace stage
