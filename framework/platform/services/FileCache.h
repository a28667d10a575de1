#pragma once

#include <cstdint>
#include <string>

namespace zorvan {

/// A directory under the writable path with a size quota. It names, tests and evicts files; writing them is the
/// downloader's work. Main thread only.
class FileCache {
public:
    static constexpr std::int64_t kImagesQuota = 20 * 1024 * 1024;
    static constexpr std::int64_t kLevelsQuota = 2 * 1024 * 1024;

    /// "imgCache", 20 MiB; created on first call and kept for the process.
    static FileCache* getImages();
    /// "lvCache", 2 MiB.
    static FileCache* getLevels();

    /// Creates writable path + name; an existing directory stays untouched.
    FileCache(const std::string& name, std::int64_t quota);

    /// Writable path + name + "/" + file; the file name is used unchanged.
    [[nodiscard]] std::string getFullName(const std::string& file) const;
    [[nodiscard]] bool isExists(const std::string& file) const;
    /// Evicts the oldest files (by change time) until the directory fits its quota; the newest file is never
    /// evicted, so the pass can end above the quota.
    void checkQuota();

    [[nodiscard]] const std::string& getName() const { return m_name; }
    [[nodiscard]] std::int64_t getQuota() const { return m_quota; }

private:
    std::string m_name;
    std::int64_t m_quota = 0;
};

}  // namespace zorvan
