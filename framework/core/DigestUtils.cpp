/*
 * Turns MD5 digests into Base64 text, hashing a string at once and a file in 4096-byte chunks, so
 * a large file is not held in memory whole. An empty file still gets a real digest.
 */
#include "framework/core/DigestUtils.h"

#include "engine/platform/Digest.h"
#include "engine/platform/FileUtils.h"

#include <openssl/evp.h>

#include <fstream>
#include <memory>

namespace zorvan {

std::string computeMD5(const std::string& text) {
    std::string digest = engine::md5Raw(text);
    return engine::base64Encode(digest);
}

std::string computeFileMD5(const std::string& path) {
    std::string fullPath = engine::FileUtils::shared()->fullPathForFilename(path);
    if (fullPath.empty())
        return {};
    std::ifstream in(fullPath, std::ios::binary);
    if (!in)
        return {};
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1)
        return {};
    char chunk[4096];
    while (in) {
        in.read(chunk, sizeof(chunk));
        // The last read may come up short and fail, yet its bytes count: 5000 bytes arrive as
        // 4096, then 904.
        if (in.gcount() > 0 && EVP_DigestUpdate(context.get(), chunk, static_cast<std::size_t>(in.gcount())) != 1) {
            return {};
        }
    }
    // End of file also ends the loop; only bad() tells a read error from it.
    if (in.bad())
        return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        return {};
    return engine::base64Encode(digest, length);
}

}  // namespace zorvan
