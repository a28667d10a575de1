/*
 * Keeps downloaded files in named directories under the writable path and trims a directory back
 * to its quota. The paths, the existence test and the eviction are all built from the same
 * writable path and name, so they agree on the location. Nothing here runs the eviction by itself;
 * checkQuota has to be called.
 */
#include "framework/platform/services/FileCache.h"

#include "engine/base/Singleton.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <map>
#include <vector>

namespace zorvan {

namespace {

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The two shared caches, each made on its first use; a reset drops them, so the next use creates the
// directory in the test's own writable directory.
struct ImageCache {
    FileCache cache{"imgCache", FileCache::kImagesQuota};
};
// A separate type from ImageCache gives the singleton template a second instance, with its own
// directory and quota.
struct LevelCache {
    FileCache cache{"lvCache", FileCache::kLevelsQuota};
};

}  // namespace

FileCache* FileCache::getImages() {
    return &engine::Singleton<ImageCache>::get()->cache;
}

FileCache* FileCache::getLevels() {
    return &engine::Singleton<LevelCache>::get()->cache;
}

FileCache::FileCache(const std::string& name, std::int64_t quota) : m_name(name), m_quota(quota) {
    engine::FileUtils::shared()->createDirectory(engine::FileUtils::shared()->getWritablePath() + m_name);
}

std::string FileCache::getFullName(const std::string& file) const {
    return engine::FileUtils::shared()->getWritablePath() + m_name + "/" + file;
}

bool FileCache::isExists(const std::string& file) const {
    return engine::FileUtils::shared()->isFileExist(getFullName(file));
}

// Works on one snapshot of sizes and times. With a quota of 2 MiB and three files of 1 MiB, the
// oldest is removed and the pass stops at exactly 2 MiB.
void FileCache::checkQuota() {
    engine::FileUtils* files = engine::FileUtils::shared();
    std::vector<std::string> paths = files->listFiles(files->getWritablePath() + m_name);
    struct Measure {
        std::int64_t size = 0;
        std::int64_t changeTime = 0;
    };
    std::map<std::string, Measure> measures;
    std::int64_t total = 0;
    for (const std::string& path : paths) {
        Measure measure;
        // An entry that cannot be measured keeps size 0 and time 0, so it adds nothing to the
        // total and is passed over below.
        if (auto stat = files->statFile(path)) {
            measure.size = stat->size;
            measure.changeTime = stat->changeTime;
        }
        measures[path] = measure;
        total += measure.size;
    }
    if (total <= m_quota)
        return;

    // Newest first, so the oldest path can be popped cheaply from the back.
    std::sort(paths.begin(), paths.end(), [&measures](const std::string& a, const std::string& b) {
        return measures.at(a).changeTime > measures.at(b).changeTime;
    });
    // The last remaining path is the newest file, which stays even when it alone exceeds the
    // quota.
    while (total > m_quota && paths.size() >= 2) {
        std::string oldest = std::move(paths.back());
        paths.pop_back();
        const std::int64_t size = measures[oldest].size;
        if (size <= 0)
            continue;
        // The directory's own entry and its parent's must not reach removeFile.
        if (endsWith(oldest, "../") || endsWith(oldest, "./"))
            continue;
        files->removeFile(oldest);
        total -= size;
    }
}

}  // namespace zorvan
