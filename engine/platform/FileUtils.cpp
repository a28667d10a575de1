/*
 * Finds, reads, writes and lists files for the engine on top of POSIX calls and std::filesystem.
 * Reads turn a name into a path with resolveExisting, which probes a copy of the root directories;
 * writes, removals and renames turn it into a path with writeTarget, which does not look for
 * anything. Replacing writes all end in writeBytes, which fills a temporary file and renames it.
 * The roots, the notify flag and the test hooks are shared under m_mutex, which is not recursive:
 * a method that holds it must not call a getter that locks it again.
 */
#include "engine/platform/FileUtils.h"

#include "engine/base/Log.h"
#include "engine/base/Singleton.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace engine {
namespace {

#ifdef TARNESK_ASSET_DIR
constexpr const char* kBuildAssetDir = TARNESK_ASSET_DIR;
#else
constexpr const char* kBuildAssetDir = "assets";
#endif

// Lets callers join a root and a name with plain "+": "a/b" becomes "a/b/" and "a/b/" stays as it
// is. An empty path stays empty, because a lone '/' would turn it into the file system root.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/')
        path.push_back('/');
    return path;
}

// The first variable that is set and not empty wins; one set to "" counts as unset.
// TARNESK_WRITABLE_DIR is used as the directory itself, while the others get a subdirectory:
// XDG_DATA_HOME=/data gives /data/tarnesk/. With none of them set, the system's temporary
// directory serves.
std::string desktopWritablePath() {
    if (const char* env = std::getenv("TARNESK_WRITABLE_DIR"); env && *env)
        return withSlash(env);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return withSlash(xdg) + "tarnesk/";
    if (const char* home = std::getenv("HOME"); home && *home)
        return withSlash(home) + ".local/share/tarnesk/";
    return withSlash(fs::temp_directory_path().string()) + "tarnesk/";
}

bool isExisting(const std::string& path) {
    // The error_code overload reports a failed lookup as false where the other one would throw.
    std::error_code ec;
    return fs::exists(path, ec);
}

std::optional<FileUtils::FileStat> posixStat(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileUtils::FileStat{static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_ctime)};
}

// A single write may take fewer bytes than asked for, so the loop moves on by what was taken: of
// 10 bytes with 4 written, the next call gets the remaining 6. EINTR means that nothing was
// written yet and the same range is tried again. A size of zero succeeds without a call, so empty
// files can be written.
bool writeAllToFd(int fd, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

FileUtils* FileUtils::shared() {
    return Singleton<FileUtils>::get();
}

// m_searchPaths copies m_assetRoot, which works only because the header declares m_assetRoot
// first; members are initialised in order of declaration, not in the order written here.
FileUtils::FileUtils() : m_assetRoot(withSlash(kBuildAssetDir)), m_searchPaths{m_assetRoot} {}

std::string FileUtils::getWritablePath() const {
    std::string path;
    {
        std::lock_guard lock(m_mutex);
        // An empty string marks "not chosen yet", so the environment is read once, and not at all
        // if setWritablePath ran earlier. A failure to create the directory is not reported here;
        // it shows when a later write cannot open its file.
        if (m_writablePath.empty()) {
            m_writablePath = desktopWritablePath();
            std::error_code ec;
            fs::create_directories(m_writablePath, ec);
        }
        path = m_writablePath;
    }
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    ENGINE_CHECK(!path.empty(), "FileUtils", "writable path is empty");
    // Absolute from the start: callers join file names to this path and write them through here again, and a
    // relative path would be prefixed twice (and move with the current directory).
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    // If the current directory cannot be determined, the path is kept as given. Otherwise "." and
    // ".." are folded by text alone, without following links: "/a/b/../c" becomes "/a/c/".
    std::string full = withSlash(ec ? path : absolute.lexically_normal().string());
    fs::create_directories(full, ec);
    std::lock_guard lock(m_mutex);
    m_writablePath = full;
}

// Starts at 1 to skip the program name. If the option is given more than once, the last one stays
// in force, and an option at the very end without a value is ignored.
void FileUtils::applyCommandLine(int argc, const char* const* argv) {
    static constexpr std::string_view kOption = "--writable-dir";
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i] ? argv[i] : "";
        if (arg == kOption && i + 1 < argc && argv[i + 1]) {
            // The increment consumes the value, so it is not examined as an option in the next
            // round.
            setWritablePath(argv[++i]);
        } else if (arg.size() > kOption.size() + 1 && arg.substr(0, kOption.size()) == kOption &&
                   arg[kOption.size()] == '=') {
            setWritablePath(std::string(arg.substr(kOption.size() + 1)));
        }
    }
}

std::string FileUtils::getAssetRoot() const {
    std::lock_guard lock(m_mutex);
    return m_assetRoot;
}

