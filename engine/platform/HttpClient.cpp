/*
 * Runs HTTP requests and downloads through libcurl on one network thread per client and hands the
 * results back on the main thread. send and sendToFile build a Job, record its id and pass it to
 * startJob, which queues it and starts or wakes networkLoop. The loop turns each job into a
 * Transfer, drives it until it completes, fails or times out, and posts the result. The posted
 * callback looks the id up again, so a reply that shutdown has dropped is ignored. m_mutex guards
 * the time-outs, the queue and the thread's state; the id tables belong to the main thread and
 * take no lock.
 */
#include "engine/platform/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/base/MainLoop.h"
#include "engine/base/Singleton.h"
#include "engine/platform/TaskPool.h"

#include <curl/curl.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>

namespace engine {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Lives outside the client because the singleton can be destroyed and created again, while
// libcurl's global set-up should run once per process.
std::once_flag g_curlInit;

// Compares names without regard to case and requires the colon right after the name:
// "content-type: text/plain" matches "Content-Type", whose colon is expected at index 12, while
// "Expected: x" does not match "Expect".
bool hasHeader(const std::vector<std::string>& headers, const char* name) {
    std::size_t length = std::char_traits<char>::length(name);
    return std::any_of(headers.begin(), headers.end(), [&](const std::string& line) {
        if (line.size() < length + 1 || line[length] != ':')
            return false;
        for (std::size_t i = 0; i < length; ++i) {
            if (std::tolower(static_cast<unsigned char>(line[i])) != std::tolower(static_cast<unsigned char>(name[i])))
                return false;
        }
        return true;
    });
}

}  // namespace

// Everything the network thread needs for one request, copied on the main thread so that the loop
// never touches the HttpRequest itself. It moves from the sender to the queue and then into a
// Transfer.
struct HttpClient::Job {
    std::uint64_t id = 0;
    std::string url;
    HttpRequest::Type type = HttpRequest::Type::Get;
    std::vector<std::string> headers;
    std::vector<char> body;
    std::string storagePath;  // set for transfers into a file
    std::string tempPath;
    int connectMs = 0;
    int readMs = 0;
    std::function<void(HttpTransferResult&&)> onMain;
};

// One running job with its libcurl handle. libcurl keeps raw pointers to this object, its error
// buffer, the header list and the request body, so it stays at one heap address and only the
// unique_ptr holding it moves.
struct HttpClient::Transfer {
    std::unique_ptr<Job> job;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::FILE* file = nullptr;
    // Set by the write callback, so that finish can tell a disk error from a network error.
    bool fileFailed = false;
    HttpTransferResult result;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Moves forward with each touch, so it limits the silence between bytes and not the length of
    // the whole transfer.
    SteadyClock::time_point deadline;
    curl_off_t lastUp = 0;
    curl_off_t lastDown = 0;
    bool active = false;  // a byte has moved

    void touch() {
        active = true;
        deadline = SteadyClock::now() + std::chrono::milliseconds(job->readMs);
    }

    // Closes the file before unlinking it, and frees the header list only after the easy handle
    // that refers to it is gone. The job must still be in place here, which is why post moves
    // members out of it and not the job itself.
    ~Transfer() {
        if (file)
            std::fclose(file);
        if (!job->tempPath.empty())
            ::unlink(job->tempPath.c_str());  // no-op once renamed
        if (easy)
            curl_easy_cleanup(easy);
        if (headerList)
            curl_slist_free_all(headerList);
    }
};

HttpClient* HttpClient::shared() {
    return Singleton<HttpClient>::get();
}

