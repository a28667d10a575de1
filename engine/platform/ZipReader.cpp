/*
 * Reads a zip archive through libzip in two ways: by entry name, returning sizes or whole
 * contents, and through a cursor that steps over entries and streams the current one. Both share
 * one archive handle, so public methods take m_mutex around its use. open() also caches the sorted
 * entry names, from which directory listings are made without touching the archive.
 */
#include "engine/platform/ZipReader.h"

#include "engine/base/Log.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace engine {

std::unique_ptr<ZipReader> ZipReader::open(const std::string& path) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) {
        zip_error_t details;
        // zip_open reports just a number; the message text needs an error object, which must stay
        // alive until the log line is written.
        zip_error_init_with_code(&details, error);
        log("[ZipReader] cannot open \"%s\": %s", path.c_str(), zip_error_strerror(&details));
        zip_error_fini(&details);
        return nullptr;
    }
    std::unique_ptr<ZipReader> reader(new ZipReader());
    reader->m_archive = archive;
    std::error_code sizeError;
    reader->m_archiveSize = std::filesystem::file_size(path, sizeError);
    // With an unknown size, zero makes getFileData reserve nothing for entries of known size; its
    // buffer then grows as it reads.
    if (sizeError)
        reader->m_archiveSize = 0;
    reader->m_entryCount = zip_get_num_entries(archive, 0);
    for (std::int64_t i = 0; i < reader->m_entryCount; ++i) {
        // Raw names are the stored bytes without conversion. indexOf uses the same flag, so names
        // listed from here can be looked up again.
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (name)
            reader->m_sorted.emplace_back(name);
    }
    std::sort(reader->m_sorted.begin(), reader->m_sorted.end());
    return reader;
}

ZipReader::~ZipReader() {
    // The entry handle reads from the archive, so it is closed first.
    if (m_open)
        zip_fclose(m_open);
    if (m_archive)
        zip_discard(m_archive);  // read-only: nothing to write back
}

// Takes no lock: callers already hold m_mutex.
std::int64_t ZipReader::indexOf(const std::string& name) const {
    if (name.empty())
        return -1;
    return zip_name_locate(m_archive, name.c_str(), ZIP_FL_ENC_RAW);
}

bool ZipReader::fileExists(const std::string& name) const {
    std::lock_guard lock(m_mutex);
    return indexOf(name) >= 0;
}

std::int64_t ZipReader::getFileSize(const std::string& name) const {
    std::lock_guard lock(m_mutex);
    std::int64_t index = indexOf(name);
    if (index < 0)
        return -1;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // libzip marks which fields it filled, and a size is used only when its bit is set.
    if (zip_stat_index(m_archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return -1;
    return static_cast<std::int64_t>(stat.size);
}

// Opens its own entry handle, so the cursor and its open entry stay as they are. A missing,
// oversized or unreadable entry gives empty Data, never a partial one.
Data ZipReader::getFileData(const std::string& name) const {
    std::lock_guard lock(m_mutex);
    std::int64_t index = indexOf(name);
    if (index < 0)
        return {};
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
        return {};
    zip_file_t* file = zip_fopen_index(m_archive, static_cast<zip_uint64_t>(index), 0);
    if (!file) {
        log("[ZipReader] cannot open entry \"%s\": %s", name.c_str(), zip_strerror(m_archive));
        return {};
    }
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > kMaxEntrySize) {
        zip_fclose(file);
        log("[ZipReader] entry \"%s\" declares %llu bytes, more than the reader takes", name.c_str(),
            static_cast<unsigned long long>(stat.size));
        return {};
    }
    std::vector<unsigned char> bytes;
    if (stat.valid & ZIP_STAT_SIZE) {
        // The header may lie: reserve no more than the archive can really hold for the entry.
        const bool stored = (stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method == ZIP_CM_STORE;
        // A stored entry cannot exceed the archive itself: if a 1,000-byte archive declares
        // 1,000,000 bytes for one, just 1,000 are reserved. A compressed one is allowed
        // kMaxInflateRatio times the archive size.
        const std::uint64_t room = m_archiveSize * (stored ? 1 : kMaxInflateRatio);
        bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(stat.size, room)));
    }
    unsigned char piece[kReadPiece];
    zip_int64_t got = 0;
    bool tooLarge = false;
    while ((got = zip_fread(file, piece, sizeof piece)) > 0) {
        // Checked again on the bytes really produced, since the declared size may be absent or
        // wrong. An entry of exactly kMaxEntrySize still passes.
        if (bytes.size() + static_cast<std::size_t>(got) > kMaxEntrySize) {
            tooLarge = true;
            break;
        }
        bytes.insert(bytes.end(), piece, piece + got);
    }
    zip_fclose(file);
    if (tooLarge) {
        log("[ZipReader] entry \"%s\" holds more than the reader takes", name.c_str());
        return {};
    }
    if (got < 0) {
        log("[ZipReader] cannot read entry \"%s\"", name.c_str());
        return {};
    }
    return Data::takeOver(std::move(bytes));
}