void FileUtils::setAssetRoot(const std::string& path) {
    std::lock_guard lock(m_mutex);
    // Search paths are stored already joined, so those set earlier keep the root they were built
    // with; only relative paths set or added from now on use the new one.
    m_assetRoot = withSlash(path);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard lock(m_mutex);
    return m_searchPaths;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard lock(m_mutex);
    m_searchPaths.clear();
    for (const auto& path : paths) {
        if (path.empty())
            continue;
        // Reads m_assetRoot directly because the lock is already held and getAssetRoot would take
        // it again. With the root "/a/", "ui" is stored as "/a/ui/" and "/b" as "/b/".
        m_searchPaths.push_back(withSlash(isAbsolutePath(path) ? path : m_assetRoot + path));
    }
}

void FileUtils::addSearchPath(const std::string& path) {
    ENGINE_CHECK(!path.empty(), "FileUtils", "search path is empty");
    std::lock_guard lock(m_mutex);
    m_searchPaths.push_back(withSlash(isAbsolutePath(path) ? path : m_assetRoot + path));
}

// Returns the first existing match, be it a file or a directory, or "" if there is none. Unlike
// fullPathForFilename it checks absolute names too, so callers need only test for an empty string.
std::string FileUtils::resolveExisting(const std::string& filename) const {
    if (filename.empty())
        return {};
    if (isAbsolutePath(filename))
        return isExisting(filename) ? filename : std::string();
    std::vector<std::string> roots;
    // Must come before the lock below, since getWritablePath locks the same mutex.
    roots.push_back(getWritablePath());
    {
        std::lock_guard lock(m_mutex);
        // The roots are copied so that the disk is probed without holding the lock.
        roots.insert(roots.end(), m_searchPaths.begin(), m_searchPaths.end());
        roots.push_back(m_assetRoot);
    }
    for (const auto& root : roots) {
        std::string candidate = root + filename;
        if (isExisting(candidate))
            return candidate;
    }
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (isAbsolutePath(filename))
        return filename;
    return resolveExisting(filename);
}

bool FileUtils::isFileExist(const std::string& filename) const {
    std::string path = resolveExisting(filename);
    std::error_code ec;
    // Only the first match is tested: a directory of this name in an earlier root hides a regular
    // file in a later one.
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    std::string path = resolveExisting(dirPath);
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// nullopt means missing or unreadable, while an empty file gives an empty vector. The public
// readers built on this return an empty value in both cases. The notify flag silences only the
// missing-file message; failures to open or read are logged regardless.
std::optional<std::vector<unsigned char>> FileUtils::readAll(const std::string& filename) const {
    std::string path = resolveExisting(filename);
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec)) {
        if (isPopupNotify())
            log("[FileUtils] cannot find file \"%s\"", filename.c_str());
        return std::nullopt;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        log("[FileUtils] cannot open \"%s\": %s", path.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    // fread returns 0 both at the end of the file and on an error, and only ferror tells them
    // apart. It has to be asked before fclose ends the stream.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        log("[FileUtils] cannot read \"%s\"", path.c_str());
        return std::nullopt;
    }
    return bytes;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    auto bytes = readAll(filename);
    if (!bytes)
        return {};
    return std::string(bytes->begin(), bytes->end());
}

Data FileUtils::getDataFromFile(const std::string& filename) const {
    auto bytes = readAll(filename);
    if (!bytes)
        return {};
    return Data::takeOver(std::move(*bytes));
}

std::string FileUtils::writeTarget(const std::string& path) const {
    return isAbsolutePath(path) ? path : getWritablePath() + path;
}

// The target is touched only by the rename at the end, so any earlier failure leaves the old file
// as it was. For "save.dat" under "/w/", process 812 would first write "/w/save.dat.tmp-812-0".
// The target's directory must already exist, as open does not create it.
bool FileUtils::writeBytes(const unsigned char* bytes, std::size_t size, const std::string& path) {
    ENGINE_CHECK(!path.empty() && path.back() != '/', "FileUtils", "write target is not a file name", false);
    static std::atomic<unsigned> counter{0};
    std::string target = writeTarget(path);
    // Same directory, so the rename stays on one file system and is atomic; the unique suffix keeps
    // concurrent writers of one target (the IO worker and the main thread) from sharing a temporary.
    std::string temp = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("[FileUtils] cannot write \"%s\": %s", target.c_str(), std::strerror(errno));
        return false;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // pointing at contents that were never stored.
    bool ok = writeAllToFd(fd, bytes, size) && ::fsync(fd) == 0;
    // Saved at once, because close may overwrite errno before the message is logged.
    int savedErrno = errno;
    if (::close(fd) != 0)
        ok = false;
    if (ok) {
        std::function<void(const std::string&)> hook;
        {
            std::lock_guard lock(m_mutex);
            // Copied out so that the hook runs without the lock and may call back into this
            // object.
            hook = m_beforeRenameHook;
        }
        if (hook)
            hook(temp);
        ok = std::rename(temp.c_str(), target.c_str()) == 0;
        savedErrno = errno;
    }
    if (!ok) {
        log("[FileUtils] cannot write \"%s\": %s", target.c_str(), std::strerror(savedErrno));
        ::unlink(temp.c_str());
    }
    return ok;
}

