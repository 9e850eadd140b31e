/*
 * Fetches web addresses with libcurl on a single worker thread. WebRequest::Get loads the library,
 * checks the address and queues an accepted request; the worker starts the transfer, gathers the
 * body and posts the response to Completions, where the request is filled in and finished. A
 * refused request skips the worker but finishes by the same route. The mutex guards the incoming
 * queue alone: while the worker thread runs, other threads touch the multi handle only to wake it.
 */
#include "platform/web/web_request.h"

#include <curl/curl.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/engine/completions.h"
#include "platform/util/error.h"
#include "platform/util/format.h"
#include "platform/util/shared_library.h"

namespace stage {
namespace {

/// The web library, loaded when the first request is made: it and what it stands on are a fifth of the libraries
/// that the player would otherwise load before its first frame. Each field is the library's function of that name.
struct Curl {
    // decltype takes just the type from curl's header, so calls through these fields need no link
    // to the library.
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_url) url;
    decltype(&::curl_url_set) url_set;
    decltype(&::curl_url_get) url_get;
    decltype(&::curl_url_cleanup) url_cleanup;
    decltype(&::curl_free) free;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_wakeup) multi_wakeup;
    decltype(&::curl_multi_cleanup) multi_cleanup;

    /// Loaded once for the run; null, after its error line, when it cannot be.
    static const LoadedLibrary<Curl>& Get() {
        static const LoadedLibrary<Curl> curl("libcurl.so.4", "web requests cannot be made", Find);
        return curl;
    }

private:
    // The first function that is not found throws, and LoadedLibrary then keeps no table at all,
    // so callers never see a partly filled one.
    static void Find(const SharedLibrary& library, Curl& curl) {
        library.Find(curl.global_init, "curl_global_init");
        library.Find(curl.url, "curl_url");
        library.Find(curl.url_set, "curl_url_set");
        library.Find(curl.url_get, "curl_url_get");
        library.Find(curl.url_cleanup, "curl_url_cleanup");
        library.Find(curl.free, "curl_free");
        library.Find(curl.easy_init, "curl_easy_init");
        library.Find(curl.easy_setopt, "curl_easy_setopt");
        library.Find(curl.easy_getinfo, "curl_easy_getinfo");
        library.Find(curl.easy_strerror, "curl_easy_strerror");
        library.Find(curl.easy_cleanup, "curl_easy_cleanup");
        library.Find(curl.multi_init, "curl_multi_init");
        library.Find(curl.multi_add_handle, "curl_multi_add_handle");
        library.Find(curl.multi_remove_handle, "curl_multi_remove_handle");
        library.Find(curl.multi_perform, "curl_multi_perform");
        library.Find(curl.multi_info_read, "curl_multi_info_read");
        library.Find(curl.multi_poll, "curl_multi_poll");
        library.Find(curl.multi_wakeup, "curl_multi_wakeup");
        library.Find(curl.multi_cleanup, "curl_multi_cleanup");
        // Once, before any other call and before the worker thread starts.
        curl.global_init(CURL_GLOBAL_DEFAULT);
    }
};

bool IsLoopback(std::string_view host) {
    return host == "localhost" || host == "[::1]" || host == "::1" || host.starts_with("127.");
}

// Why the address may not be fetched, or nothing when it may.
std::optional<std::string> Refusal(const Curl& curl, const std::string& url) {
    CURLU* parsed = curl.url();
    // Both start as null so that the cleanup below serves every outcome; curl_free accepts null.
    char* scheme = nullptr;
    char* host = nullptr;
    std::optional<std::string> refusal;
    // Without flags curl does not guess a scheme, so "example.com/a" is refused as no web address.
    if (curl.url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        curl.url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
        curl.url_get(parsed, CURLUPART_HOST, &host, 0) != CURLUE_OK) {
        refusal = Format("\"{0}\" is no web address", url);
    } else if (std::string_view(scheme) == "http" && !IsLoopback(host)) {
        refusal = Format("refused to fetch {0}: plain http is only for loopback addresses", url);
    } else if (std::string_view(scheme) != "https" && std::string_view(scheme) != "http") {
        refusal = Format("refused to fetch {0}: only https and loopback http are fetched", url);
    }
    curl.free(scheme);
    curl.free(host);
    curl.url_cleanup(parsed);
    return refusal;
}

// Curl calls this for each piece of a body as it arrives, during multi_perform. Returning any
// other number than the bytes given would abort the transfer.
size_t Receive(char* data, size_t size, size_t count, void* body) {
    static_cast<Bytes*>(body)->append(data, size * count);
    return size * count;
}

}  // namespace

// The one thread that carries out every request, through curl's multi interface.
class WebWorker {
public:
    static WebWorker& Instance(const Curl& curl) {
        // Made on the first accepted request, after the function table, which is also a static.
        // Statics are destroyed in reverse order, so the table is still there when the destructor
        // below calls through it.
        static WebWorker worker(curl);
        return worker;
    }

    void Add(std::shared_ptr<WebRequest> request, WebRequest::Options options) {
        {
            const std::lock_guard lock(_mutex);
            // The PendingWork is made in the caller's thread and travels with the job, so it
            // covers the time in the queue as well as the transfer.
            _incoming.push_back({std::move(request), options, PendingWork()});
        }
        // Cuts short the worker's poll, which could otherwise wait up to a second. A wakeup sent
        // while the worker is not polling makes its next poll return at once, so none is lost.
        _curl.multi_wakeup(_multi);
    }

