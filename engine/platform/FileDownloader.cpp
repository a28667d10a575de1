/*
 * Starts downloads through the shared HTTP client and turns each transfer result into one success
 * or error handler call. The completion callback holds the task strongly but the downloader only
 * through a weak Alive record, so a result that arrives after destruction is dropped.
 */
#include "engine/platform/FileDownloader.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"

namespace engine {

FileDownloader::FileDownloader() : m_alive(std::make_shared<Alive>(Alive{this})) {}

FileDownloader::~FileDownloader() {
    m_alive->owner = nullptr;
}

std::shared_ptr<const DownloadTask> FileDownloader::createDownloadFileTask(const std::string& url,
                                                                           const std::string& storagePath,
                                                                           const std::string& identifier) {
    auto task = std::make_shared<DownloadTask>(DownloadTask{url, storagePath, identifier});
    // Only the transfer uses the resolved path; the task keeps storagePath as the caller gave it.
    std::string target =
        FileUtils::isAbsolutePath(storagePath) ? storagePath : FileUtils::shared()->getWritablePath() + storagePath;
    std::weak_ptr<Alive> alive = m_alive;
    HttpClient::shared()->sendToFile(url, target, [alive, task](HttpTransferResult&& result) {
        auto state = alive.lock();
        if (!state || !state->owner)
            return;
        FileDownloader* owner = state->owner;
        if (result.fileWritten) {
            if (owner->onFileTaskSuccess)
                owner->onFileTaskSuccess(*task);
            return;
        }
        int code = kErrorFile;
        std::string text = result.error;
        // The order decides the code: a file failure outranks a network one, and the status counts
        // only for a completed reply. A completed 404 gives kErrorHttpStatus with "HTTP status
        // 404".
        if (result.fileFailed) {
            code = kErrorFile;
        } else if (!result.completed) {
            code = kErrorNetwork;
        } else if (result.status < 200 || result.status >= 300) {
            code = kErrorHttpStatus;
            text = "HTTP status " + std::to_string(result.status);
        }
        if (owner->onTaskError)
            owner->onTaskError(*task, code, static_cast<int>(result.status), text);
    });
    return task;
}

}  // namespace engine
