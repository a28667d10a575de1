#pragma once

#include "engine/base/Data.h"
#include "engine/base/Singleton.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Whole-file reads and writes, path resolution and directory work. Safe from the main thread and the
/// IO worker at once: the paths are guarded, the file operations themselves keep no shared state.
///
/// Resolution of a relative name, first hit wins: the writable directory, then every search path in
/// order, then the asset directory (the build's assets). A relative search path is taken relative to
/// the asset directory. Absolute names pass through unchanged, found or not. Targets of writes,
/// removals, renames and directory creation that are relative go under the writable directory.
///
/// Every replacing write lands under a temporary name in the target's directory and is renamed over
/// the old file, so a crash leaves either the old file or the new one, never half of either.
class FileUtils {
public:
    /// What `stat` reports about a path: size in bytes and change time in whole seconds.
    struct FileStat {
        std::int64_t size = 0;
        std::int64_t changeTime = 0;
    };
    using StatFunction = std::function<std::optional<FileStat>(const std::string& path)>;

    /// The file utilities, created on first use.
    static FileUtils* shared();

    /// The writable directory, always ending in '/'. Desktop default: $TARNESK_WRITABLE_DIR, else
    /// $XDG_DATA_HOME/tarnesk/, else ~/.local/share/tarnesk/; created when first asked for.
    [[nodiscard]] std::string getWritablePath() const;
    /// Replaces the writable directory (a '/' is appended when missing); the directory is created.
    void setWritablePath(const std::string& path);
    /// Takes "--writable-dir PATH" or "--writable-dir=PATH" from a command line; other arguments are ignored.
    void applyCommandLine(int argc, const char* const* argv);

    /// The directory package assets live in on a desktop (default: the build's asset directory).
    [[nodiscard]] std::string getAssetRoot() const;
    void setAssetRoot(const std::string& path);

    /// Search paths, in lookup order, each ending in '/'. Default: the asset directory alone.
    [[nodiscard]] std::vector<std::string> getSearchPaths() const;
    void setSearchPaths(const std::vector<std::string>& paths);
    /// Appends a search path; later relative lookups try it after the ones before it.
    void addSearchPath(const std::string& path);

    /// The full path of a file or directory by the resolution order above; "" when nothing matches.
    [[nodiscard]] std::string fullPathForFilename(const std::string& filename) const;
    [[nodiscard]] static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

    /// True for an existing regular file, given absolute or resolved like fullPathForFilename.
    [[nodiscard]] bool isFileExist(const std::string& filename) const;
    [[nodiscard]] bool isDirectoryExist(const std::string& dirPath) const;

    /// The whole file as text; "" when missing or unreadable.
    [[nodiscard]] std::string getStringFromFile(const std::string& filename) const;
    /// The whole file as bytes; empty when missing or unreadable.
    [[nodiscard]] Data getDataFromFile(const std::string& filename) const;

    /// Replaces the file at `path` (absolute, or relative to the writable directory) atomically.
    /// Returns false and leaves any old file whole when the write fails.
    bool writeStringToFile(const std::string& content, const std::string& path);
    bool writeDataToFile(const Data& data, const std::string& path);
    /// Appends to the file, creating it. Not atomic: a crash can leave a partial tail.
    bool appendStringToFile(const std::string& content, const std::string& path);

    /// Creates the directory and its missing parents; an existing directory stays untouched.
    bool createDirectory(const std::string& dirPath);
    bool removeFile(const std::string& path);
    /// Removes the directory and everything under it.
    bool removeDirectory(const std::string& dirPath);
    /// Renames, replacing an existing target file.
    bool renameFile(const std::string& oldPath, const std::string& newPath);
    /// The directory's entries as full paths, sorted; sub-directories end in '/'. Empty when missing.
    [[nodiscard]] std::vector<std::string> listFiles(const std::string& dirPath) const;
    /// Size in bytes, or -1 when the file is missing.
    [[nodiscard]] std::int64_t getFileSize(const std::string& path) const;
    /// POSIX stat (size and change time), through the injectable stat function.
    [[nodiscard]] std::optional<FileStat> statFile(const std::string& path) const;

    /// Whether a missing file read logs a notice (on by default).
    void setPopupNotify(bool notify);
    [[nodiscard]] bool isPopupNotify() const;

    /// Tests: replaces POSIX stat (nullptr restores it), since tests cannot set st_ctime.
    void setStatFunctionForTest(StatFunction function);
    /// Tests: called with the temporary path after the bytes are written and before the rename.
    void setBeforeRenameHookForTest(std::function<void(const std::string& tempPath)> hook);

private:
    friend class Singleton<FileUtils>;

    FileUtils();
    /// Absolute path for a write target: relative names go under the writable directory.
    [[nodiscard]] std::string writeTarget(const std::string& path) const;
    [[nodiscard]] std::string resolveExisting(const std::string& filename) const;
    [[nodiscard]] std::optional<std::vector<unsigned char>> readAll(const std::string& filename) const;
    bool writeBytes(const unsigned char* bytes, std::size_t size, const std::string& path);

    mutable std::mutex m_mutex;
    mutable std::string m_writablePath;  // empty until first asked for, then the desktop default
    std::string m_assetRoot;
    std::vector<std::string> m_searchPaths;
    bool m_popupNotify = true;
    StatFunction m_statFunction;
    std::function<void(const std::string&)> m_beforeRenameHook;
};

}  // namespace engine
