/*
 * Turns an image address into a local file path, trying the built-in files, then the image cache,
 * then a download into that cache. Built-in and cached files are answered inside loadUrl itself;
 * downloads are answered later by the downloader's handlers. m_running holds the unfinished
 * downloads with their waiting callbacks, so requests for one address share a single transfer.
 * loadUrlFor adds a reference on the requester for as long as the answer is pending.
 */
#include "framework/platform/services/UrlImageLoader.h"

#include "engine/base/Ref.h"
#include "engine/base/Singleton.h"
#include "engine/platform/Digest.h"
#include "engine/platform/FileDownloader.h"
#include "engine/platform/FileUtils.h"
#include "framework/platform/services/FileCache.h"

#include <memory>

namespace zorvan {

UrlImageLoader* UrlImageLoader::getInstance() {
    return engine::Singleton<UrlImageLoader>::get();
}

UrlImageLoader::UrlImageLoader() : m_downloader(std::make_unique<engine::FileDownloader>()) {
    m_downloader->onFileTaskSuccess = [this](const engine::DownloadTask& task) { onFileTaskSuccess(task); };
    m_downloader->onTaskError = [this](const engine::DownloadTask& task, int, int, const std::string&) {
        onFileTaskFailure(task);
    };
}

// Defined here, where FileDownloader is a complete type, as destroying the unique_ptr requires.
UrlImageLoader::~UrlImageLoader() = default;

void UrlImageLoader::setBuiltinCache(const std::string& prefix, const std::string& directory) {
    m_builtinPrefix = prefix;
    m_builtinDirectory = directory;
}

void UrlImageLoader::setBuiltinCacheCallback(const std::function<std::string(const std::string&)>& resolver) {
    m_builtinResolver = resolver;
}

// The resolver goes first, and an empty path from it falls through to the prefix rule. There the
// directory replaces the prefix with no separator added: prefix "pack:", directory "img/" and
// address "pack:a.png" give "img/a.png". An empty result means there is no built-in file.
std::string UrlImageLoader::getBuiltinFile(const std::string& url) const {
    if (m_builtinResolver) {
        std::string path = m_builtinResolver(url);
        if (!path.empty())
            return path;
    }
    if (!m_builtinPrefix.empty() && url.compare(0, m_builtinPrefix.size(), m_builtinPrefix) == 0) {
        const std::string rest = url.substr(m_builtinPrefix.size());
        // The rest comes from an outside address: it must not climb out of the built-in directory.
        if (rest.find("..") != std::string::npos)
            return {};
        std::string candidate = m_builtinDirectory + rest;
        if (engine::FileUtils::shared()->isFileExist(candidate))
            return candidate;
    }
    return {};
}

// The callback is invoked without a test, so it must not be empty; loadUrlFor accepts an empty one
// because it wraps it. Callers must expect the answer before this returns.
void UrlImageLoader::loadUrl(const std::string& url, const Callback& callback) {
    if (url.empty()) {
        callback(false, "");
        return;
    }
    std::string builtin = getBuiltinFile(url);
    if (!builtin.empty()) {
        callback(true, builtin);
        return;
    }
    FileCache* cache = FileCache::getImages();
    // The digest gives each address a fixed-length name without characters a file system would
    // refuse, and the same name on every run.
    const std::string name = engine::md5Hex(url);
    if (cache->isExists(name)) {
        callback(true, cache->getFullName(name));
        return;
    }
    // Joining the running entry keeps at most one entry per address, which takeRunning relies on
    // when it stops at the first match.
    for (RunningTask& running : m_running) {
        if (running.task->requestURL == url) {
            running.callbacks.push_back(callback);
            return;
        }
    }
    RunningTask running;
    running.task = m_downloader->createDownloadFileTask(url, cache->getFullName(name), "");
    running.callbacks.push_back(callback);
    m_running.push_back(std::move(running));
}

// A built-in or cached file sets answered before loadUrl returns, and the holder is not retained.
// Otherwise held is set with one retain, and the later answer releases it. The flags are shared
// because the lambda outlives this call.
void UrlImageLoader::loadUrlFor(engine::Ref* holder, const std::string& url, const Callback& callback) {
    struct Pending {
        bool answered = false;
        bool held = false;
    };
    auto pending = std::make_shared<Pending>();
    loadUrl(url, [holder, callback, pending](bool ok, const std::string& path) {
        pending->answered = true;
        if (callback)
            callback(ok, path);
        // Released after the callback, so the holder is still alive while the callback uses it.
        if (pending->held)
            holder->release();
    });
    if (!pending->answered) {
        pending->held = true;
        holder->retain();
    }
}

bool UrlImageLoader::takeRunning(const engine::DownloadTask& task, std::vector<Callback>& callbacks) {
    for (auto it = m_running.begin(); it != m_running.end(); ++it) {
        if (it->task->requestURL == task.requestURL) {
            callbacks = std::move(it->callbacks);
            m_running.erase(it);
            return true;
        }
    }
    return false;
}

void UrlImageLoader::onFileTaskSuccess(const engine::DownloadTask& task) {
    bool known = false;
    // Tested before the quota pass, so a task that is not on the list causes no cache work.
    for (const RunningTask& running : m_running) known = known || running.task->requestURL == task.requestURL;
    if (!known)
        return;
    // The new file is normally the newest in the directory, so the quota pass keeps it.
    FileCache::getImages()->checkQuota();
    std::vector<Callback> callbacks;
    // Off the list before the callbacks run, so a callback may ask for the address again.
    if (!takeRunning(task, callbacks))
        return;
    const std::string path = task.storagePath;
    for (const Callback& callback : callbacks) callback(true, path);
}

// The entry leaves the list and the failure is not remembered, so the next request for the address
// can start a new download.
void UrlImageLoader::onFileTaskFailure(const engine::DownloadTask& task) {
    std::vector<Callback> callbacks;
    if (!takeRunning(task, callbacks))
        return;
    for (const Callback& callback : callbacks) callback(false, "");
}

}  // namespace zorvan
