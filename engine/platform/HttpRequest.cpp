/*
 * Fills in the request and response members that do more than a plain assignment: text cut at its
 * first NUL, body bytes copied, the request kept alive by its response.
 */
#include "engine/platform/HttpRequest.h"

namespace engine {
namespace {

std::string cutAtNul(const std::string& text) {
    auto nul = text.find('\0');
    return nul == std::string::npos ? text : text.substr(0, nul);
}

}  // namespace

void HttpRequest::setUrl(const std::string& url) {
    m_url = cutAtNul(url);
}

void HttpRequest::setRequestData(const char* data, std::size_t size) {
    // A null pointer or a zero size drops whatever body was set before.
    if (data && size > 0) {
        m_body.assign(data, data + size);
    } else {
        m_body.clear();
    }
}

HttpResponse::HttpResponse(HttpRequest* request) : m_request(request) {
    if (m_request)
        m_request->retain();
}

HttpResponse::~HttpResponse() {
    if (m_request)
        m_request->release();
}

void HttpResponse::setErrorBuffer(const std::string& error) {
    m_error = cutAtNul(error);
}

}  // namespace engine
