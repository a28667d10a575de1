/*
 * Turns HTTP calls into engine requests and reports each outcome through one callback as a success
 * flag plus text. Calls that take a server path go through createRequest, which adds the base
 * address, common headers and reply handling, and then through sendServerRequest, which adds
 * method and body and sends. The POST overload with its own header list bypasses that route, and
 * UPLOAD builds a multipart body in memory and hands it to that overload. The account's session
 * token is shared state: it is read when a request is created and compared again when a 403
 * arrives.
 */
#include "framework/platform/net/NetworkUtils.h"

#include "engine/base/MainLoop.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpRequest.h"
#include "framework/core/DocumentUtils.h"
#include "framework/platform/bridge/Fenwa.h"
#include "online/AccountStore.h"

#include <nlohmann/json.hpp>

#include <new>

namespace zorvan {

namespace {

constexpr int kTimeoutSeconds = 15;

// The caller's callback later, on the main thread, as every reply arrives.
void failLater(const NetworkCallback& callback) {
    // The callback is captured by copy because the caller's reference may be gone when the posted
    // task runs.
    engine::MainLoop::shared()->postToMain([callback] { callback(false, ""); });
}

// Values from the Java side and the account could otherwise end a header line and start another.
std::string headerSafe(std::string value) {
    std::erase_if(value, [](char c) { return c == '\r' || c == '\n'; });
    return value;
}

// Quotes, CR and LF would break out of a quoted part-header parameter.
std::string partHeaderSafe(std::string value) {
    std::erase_if(value, [](char c) { return c == '"' || c == '\r' || c == '\n'; });
    return value;
}

std::string lengthEntry(std::size_t size) {
    return "Content-Length:" + std::to_string(static_cast<int>(size));
}

// Finishes a request made by createRequest. The content entries are appended to the headers
// already set there, so the list is read, extended and stored again.
void sendServerRequest(engine::HttpRequest* request, engine::HttpRequest::Type type, const std::string& contentType,
                       const char* body, std::size_t size) {
    request->setRequestType(type);
    // With size 0 the request goes out without content headers or data; GET and DELETE rely on
    // this, and so does an empty POST.
    if (size > 0) {
        std::vector<std::string> headers = request->getHeaders();
        headers.push_back("Content-Type:" + contentType);
        headers.push_back(lengthEntry(size));
        request->setHeaders(std::move(headers));
        request->setRequestData(body, size);
    }
    engine::HttpClient::shared()->send(request);
    // Gives up the reference that came from creating the request, so it must not be used here
    // afterwards.
    request->release();
}

void serverRequest(const std::string& path, engine::HttpRequest::Type type, const NetworkCallback& callback,
                   const std::string& contentType = {}, const char* body = nullptr, std::size_t size = 0) {
    engine::HttpRequest* request = createRequest(path, {}, callback);
    if (!request) {
        failLater(callback);
        return;
    }
    sendServerRequest(request, type, contentType, body, size);
}

// The token is a parameter so that createRequest can put the same value in the header and in its
// 403 check. An empty token adds no session entry.
void appendCommonHeaders(std::vector<std::string>& headers, const std::string& token) {
    if (!token.empty())
        headers.push_back("X-PKQ-SESSION-TOKEN:" + headerSafe(token));
    // Version 1.2 with build 34 gives "X-CLIENT:android/1.2/34".
    headers.push_back("X-CLIENT:" + headerSafe(zorvan::to_string("%s/%s/%s", "android", fenwa::getVersion().c_str(),
                                                                 fenwa::getBuild().c_str())));
    // Line breaks are removed before the emptiness test, so a value made only of them adds no
    // header at all. The next two values follow the same order.
    const std::string adjustId = headerSafe(fenwa::getAdjustId());
    if (!adjustId.empty())
        headers.push_back("X-DEVICE-AD-ID:" + adjustId);
    const std::string googleId = headerSafe(fenwa::getGoogleAdId());
    if (!googleId.empty())
        headers.push_back("X-GOOGLE-ID:" + googleId);
    const std::string country = headerSafe(fenwa::getCountry());
    if (!country.empty())
        headers.push_back("X-COUNTRY:" + country);
}

}  // namespace

engine::HttpRequest* createRequest(const std::string& path, const std::map<std::string, std::string>& headers,
                                   const NetworkCallback& callback) {
    engine::HttpClient* client = engine::HttpClient::shared();
    // The timeouts belong to the shared client, not to this request, and are set again for each
    // request created here.
    client->setTimeoutForConnect(kTimeoutSeconds);
    client->setTimeoutForRead(kTimeoutSeconds);
    const std::string& baseUrl = kBaseUrl;
    if (baseUrl.empty())
        return nullptr;

    auto* request = new engine::HttpRequest();
    // A path starting with "http" is used as a complete address; anything else is glued to the
    // base address as it stands.
    request->setUrl(path.compare(0, 4, "http") == 0 ? path : baseUrl + path);

    std::vector<std::string> lines;
    // Six covers Accept-Encoding plus the at most five entries of appendCommonHeaders.
    lines.reserve(headers.size() + 6);
    for (const auto& [key, value] : headers) lines.push_back(key + ":" + value);
    lines.emplace_back("Accept-Encoding:gzip");
    const std::string token = AccountStore::shared()->getToken();
    appendCommonHeaders(lines, token);
    request->setHeaders(std::move(lines));

    // The token is captured by value, so the reply is judged against the session it was sent with,
    // even if the account has changed since.
    request->setResponseCallback([token, callback](engine::HttpClient*, engine::HttpResponse* response) {
        if (!response->isSucceed()) {
            callback(false, response->getErrorBuffer());
            return;
        }
        // Copied by range, so zero bytes in the reply stay in the text.
        const std::vector<char>& data = response->getResponseData();
        const std::string body(data.begin(), data.end());
        const long status = response->getResponseCode();
        // A late 403 for a token the account no longer holds must not sign out the account that replaced it.
        if (status == 403 && !token.empty() && token == AccountStore::shared()->getToken())
            AccountStore::shared()->signOut();
        // Runs after a possible sign-out, so the callback already sees the new account state.
        // Other statuses, 204 included, report false but still pass the body on.
        callback(status == 200, body);
    });
    return request;
}

void NetworkUtils::GET(const std::string& path, const NetworkCallback& callback) {
    serverRequest(path, engine::HttpRequest::Type::Get, callback);
}

void NetworkUtils::GET(const std::string& path, const std::map<std::string, std::string>& headers,
                       const NetworkCallback& callback) {
    // Built directly rather than through serverRequest, which has no parameter for extra headers.
    engine::HttpRequest* request = createRequest(path, headers, callback);
    if (!request) {
        failLater(callback);
        return;
    }
    sendServerRequest(request, engine::HttpRequest::Type::Get, {}, nullptr, 0);
}

void NetworkUtils::POST(const std::string& path, const std::string& body, const NetworkCallback& callback) {
    serverRequest(path, engine::HttpRequest::Type::Post, callback, "application/octet-stream", body.data(),
                  body.size());
}

void NetworkUtils::POST(const std::string& path, const std::vector<unsigned char>& body,
                        const NetworkCallback& callback) {
    // An empty vector may give a null pointer here; the size of 0 keeps it from being used.
    serverRequest(path, engine::HttpRequest::Type::Post, callback, "application/octet-stream",
                  reinterpret_cast<const char*>(body.data()), body.size());
}

void NetworkUtils::POST(const std::string& path, const nlohmann::json& body, const NetworkCallback& callback) {
    // Tested before dumping because null, {} and [] would otherwise become the texts "null", "{}"
    // and "[]" and be sent. Values such as 0, false or an empty string still count as content.
    const bool hasContent =
        !(body.is_null() || (body.is_object() && body.empty()) || (body.is_array() && body.empty()));
    std::string text;
    // Dropping invalid UTF-8 keeps one bad text from throwing out of the request.
    if (hasContent)
        text = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::ignore);
    serverRequest(path, engine::HttpRequest::Type::Post, callback, "application/json", text.data(), text.size());
}