    ~WebWorker() {
        // The flag is set before the wakeup so that the loop sees it when the poll returns. The
        // multi handle is freed after the join, because the thread uses it until then.
        _stopping = true;
        _curl.multi_wakeup(_multi);
        _thread.join();
        _curl.multi_cleanup(_multi);
    }

private:
    struct Job {
        std::shared_ptr<WebRequest> request;
        WebRequest::Options options;
        PendingWork pending;
        Bytes body;
        char error[CURL_ERROR_SIZE] = {};
    };

    explicit WebWorker(const Curl& curl) : _curl(curl), _multi(curl.multi_init()), _thread([this] { _Run(); }) {}

    // Hands the job over to curl: the easy handle gets pointers to its body, its error buffer and
    // the job itself, so the job must stay at one address until _Finish.
    void _Start(std::unique_ptr<Job> job) {
        CURL* easy = _curl.easy_init();
        _curl.easy_setopt(easy, CURLOPT_URL, job->request->url().c_str());
        _curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        _curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        _curl.easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        // Redirects are held to https, even when the first address was loopback http.
        _curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        _curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        _curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Keeps curl from using signals for its timeouts, which does not suit a program with
        // several threads.
        _curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        _curl.easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(job->options.timeoutSeconds));
        if (job->options.stallSeconds > 0) {
            // Ends a transfer that stays below one byte per second for stallSeconds; with zero or
            // less, only the total timeout applies.
            _curl.easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
            _curl.easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(job->options.stallSeconds));
        }
        _curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, Receive);
        _curl.easy_setopt(easy, CURLOPT_WRITEDATA, &job->body);
        _curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, job->error);
        _curl.easy_setopt(easy, CURLOPT_PRIVATE, job.get());
        _curl.multi_add_handle(_multi, easy);
        // From here the pointer stored as CURLOPT_PRIVATE stands for the ownership, which _Finish
        // takes back.
        job.release();
    }

    void _Finish(CURL* easy, CURLcode result) {
        Job* raw = nullptr;
        _curl.easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
        std::unique_ptr<Job> job(raw);
        WebResponse response;
        _curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.statusCode);
        if (result != CURLE_OK) {
            // The buffer holds curl's detailed message when there is one; otherwise the general
            // text for the code is used.
            response.error = job->error[0] ? job->error : _curl.easy_strerror(result);
        } else if (response.statusCode >= 400) {
            // Curl counts a 404 as a successful transfer, so the status is turned into an error
            // here. The body is delivered all the same, as is whatever arrived before a failure.
            response.error = Format("HTTP status {0}", response.statusCode);
        }
        response.body = std::move(job->body);
        // Curl wants an easy handle removed from the multi handle before it is cleaned up. The job
        // outlives both calls, since the handle still points into it.
        _curl.multi_remove_handle(_multi, easy);
        _curl.easy_cleanup(easy);
        _Deliver(std::move(job->request), std::move(response));
        // job->pending ends here, after the result is posted.
    }

    static void _Deliver(std::shared_ptr<WebRequest> request, WebResponse response) {
        // The worker leaves the request itself untouched; the posted action stores the response
        // and then finishes. It is mutable because it moves the captured response out.
        Completions::Post([request = std::move(request), response = std::move(response)]() mutable {
            request->_response = std::move(response);
            request->Finish();
        });
    }

    void _Run() {
        while (!_stopping) {
            std::deque<Job> incoming;
            {
                const std::lock_guard lock(_mutex);
                // Swapping empties the queue in one short step, so Add is not held up while the
                // transfers are set up.
                incoming.swap(_incoming);
            }
            // Each job moves to the heap before _Start, which gives curl addresses inside it.
            for (auto& job : incoming) _Start(std::make_unique<Job>(std::move(job)));
            int running = 0;
            _curl.multi_perform(_multi, &running);
            int queued = 0;
            while (CURLMsg* message = _curl.multi_info_read(_multi, &queued)) {
                // Both values are read from the message before the call, because removing the
                // handle in _Finish invalidates the message.
                if (message->msg == CURLMSG_DONE) _Finish(message->easy_handle, message->data.result);
            }
            // Sleeps until a socket is ready, a wakeup arrives or a second has passed.
            _curl.multi_poll(_multi, nullptr, 0, 1000, nullptr);
        }
    }

    const Curl& _curl;
    CURLM* _multi;
    std::mutex _mutex;
    std::deque<Job> _incoming;
    std::atomic<bool> _stopping = false;
    // Declared last so that the queue, the mutex and the flag exist before the thread starts to
    // use them.
    std::thread _thread;
};

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, Options options) {
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(url)));
    const LoadedLibrary<Curl>& library = Curl::Get();
    const Curl* curl = library.functions();
    // Without the library the failure text always fills the optional, so a null curl never gets
    // past this branch.
    if (const auto refusal = curl ? Refusal(*curl, request->_url) : library.failure()) {
        // Refused before any connection: it still finishes in the completions stage, as every request does.
        request->_response.error = *refusal;
        Completions::Post([request] { request->Finish(); });
        return request;
    }
    WebWorker::Instance(*curl).Add(request, options);
    return request;
}

}  // namespace stage
