#pragma once

#include "engine/base/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class HttpClient;
class HttpResponse;

/// One HTTP request. Reference-counted: the creator may release it right after HttpClient::send,
/// which keeps its own reference until the reply has been delivered. Not changed once sent.
class HttpRequest : public Ref {
public:
    enum class Type { Get, Post, Delete, Unknown };
    /// Runs on the main thread at a later step than `send`. The response is valid during the call.
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    /// The count starts at 1, owned by the caller (use release(), not delete).
    HttpRequest() = default;

    /// The address, cut at the first NUL.
    void setUrl(const std::string& url);
    [[nodiscard]] const std::string& getUrl() const { return m_url; }
    void setRequestType(Type type) { m_type = type; }
    [[nodiscard]] Type getRequestType() const { return m_type; }
    /// Header lines "Name:value", sent exactly as given and in this order.
    void setHeaders(std::vector<std::string> headers) { m_headers = std::move(headers); }
    [[nodiscard]] const std::vector<std::string>& getHeaders() const { return m_headers; }
    /// Copies the body bytes.
    void setRequestData(const char* data, std::size_t size);
    [[nodiscard]] const std::vector<char>& getRequestData() const { return m_body; }
    void setResponseCallback(Callback callback) { m_callback = std::move(callback); }
    [[nodiscard]] const Callback& getCallback() const { return m_callback; }
    void setTag(const std::string& tag) { m_tag = tag; }
    [[nodiscard]] const std::string& getTag() const { return m_tag; }

private:
    std::string m_url;
    Type m_type = Type::Unknown;
    std::vector<std::string> m_headers;
    std::vector<char> m_body;
    Callback m_callback;
    std::string m_tag;
};

/// The reply handed to a request's callback.
class HttpResponse : public Ref {
public:
    /// Retains the request.
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    [[nodiscard]] HttpRequest* getHttpRequest() const { return m_request; }
    /// True when the transfer completed, whatever the status; false for transport failures.
    [[nodiscard]] bool isSucceed() const { return m_succeed; }
    /// The HTTP status, 0 when no reply arrived.
    [[nodiscard]] long getResponseCode() const { return m_responseCode; }
    /// The body, content-decoded (gzip).
    [[nodiscard]] const std::vector<char>& getResponseData() const { return m_data; }
    /// The raw header block of the reply.
    [[nodiscard]] const std::string& getResponseHeader() const { return m_header; }
    /// The transport's error text; "" when the transfer completed.
    [[nodiscard]] const std::string& getErrorBuffer() const { return m_error; }

    void setSucceed(bool succeed) { m_succeed = succeed; }
    void setResponseCode(long code) { m_responseCode = code; }
    void setResponseData(std::vector<char> data) { m_data = std::move(data); }
    void setResponseHeader(std::string header) { m_header = std::move(header); }
    /// Cut at the first NUL.
    void setErrorBuffer(const std::string& error);

private:
    HttpRequest* m_request = nullptr;  // retained
    bool m_succeed = false;
    long m_responseCode = 0;
    std::vector<char> m_data;
    std::string m_header;
    std::string m_error;
};

}  // namespace engine