bool FileUtils::writeStringToFile(const std::string& content, const std::string& path) {
    return writeBytes(reinterpret_cast<const unsigned char*>(content.data()), content.size(), path);
}

bool FileUtils::writeDataToFile(const Data& data, const std::string& path) {
    return writeBytes(data.getBytes(), data.getSize(), path);
}

bool FileUtils::appendStringToFile(const std::string& content, const std::string& path) {
    std::string target = writeTarget(path);
    // O_APPEND puts each write at the current end of the file, even if another writer has extended
    // it since the open.
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("[FileUtils] cannot append to \"%s\": %s", target.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAllToFd(fd, reinterpret_cast<const unsigned char*>(content.data()), content.size());
    if (::close(fd) != 0)
        ok = false;
    if (!ok)
        log("[FileUtils] cannot append to \"%s\"", target.c_str());
    return ok;
}

bool FileUtils::createDirectory(const std::string& dirPath) {
    ENGINE_CHECK(!dirPath.empty(), "FileUtils", "directory path is empty", false);
    std::string target = writeTarget(dirPath);
    std::error_code ec;
    if (fs::is_directory(target, ec))
        return true;
    // The return value is also false when nothing new had to be made, so ec decides whether this
    // failed.
    fs::create_directories(target, ec);
    if (ec) {
        log("[FileUtils] cannot create directory \"%s\": %s", target.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

bool FileUtils::removeFile(const std::string& path) {
    std::string target = writeTarget(path);
    std::error_code ec;
    // fs::remove would also delete an empty directory, so directories are turned away first. A
    // file that does not exist gives false as well.
    if (fs::is_directory(target, ec))
        return false;
    return fs::remove(target, ec) && !ec;
}

bool FileUtils::removeDirectory(const std::string& dirPath) {
    std::string target = writeTarget(dirPath);
    std::error_code ec;
    // Without this test remove_all would delete a plain file, and would report success for a path
    // that does not exist.
    if (!fs::is_directory(target, ec))
        return false;
    fs::remove_all(target, ec);
    return !ec;
}

bool FileUtils::renameFile(const std::string& oldPath, const std::string& newPath) {
    std::string from = writeTarget(oldPath);
    std::string to = writeTarget(newPath);
    // A plain rename copies nothing, so it fails when the two paths lie on different file systems.
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        log("[FileUtils] cannot rename \"%s\" to \"%s\": %s", from.c_str(), to.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

// Lists only the first root that has this directory; entries of later roots are not merged in.
std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const {
    std::vector<std::string> result;
    std::string dir = resolveExisting(dirPath);
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(dir, ec))
        return result;
    dir = withSlash(dir);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string path = dir + it->path().filename().string();
        // Kept apart from ec, so an entry whose type cannot be read is still listed, without the
        // '/', and does not end the loop.
        std::error_code typeError;
        if (it->is_directory(typeError))
            path.push_back('/');
        result.push_back(std::move(path));
    }
    // The order of a directory iteration is unspecified; sorting makes the result repeatable.
    std::sort(result.begin(), result.end());
    return result;
}

std::int64_t FileUtils::getFileSize(const std::string& path) const {
    std::string full = resolveExisting(path);
    std::error_code ec;
    if (full.empty() || !fs::is_regular_file(full, ec))
        return -1;
    auto size = fs::file_size(full, ec);
    // An empty file gives 0, so callers can tell it from a failure.
    return ec ? -1 : static_cast<std::int64_t>(size);
}

// The path is passed on as given, without the search through the roots. The function is copied
// under the lock and called outside it.
std::optional<FileUtils::FileStat> FileUtils::statFile(const std::string& path) const {
    StatFunction function;
    {
        std::lock_guard lock(m_mutex);
        function = m_statFunction;
    }
    return function ? function(path) : posixStat(path);
}

void FileUtils::setPopupNotify(bool notify) {
    std::lock_guard lock(m_mutex);
    m_popupNotify = notify;
}

bool FileUtils::isPopupNotify() const {
    std::lock_guard lock(m_mutex);
    return m_popupNotify;
}

void FileUtils::setStatFunctionForTest(StatFunction function) {
    std::lock_guard lock(m_mutex);
    m_statFunction = std::move(function);
}

void FileUtils::setBeforeRenameHookForTest(std::function<void(const std::string& tempPath)> hook) {
    std::lock_guard lock(m_mutex);
    m_beforeRenameHook = std::move(hook);
}

}  // namespace engine
