#pragma once

#include "framework/core/AppSettings.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class HttpRequest;
}

namespace zorvan {

/// The game server's base address, ending in "/api/"; feature paths are appended to it without a separator.
/// The deployment setting "base_url" of the app's settings: the desktop default is a local address, tests point
/// it at their loopback server through the writable directory's settings file.
inline constexpr SettingText kBaseUrl{"base_url"};

/// ok is true only for status 200; text is the reply body, or the transport's error text when no reply came.
using NetworkCallback = std::function<void(bool ok, const std::string& text)>;

/// A new request for a server path with the caller's headers and the common headers, holding the caller's
/// reference (release it after sending); nullptr when kBaseUrl is empty. The method is left unknown.
engine::HttpRequest* createRequest(const std::string& path, const std::map<std::string, std::string>& headers,
                                   const NetworkCallback& callback);

/// The one transport to the game server. Called on the main thread; every callback runs on the main thread at
/// a later step, never inside the call. Without a base address nothing is sent and the callback reports
/// (false, "").
class NetworkUtils {
public:
    struct MultipartFile {
        std::string name;  // form field of the file part
        std::string path;  // local file to send
    };

    /// The fixed multipart boundary.
    static constexpr const char* kBoundary = "--------------------------987836195764361469452437";

    static void GET(const std::string& path, const NetworkCallback& callback);
    static void GET(const std::string& path, const std::map<std::string, std::string>& headers,
                    const NetworkCallback& callback);
    /// An empty body sends no body and no content headers.
    static void POST(const std::string& path, const std::string& body, const NetworkCallback& callback);
    static void POST(const std::string& path, const std::vector<unsigned char>& body, const NetworkCallback& callback);
    /// Compact JSON; null, {} and [] send no body. Invalid UTF-8 in texts is dropped.
    static void POST(const std::string& path, const nlohmann::json& body, const NetworkCallback& callback);
    static void DELETE(const std::string& path, const NetworkCallback& callback);
    /// To an absolute address with only the caller's headers; size 0 or less sends neither body nor headers.
    /// A transfer that did not complete reports (false, "").
    static void POST(const std::string& url, std::vector<std::string> headers, const char* data, int size,
                     const NetworkCallback& callback);

    /// A multipart/form-data POST of one file (part first) and the fields in key order. A file that cannot be
    /// read reports (false, "") and sends nothing.
    static void UPLOAD(const std::string& url, const MultipartFile& file,
                       const std::map<std::string, std::string>& fields, const NetworkCallback& callback);
    static void UPLOAD(const std::string& url, const MultipartFile& file, std::vector<std::string> extraHeaders,
                       const std::map<std::string, std::string>& fields, const NetworkCallback& callback);

    /// True exactly when the Java side reports the network status "offline".
    static bool isOffline();
    /// The session, client, device and country entries of the common headers.
    static std::vector<std::string> getCommonHeaders();
};

}  // namespace zorvan
