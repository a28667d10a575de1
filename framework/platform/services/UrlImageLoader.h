#pragma once

#include "engine/base/Singleton.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class FileDownloader;
class Ref;
struct DownloadTask;
}  // namespace engine

namespace zorvan {

/// Turns the address of a remote picture into a local file: a built-in picture under a configured prefix, else
/// the MD5-named file in the image cache, else one download per address whose result goes to every caller that
/// asked meanwhile, in request order. Main thread only.
class UrlImageLoader {
public:
    using Callback = std::function<void(bool ok, const std::string& path)>;

    struct RunningTask {
        std::shared_ptr<const engine::DownloadTask> task;
        std::vector<Callback> callbacks;
    };

    /// Created on first call and kept for the process.
    static UrlImageLoader* getInstance();

    /// Addresses starting with `prefix` map to `directory` followed by the rest of the address.
    void setBuiltinCache(const std::string& prefix, const std::string& directory);
    /// A resolver whose non-empty answer is used as the local path, unchecked.
    void setBuiltinCacheCallback(const std::function<std::string(const std::string&)>& resolver);
    /// The built-in file for an address, or "".
    [[nodiscard]] std::string getBuiltinFile(const std::string& url) const;

    /// Built-in pictures and cache hits call back before returning; downloads call back at a later step.
    void loadUrl(const std::string& url, const Callback& callback);
    /// loadUrl for a node that waits for the answer: while a download is pending the holder keeps one more
    /// reference on itself, released after the callback ran (an answer inside the call needs none).
    void loadUrlFor(engine::Ref* holder, const std::string& url, const Callback& callback);

    void onFileTaskSuccess(const engine::DownloadTask& task);
    void onFileTaskFailure(const engine::DownloadTask& task);

    [[nodiscard]] std::size_t getRunningCount() const { return m_running.size(); }

    ~UrlImageLoader();
    UrlImageLoader(const UrlImageLoader&) = delete;
    UrlImageLoader& operator=(const UrlImageLoader&) = delete;

private:
    friend class engine::Singleton<UrlImageLoader>;

    UrlImageLoader();
    /// Takes the first entry for the task's address off the list; false when there is none.
    bool takeRunning(const engine::DownloadTask& task, std::vector<Callback>& callbacks);

    std::unique_ptr<engine::FileDownloader> m_downloader;
    std::vector<RunningTask> m_running;
    std::string m_builtinPrefix;
    std::string m_builtinDirectory;
    std::function<std::string(const std::string&)> m_builtinResolver;
};

}  // namespace zorvan
