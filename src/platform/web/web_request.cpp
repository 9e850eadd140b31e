#include "platform/web/web_request.h"

#include <curl/curl.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/engine/completions.h"
#include "platform/util/format.h"

namespace stage {
namespace {

bool IsLoopback(std::string_view host) {
    return host == "localhost" || host == "[::1]" || host == "::1" || host.starts_with("127.");
}

// Why the address may not be fetched, or nothing when it may.
std::optional<std::string> Refusal(const std::string& url) {
    CURLU* parsed = curl_url();
    char* scheme = nullptr;
    char* host = nullptr;
    std::optional<std::string> refusal;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) != CURLUE_OK) {
        refusal = Format("\"{0}\" is no web address", url);
    } else if (std::string_view(scheme) == "http" && !IsLoopback(host)) {
        refusal = Format("refused to fetch {0}: plain http is only for loopback addresses", url);
    } else if (std::string_view(scheme) != "https" && std::string_view(scheme) != "http") {
        refusal = Format("refused to fetch {0}: only https and loopback http are fetched", url);
    }
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(parsed);
    return refusal;
}

size_t Receive(char* data, size_t size, size_t count, void* body) {
    static_cast<Bytes*>(body)->append(data, size * count);
    return size * count;
}

}  // namespace

// The one thread that carries out every request, through curl's multi interface.
class WebWorker {
public:
    static WebWorker& Instance() {
        static WebWorker worker;
        return worker;
    }

    void Add(std::shared_ptr<WebRequest> request, WebRequest::Options options) {
        {
            const std::lock_guard lock(_mutex);
            _incoming.push_back({std::move(request), options, PendingWork()});
        }
        curl_multi_wakeup(_multi);
    }

    ~WebWorker() {
        _stopping = true;
        curl_multi_wakeup(_multi);
        _thread.join();
        curl_multi_cleanup(_multi);
    }

private:
    struct Job {
        std::shared_ptr<WebRequest> request;
        WebRequest::Options options;
        PendingWork pending;
        Bytes body;
        char error[CURL_ERROR_SIZE] = {};
    };

    WebWorker() : _multi((curl_global_init(CURL_GLOBAL_DEFAULT), curl_multi_init())), _thread([this] { _Run(); }) {}

    void _Start(std::unique_ptr<Job> job) {
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, job->request->url().c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(job->options.timeoutSeconds));
        if (job->options.stallSeconds > 0) {
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(job->options.stallSeconds));
        }
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Receive);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &job->body);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job->error);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, job.get());
        curl_multi_add_handle(_multi, easy);
        job.release();
    }

    void _Finish(CURL* easy, CURLcode result) {
        Job* raw = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
        std::unique_ptr<Job> job(raw);
        WebResponse response;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.statusCode);
        if (result != CURLE_OK) {
            response.error = job->error[0] ? job->error : curl_easy_strerror(result);
        } else if (response.statusCode >= 400) {
            response.error = Format("HTTP status {0}", response.statusCode);
        }
        response.body = std::move(job->body);
        curl_multi_remove_handle(_multi, easy);
        curl_easy_cleanup(easy);
        _Deliver(std::move(job->request), std::move(response));
        // job->pending ends here, after the result is posted.
    }

    static void _Deliver(std::shared_ptr<WebRequest> request, WebResponse response) {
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
                incoming.swap(_incoming);
            }
            for (auto& job : incoming) _Start(std::make_unique<Job>(std::move(job)));
            int running = 0;
            curl_multi_perform(_multi, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(_multi, &queued)) {
                if (message->msg == CURLMSG_DONE) _Finish(message->easy_handle, message->data.result);
            }
            curl_multi_poll(_multi, nullptr, 0, 1000, nullptr);
        }
    }

    CURLM* _multi;
    std::mutex _mutex;
    std::deque<Job> _incoming;
    std::atomic<bool> _stopping = false;
    std::thread _thread;
};

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, Options options) {
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(url)));
    if (const auto refusal = Refusal(request->_url)) {
        // Refused before any connection: it still finishes in the completions stage, as every request does.
        request->_response.error = *refusal;
        Completions::Post([request] { request->Finish(); });
        return request;
    }
    WebWorker::Instance().Add(request, options);
    return request;
}

}  // namespace stage