HttpClient::HttpClient() {
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A reset destroys the client: its network thread stops and the transfers in flight are dropped.
HttpClient::~HttpClient() {
    shutdown();
}

void HttpClient::shutdownIfRunning() {
    // Goes through peek, not shared, so that stopping does not create a client merely to shut it
    // down.
    if (HttpClient* client = Singleton<HttpClient>::peek())
        client->shutdown();
}

void HttpClient::setTimeoutForConnect(int seconds) {
    std::lock_guard lock(m_mutex);
    // Negative values are stored as 0.
    m_connectTimeout = std::max(seconds, 0);
}

void HttpClient::setTimeoutForRead(int seconds) {
    std::lock_guard lock(m_mutex);
    m_readTimeout = std::max(seconds, 0);
}

int HttpClient::getTimeoutForConnect() const {
    std::lock_guard lock(m_mutex);
    return m_connectTimeout;
}

int HttpClient::getTimeoutForRead() const {
    std::lock_guard lock(m_mutex);
    return m_readTimeout;
}

void HttpClient::setTimeoutOverrideForTest(std::optional<int> connectMs, std::optional<int> readMs) {
    std::lock_guard lock(m_mutex);
    m_connectOverrideMs = connectMs;
    m_readOverrideMs = readMs;
}

std::size_t HttpClient::getPendingCount() const {
    // Both tables are used on the main thread, so no lock is taken. An entry is removed before its
    // callback runs, so a callback does not see its own request counted.
    return m_inFlight.size() + m_downloads.size();
}

void HttpClient::send(HttpRequest* request) {
    ENGINE_CHECK(request, "HttpClient", "request is null");
    ENGINE_CHECK(!TaskPool::shared()->isIOThread(), "HttpClient", "requests are sent from the main thread only");
    auto job = std::make_unique<Job>();
    // shutdown does not reset the counter, so a late reply to a dropped request cannot match a
    // newer one.
    job->id = ++m_nextId;
    job->url = request->getUrl();
    job->type = request->getRequestType();
    job->headers = request->getHeaders();
    job->body = request->getRequestData();
    // Keeps the request alive while it is in m_inFlight; the matching release is in deliver, or in
    // shutdown if the reply is dropped.
    request->retain();
    m_inFlight[job->id] = request;
    std::uint64_t id = job->id;
    job->onMain = [this, id](HttpTransferResult&& result) { deliver(id, std::move(result)); };
    startJob(std::move(job));
}

void HttpClient::sendToFile(const std::string& url, const std::string& storagePath,
                            std::function<void(HttpTransferResult&&)> onMain) {
    ENGINE_CHECK(!TaskPool::shared()->isIOThread(), "HttpClient", "requests are sent from the main thread only");
    auto job = std::make_unique<Job>();
    job->id = ++m_nextId;
    // Cuts the address at its first zero byte. Without one, find returns npos and substr keeps the
    // whole string.
    job->url = url.substr(0, url.find('\0'));
    job->type = HttpRequest::Type::Get;
    job->storagePath = storagePath;
    // Each download has its own temporary file, so two downloads to one path never share bytes; the
    // last rename wins.
    job->tempPath = storagePath + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(job->id);
    std::uint64_t id = job->id;
    m_downloads.insert(id);
    job->onMain = [this, id, onMain = std::move(onMain)](HttpTransferResult&& result) {
        // Erasing doubles as the check: 0 means that the id was no longer registered, and the
        // caller's function is not run.
        if (m_downloads.erase(id) == 0)
            return;  // dropped by a shutdown
        if (onMain)
            onMain(std::move(result));
    };
    startJob(std::move(job));
}

void HttpClient::startJob(std::unique_ptr<Job> job) {
    std::lock_guard lock(m_mutex);
    // The limits are fixed when the job is queued, so later changes to the time-outs affect only
    // later jobs. A time-out of 30 seconds becomes 30000 ms; a test override is already in
    // milliseconds.
    job->connectMs = m_connectOverrideMs.value_or(m_connectTimeout * 1000);
    job->readMs = m_readOverrideMs.value_or(m_readTimeout * 1000);
    m_incoming.push_back(std::move(job));
    // The thread is created with the first job, and again with the first one after a shutdown,
    // which leaves m_thread not joinable. m_multi must be set before the thread starts, because
    // networkLoop reads it at once without a lock.
    if (!m_thread.joinable()) {
        m_stop = false;
        m_multi = curl_multi_init();
        m_thread = std::thread([this] { networkLoop(); });
    } else {
        // The one multi call that libcurl allows from another thread. It ends a waiting poll, or
        // makes the next one return immediately, so a job queued just before the poll does not
        // wait out its time.
        curl_multi_wakeup(static_cast<CURLM*>(m_multi));
    }
}

void HttpClient::deliver(std::uint64_t id, HttpTransferResult&& result) {
    auto it = m_inFlight.find(id);
    if (it == m_inFlight.end())
        return;  // dropped by a shutdown
    HttpRequest* request = it->second;
    // Removed before the callback runs, so a callback that sends again or shuts the client down
    // does not meet this entry, and the request is not released twice.
    m_inFlight.erase(it);
    auto* response = new HttpResponse(request);
    response->setSucceed(result.completed);
    response->setResponseCode(result.status);
    response->setResponseData(std::move(result.body));
    response->setResponseHeader(std::move(result.header));
    response->setErrorBuffer(result.error);
    if (request->getCallback())
        request->getCallback()(this, response);
    // The response and the request are released only after the callback; a callback that needs
    // either for longer has to retain it.
    response->release();
    request->release();
}

// Stops the thread, then discards whatever is left. The client stays usable, as the next job
// starts a new thread.
void HttpClient::shutdown() {
    std::thread thread;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        if (m_multi)
            curl_multi_wakeup(static_cast<CURLM*>(m_multi));
        // Moved out so that the join happens without the lock; the loop takes m_mutex in every
        // round and could not reach its stop check if it were held here.
        thread = std::move(m_thread);
    }
    if (thread.joinable())
        thread.join();
    {
        std::lock_guard lock(m_mutex);
        // Only after the join, because the loop uses the multi handle until its last line.
        if (m_multi)
            curl_multi_cleanup(static_cast<CURLM*>(m_multi));
        m_multi = nullptr;
        m_incoming.clear();
        m_stop = false;
    }
    // Main thread: the replies of dropped transfers never come, so their requests are let go here.
    auto inFlight = std::move(m_inFlight);
    // The table is emptied before the releases, so code that a release may trigger finds no stale
    // entries in it.
    m_inFlight.clear();
    for (auto& [id, request] : inFlight) request->release();
    m_downloads.clear();
}

