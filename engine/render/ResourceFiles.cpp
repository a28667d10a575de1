/*
 * Resolves resource names to existing files and reads them whole through the shared FileUtils. An
 * empty path stands for "not found": fullPath returns it and both readers refuse it, so the calls
 * can be chained without a check between them.
 */
#include "engine/render/ResourceFiles.h"

#include "engine/platform/FileUtils.h"

namespace engine::resource_files {

std::string fullPath(const std::string& name) {
    if (name.empty())
        return {};
    FileUtils* files = FileUtils::shared();
    std::string full = files->fullPathForFilename(name);
    if (full.empty() || !files->isFileExist(full))
        return {};
    return full;
}

bool readBytes(const std::string& fullPath, std::vector<unsigned char>& out) {
    // Cleared first, so a failed read leaves no old content behind.
    out.clear();
    if (fullPath.empty() || !FileUtils::shared()->isFileExist(fullPath))
        return false;
    Data data = FileUtils::shared()->getDataFromFile(fullPath);
    out = data.bytes();
    return true;
}

bool readText(const std::string& fullPath, std::string& out) {
    out.clear();
    if (fullPath.empty() || !FileUtils::shared()->isFileExist(fullPath))
        return false;
    out = FileUtils::shared()->getStringFromFile(fullPath);
    return true;
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // Keeps the slash, ready for appending a name: "a/b.png" gives "a/".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace engine::resource_files
