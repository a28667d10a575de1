#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

/// One file download: where from, where to, and the caller's identifier.
struct DownloadTask {
    std::string requestURL;
    std::string storagePath;
    std::string identifier;
};

/// Downloads files over the HTTP client. Bytes land in a temporary file beside the storage path and
/// are renamed over it only when the whole reply arrived with a 2xx status, so an interrupted or
/// failed download never leaves a partial file under the final name. Two downloads to the same path
/// each use their own temporary file; the last rename wins. Handlers run on the main thread at a later
/// step; none runs after the downloader is destroyed. Main thread only.
class FileDownloader {
public:
    enum ErrorCode { kErrorNone = 0, kErrorNetwork = 1, kErrorHttpStatus = 2, kErrorFile = 3 };

    using SuccessHandler = std::function<void(const DownloadTask& task)>;
    /// `errorCode` is an ErrorCode; `internalCode` is the HTTP status (0 when no reply arrived).
    using ErrorHandler =
        std::function<void(const DownloadTask& task, int errorCode, int internalCode, const std::string& errorText)>;

    FileDownloader();
    ~FileDownloader();
    FileDownloader(const FileDownloader&) = delete;
    FileDownloader& operator=(const FileDownloader&) = delete;

    std::function<void(const DownloadTask&)> onFileTaskSuccess;
    ErrorHandler onTaskError;

    /// Starts a download from `url` to `storagePath` (absolute, or relative to the writable directory).
    std::shared_ptr<const DownloadTask> createDownloadFileTask(const std::string& url, const std::string& storagePath,
                                                               const std::string& identifier = "");

private:
    struct Alive {
        FileDownloader* owner = nullptr;
    };
    std::shared_ptr<Alive> m_alive;
};

}  // namespace engine