void NetworkUtils::DELETE(const std::string& path, const NetworkCallback& callback) {
    serverRequest(path, engine::HttpRequest::Type::Delete, callback);
}

void NetworkUtils::POST(const std::string& url, std::vector<std::string> headers, const char* data, int size,
                        const NetworkCallback& callback) {
    auto* request = new engine::HttpRequest();
    request->setUrl(url);
    request->setRequestType(engine::HttpRequest::Type::Post);
    // Also catches negative sizes before the cast to an unsigned type would turn them into huge
    // ones.
    if (size >= 1) {
        headers.push_back(lengthEntry(static_cast<std::size_t>(size)));
        request->setHeaders(std::move(headers));
        request->setRequestData(data, static_cast<std::size_t>(size));
    }
    request->setResponseCallback([callback](engine::HttpClient*, engine::HttpResponse* response) {
        if (!response->isSucceed()) {
            callback(false, "");
            return;
        }
        const std::vector<char>& body = response->getResponseData();
        callback(response->getResponseCode() == 200, std::string(body.begin(), body.end()));
    });
    engine::HttpClient::shared()->send(request);
    request->release();
}

void NetworkUtils::UPLOAD(const std::string& url, const MultipartFile& file,
                          const std::map<std::string, std::string>& fields, const NetworkCallback& callback) {
    UPLOAD(url, file, {}, fields, callback);
}