// Lists direct children only. For "a", the entries "a/b.txt", "a/c/d.png" and "a/c/e.png" give
// "b.txt" and "c/": a trailing slash marks a directory, and the set merges repeats. An empty `dir`
// lists the top level.
std::vector<std::string> ZipReader::listFiles(const std::string& dir) const {
    std::lock_guard lock(m_mutex);
    std::string prefix = dir;
    if (!prefix.empty() && prefix.back() != '/')
        prefix.push_back('/');
    std::set<std::string> names;
    for (const auto& entry : m_sorted) {
        // The size test also drops the entry for the directory itself, whose remainder would be
        // empty.
        if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::string rest = entry.substr(prefix.size());
        auto slash = rest.find('/');
        names.insert(slash == std::string::npos ? rest : rest.substr(0, slash + 1));
    }
    return {names.begin(), names.end()};
}

std::vector<std::string> ZipReader::getAllEntries() const {
    std::lock_guard lock(m_mutex);
    return m_sorted;
}

// Starts or restarts the cursor, closing any open entry. An empty archive leaves it at -1, the
// value for no current entry.
bool ZipReader::goToFirstFile() {
    std::lock_guard lock(m_mutex);
    if (m_open)
        zip_fclose(m_open);
    m_open = nullptr;
    m_current = m_entryCount > 0 ? 0 : -1;
    return m_current >= 0;
}

bool ZipReader::goToNextFile() {
    std::lock_guard lock(m_mutex);
    if (m_open)
        zip_fclose(m_open);
    m_open = nullptr;
    // With three entries, a step from index 2 finds 3 >= 3 and sets -1; further calls keep
    // returning false until goToFirstFile.
    if (m_current < 0 || m_current + 1 >= m_entryCount) {
        m_current = -1;
        return false;
    }
    ++m_current;
    return true;
}

std::string ZipReader::getCurrentFileName() const {
    std::lock_guard lock(m_mutex);
    if (m_current < 0)
        return {};
    const char* name = zip_get_name(m_archive, static_cast<zip_uint64_t>(m_current), ZIP_FL_ENC_RAW);
    if (!name)
        return {};
    std::string result(name);
    // Longer names are cut to kMaxNameLength bytes, so such a result may not match its entry when
    // passed to the lookups by name.
    if (result.size() > kMaxNameLength)
        result.resize(kMaxNameLength);
    return result;
}

bool ZipReader::isCurrentDirectory() const {
    // The lock is taken inside getCurrentFileName, so none is taken here.
    std::string name = getCurrentFileName();
    return !name.empty() && name.back() == '/';
}

bool ZipReader::openCurrentFile() {
    std::lock_guard lock(m_mutex);
    if (m_current < 0)
        return false;
    // Opening again replaces the handle, so reading restarts at the entry's beginning.
    if (m_open)
        zip_fclose(m_open);
    m_open = zip_fopen_index(m_archive, static_cast<zip_uint64_t>(m_current), 0);
    return m_open != nullptr;
}

std::int64_t ZipReader::readCurrentFile(void* buffer, std::size_t size) {
    std::lock_guard lock(m_mutex);
    if (!m_open || !buffer)
        return -1;
    // Returns the bytes read, 0 at the end of the entry and -1 on an error; successive calls
    // continue where the last one stopped.
    return zip_fread(m_open, buffer, size);
}

void ZipReader::closeCurrentFile() {
    std::lock_guard lock(m_mutex);
    if (m_open)
        zip_fclose(m_open);
    m_open = nullptr;
}

}  // namespace engine
