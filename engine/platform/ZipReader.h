#pragma once

#include "engine/base/Data.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct zip;
struct zip_file;

namespace engine {

/// Reads a zip archive through libzip. Every call takes the reader's lock, so the IO worker and the
/// main thread may share one reader. Entry names come back raw: rejecting ".." and absolute names
/// before writing them anywhere is the caller's job.
class ZipReader {
public:
    static constexpr std::size_t kMaxNameLength = 512;
    static constexpr std::size_t kReadPiece = 8192;
    /// getFileData refuses an entry larger than this (declared or read), with a log line.
    static constexpr std::size_t kMaxEntrySize = 128u << 20;
    /// Deflate's best compression ratio: a compressed entry cannot hold more than this times the archive.
    static constexpr std::uint64_t kMaxInflateRatio = 1032;

    /// Opens the archive and reads its central directory; nullptr (with a log line) on failure.
    [[nodiscard]] static std::unique_ptr<ZipReader> open(const std::string& path);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    [[nodiscard]] bool fileExists(const std::string& name) const;
    /// Uncompressed size, or -1 when there is no such entry.
    [[nodiscard]] std::int64_t getFileSize(const std::string& name) const;
    /// The entry's bytes, handed over without a copy; empty when missing, unreadable or larger than
    /// kMaxEntrySize. The size an entry declares is a hint only: memory grows with the bytes read.
    [[nodiscard]] Data getFileData(const std::string& name) const;
    /// The entries under `dir` ("" for the root), relative to it: files by name, sub-directories once
    /// each, ending in '/'. Sorted.
    [[nodiscard]] std::vector<std::string> listFiles(const std::string& dir) const;
    /// Every entry name, sorted.
    [[nodiscard]] std::vector<std::string> getAllEntries() const;

    /// Walks entries in archive order: false when there is no first / next entry.
    bool goToFirstFile();
    bool goToNextFile();
    /// The current entry's name, at most kMaxNameLength bytes; "" when there is none.
    [[nodiscard]] std::string getCurrentFileName() const;
    /// A name ending in '/' marks a directory entry.
    [[nodiscard]] bool isCurrentDirectory() const;
    /// Opens the current entry for reading in pieces.
    bool openCurrentFile();
    /// Reads up to `size` bytes of the open entry: the count, 0 at the end, -1 on failure.
    std::int64_t readCurrentFile(void* buffer, std::size_t size);
    void closeCurrentFile();

private:
    ZipReader() = default;
    [[nodiscard]] std::int64_t indexOf(const std::string& name) const;

    mutable std::mutex m_mutex;
    zip* m_archive = nullptr;
    std::uint64_t m_archiveSize = 0;  // bytes of the archive file
    std::vector<std::string> m_sorted;
    std::int64_t m_entryCount = 0;
    std::int64_t m_current = -1;
    zip_file* m_open = nullptr;
};

}  // namespace engine