void HttpClient::networkLoop() {
    auto* multi = static_cast<CURLM*>(m_multi);
    std::map<CURL*, std::unique_ptr<Transfer>> active;

    // Only the callback and the result travel to the main thread. The Transfer itself dies here on
    // the network thread, which removes a leftover temporary file.
    auto post = [](std::unique_ptr<Transfer> transfer) {
        MainLoop::shared()->postToMain([onMain = std::move(transfer->job->onMain),
                                        result = std::move(transfer->result)]() mutable { onMain(std::move(result)); });
    };

    // The common end of every transfer that is not dropped by a stop. An ownError text marks
    // failures found by this code and not by libcurl; they come with CURLE_OK, so completed needs
    // both a good code and an empty text.
    auto finish = [&](std::unique_ptr<Transfer> transfer, CURLcode code, const std::string& ownError) {
        auto& result = transfer->result;
        if (transfer->easy)
            curl_multi_remove_handle(multi, transfer->easy);
        result.completed = code == CURLE_OK && ownError.empty();
        if (transfer->easy)
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &result.status);
        if (!ownError.empty()) {
            result.error = ownError;
        } else if (code != CURLE_OK) {
            // The buffer holds the more detailed message, but libcurl does not fill it for every
            // error; the generic text for the code stands in then.
            result.error = transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(code);
        }
        if (transfer->file) {
            // fclose writes out the buffered bytes, so a full disk may only show here. Clearing
            // the pointer afterwards keeps the destructor from closing the file a second time.
            bool closed = std::fclose(transfer->file) == 0;
            transfer->file = nullptr;
            if (transfer->fileFailed || !closed) {
                result.fileFailed = true;
                // Replaces the libcurl message, which would only say that the write callback
                // failed.
                result.error = "cannot write \"" + transfer->job->storagePath + "\"";
            } else if (result.completed && result.status >= 200 && result.status < 300) {
                // Done before the result is posted, so the file is in place when the callback
                // runs.
                if (std::rename(transfer->job->tempPath.c_str(), transfer->job->storagePath.c_str()) == 0) {
                    result.fileWritten = true;
                } else {
                    result.fileFailed = true;
                    result.error = "cannot move the download to \"" + transfer->job->storagePath + "\"";
                }
            }
        }
        post(std::move(transfer));
    };

    auto begin = [&](std::unique_ptr<Job> job) {
        auto transfer = std::make_unique<Transfer>();
        transfer->job = std::move(job);
        // Stays valid after the transfer is moved into finish, since the Job remains on the heap
        // until finish returns.
        Job& spec = *transfer->job;
        if (spec.type == HttpRequest::Type::Unknown) {
            finish(std::move(transfer), CURLE_OK, "the request has no method");
            return;
        }
        transfer->easy = curl_easy_init();
        if (!transfer->easy) {
            finish(std::move(transfer), CURLE_OK, "cannot create a transfer");
            return;
        }
        if (!spec.storagePath.empty()) {
            transfer->file = std::fopen(spec.tempPath.c_str(), "wb");
            if (!transfer->file) {
                // Set here because finish examines the file only when there is an open one.
                transfer->result.fileFailed = true;
                finish(std::move(transfer), CURLE_OK, "cannot write \"" + spec.storagePath + "\"");
                return;
            }
        }
        CURL* easy = transfer->easy;
        Transfer* raw = transfer.get();
        curl_easy_setopt(easy, CURLOPT_URL, spec.url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Addresses can come from server replies (download links): only the web's schemes, never
        // file:// or the other protocols libcurl speaks.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, raw->errorBuffer);
        // libcurl takes 0 to mean its own default of 300 seconds, so a limit of 0 is passed as 1
        // ms.
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(spec.connectMs, 1)));
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // decode what the server compressed
        curl_easy_setopt(easy, CURLOPT_PRIVATE, raw);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, raw);
        curl_easy_setopt(
            easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
                auto* t = static_cast<Transfer*>(user);
                std::size_t bytes = size * count;
                t->touch();
                if (t->file) {
                    if (std::fwrite(data, 1, bytes, t->file) != bytes) {
                        t->fileFailed = true;
                        // Any count other than the one received makes libcurl stop with a write
                        // error.
                        return 0;  // aborts the transfer
                    }
                } else {
                    t->result.body.insert(t->result.body.end(), data, data + bytes);
                }
                return bytes;
            });
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, raw);
        curl_easy_setopt(
            easy, CURLOPT_HEADERFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
                auto* t = static_cast<Transfer*>(user);
                t->touch();
                t->result.header.append(data, size * count);
                return size * count;
            });
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, raw);
        curl_easy_setopt(
            easy, CURLOPT_XFERINFOFUNCTION,
            +[](void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) -> int {
                auto* t = static_cast<Transfer*>(user);
                // libcurl also calls this while nothing moves, so only a changed count may push
                // the deadline back. This is what keeps a long upload alive while no reply bytes
                // arrive.
                if (dlnow != t->lastDown || ulnow != t->lastUp) {
                    t->lastDown = dlnow;
                    t->lastUp = ulnow;
                    t->touch();
                }
                return 0;
            });
        for (const auto& line : spec.headers) raw->headerList = curl_slist_append(raw->headerList, line.c_str());
        // Without this, bodies over 1 KiB wait for a "100 Continue" first.
        if (!hasHeader(spec.headers, "Expect"))
            raw->headerList = curl_slist_append(raw->headerList, "Expect:");
        // The wire carries the caller's lines, not libcurl's defaults: no form content type on a POST,
        // and no Accept-Encoding unless asked for (replies that come compressed are still decoded).
        if (!hasHeader(spec.headers, "Content-Type"))
            raw->headerList = curl_slist_append(raw->headerList, "Content-Type:");
        if (!hasHeader(spec.headers, "Accept-Encoding"))
            raw->headerList = curl_slist_append(raw->headerList, "Accept-Encoding:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, raw->headerList);
        switch (spec.type) {
            case HttpRequest::Type::Get:
                curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
                break;
            case HttpRequest::Type::Post:
                curl_easy_setopt(easy, CURLOPT_POST, 1L);
                // Never a null pointer: libcurl would then read the body from standard input.
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, spec.body.empty() ? "" : spec.body.data());
                // The explicit size lets the body contain zero bytes; without it libcurl would
                // look for a terminating zero, which the vector does not have. The data is not
                // copied, so the body has to live in the Job until the transfer ends.
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(spec.body.size()));
                break;
            case HttpRequest::Type::Delete:
                // Changes only the method word. The POST fields below make libcurl send a body
                // with it, and without a body none is announced.
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
                if (!spec.body.empty()) {
                    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, spec.body.data());
                    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(spec.body.size()));
                }
                break;
            // Not reached: begin has already finished such a job with an error.
            case HttpRequest::Type::Unknown:
                break;
        }
        // Until the first byte moves, the connect time-out runs first, then the read time-out.
        raw->deadline = SteadyClock::now() + std::chrono::milliseconds(spec.connectMs + spec.readMs);
        if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
            finish(std::move(transfer), CURLE_OK, "cannot start the transfer");
            return;
        }
        active.emplace(easy, std::move(transfer));
    };

    for (;;) {
        std::vector<std::unique_ptr<Job>> incoming;
        {
            std::lock_guard lock(m_mutex);
            // Jobs still queued at this point are cleared by shutdown after the join.
            if (m_stop)
                break;
            // Taking the whole queue at once keeps the lock short; handles and files are opened
            // without it, so senders do not wait for them.
            incoming.swap(m_incoming);
        }
        for (auto& job : incoming) begin(std::move(job));

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            auto it = active.find(message->easy_handle);
            if (it == active.end())
                continue;
            auto transfer = std::move(it->second);
            active.erase(it);
            // The code is passed by value because the message becomes invalid once finish removes
            // the handle.
            finish(std::move(transfer), message->data.result, "");
        }
        auto now = SteadyClock::now();
        for (auto it = active.begin(); it != active.end();) {
            Transfer& transfer = *it->second;
            if (!transfer.active) {
                // Connected (new or reused connection) and the request is going out: the read
                // time-out takes over from the connect time-out.
                curl_off_t pretransfer = 0;
                // A time above zero means that the connection is ready. touch sets active, so this
                // switch happens at most once per transfer.
                if (curl_easy_getinfo(transfer.easy, CURLINFO_PRETRANSFER_TIME_T, &pretransfer) == CURLE_OK &&
                    pretransfer > 0) {
                    transfer.touch();
                }
            }
            if (now < transfer.deadline) {
                ++it;
                continue;
            }
            int limit = transfer.active ? transfer.job->readMs : transfer.job->connectMs + transfer.job->readMs;
            // Ownership is taken out before the erase, which would otherwise destroy the transfer;
            // the erase also gives the next valid iterator.
            auto transferOwned = std::move(it->second);
            it = active.erase(it);
            finish(std::move(transferOwned), CURLE_OK,
                   "Operation timed out: no data for " + std::to_string(limit) + " milliseconds");
        }
        // Sockets and wake-ups end the wait early. With transfers running, 20 ms limits how late a
        // passed deadline is noticed; an idle loop only needs the wake-up and may sleep for a
        // second.
        curl_multi_poll(multi, nullptr, 0, active.empty() ? 1000 : 20, nullptr);
    }
    // Easy handles have to leave the multi handle before they are cleaned up. Nothing is posted
    // for these transfers; clearing the map closes their files and deletes the temporary ones.
    for (auto& [easy, transfer] : active) curl_multi_remove_handle(multi, easy);
    active.clear();
}

}  // namespace engine