void NetworkUtils::UPLOAD(const std::string& url, const MultipartFile& file, std::vector<std::string> extraHeaders,
                          const std::map<std::string, std::string>& fields, const NetworkCallback& callback) {
    engine::FileUtils* files = engine::FileUtils::shared();
    // An unreadable picture must not go out as an empty part that the service would take for a real upload.
    if (!files->isFileExist(file.path)) {
        failLater(callback);
        return;
    }
    engine::Data bytes = files->getDataFromFile(file.path);
    // Null data is a failed read only when the file has a size; a file of 0 bytes is still
    // uploaded, as an empty part.
    if (bytes.isNull() && files->getFileSize(file.path) != 0) {
        failLater(callback);
        return;
    }

    // The body is head, file bytes, tail. The file is kept out of both strings so that the total
    // can be checked before anything large is copied.
    const std::string boundary = kBoundary;
    std::string head;
    head += "\r\n--" + boundary + "\r\n";
    head += "Content-Disposition: form-data; name=\"" + partHeaderSafe(file.name) + "\"; filename=\"" +
            partHeaderSafe(zorvan::baseFileName(file.path)) + "\"\r\n";
    head += "Content-Type: application/octet-stream\r\n\r\n";
    std::string tail;
    for (const auto& [key, value] : fields) {
        tail += "\r\n--" + boundary + "\r\n";
        tail += "Content-Disposition: form-data; name=\"" + partHeaderSafe(key) + "\"\r\n\r\n";
        tail += value + "\r\n";
    }
    tail += "\r\n--" + boundary + "--";

    // The receiving POST takes its size as an int, so a total above 2147483647 is refused before
    // the cast further down.
    const std::size_t total = head.size() + bytes.getSize() + tail.size();
    if (total > 0x7fffffffu) {
        failLater(callback);
        return;
    }
    std::string body;
    try {
        // Reserving the full total here means the three appends below need no further allocation,
        // so running out of memory for the body is caught at this one place.
        body.reserve(total);
    } catch (const std::bad_alloc&) {
        failLater(callback);
        return;
    }
    body += head;
    body.append(reinterpret_cast<const char*>(bytes.getBytes()), bytes.getSize());
    body += tail;

    std::vector<std::string> headers;
    headers.reserve(extraHeaders.size() + 2);
    // Must name the same boundary as the body. Content-Length is left to POST, which appends it;
    // the two spare places reserved above are for these two entries.
    headers.push_back("Content-Type: multipart/form-data; boundary=" + boundary);
    for (std::string& extra : extraHeaders) headers.push_back(std::move(extra));
    POST(url, std::move(headers), body.data(), static_cast<int>(body.size()), callback);
}

bool NetworkUtils::isOffline() {
    // Any other status, an empty one included, counts as not offline.
    return fenwa::getNetworkStatus() == "offline";
}

std::vector<std::string> NetworkUtils::getCommonHeaders() {
    std::vector<std::string> headers;
    appendCommonHeaders(headers, AccountStore::shared()->getToken());
    return headers;
}

}  // namespace zorvan
