/*
 * Converts bytes to and from Base64 and computes MD5 digests with OpenSSL's EVP functions. The hex
 * digest is spelled out from the raw one. Bad Base64 yields nullopt, while a failed digest yields
 * an empty string in both the raw and hex forms.
 */
#include "engine/platform/Digest.h"

#include <openssl/evp.h>

namespace engine {

std::string base64Encode(const unsigned char* bytes, std::size_t size) {
    if (size == 0)
        return {};
    // Four characters per started group of three bytes, plus one for the terminating NUL that
    // EVP_EncodeBlock writes. Four bytes need 4 * 2 + 1 = 9, and the resize then cuts the text to
    // 8.
    std::string out(4 * ((size + 2) / 3) + 1, '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes, static_cast<int>(size));
    out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return out;
}

std::string base64Encode(const std::string& bytes) {
    return base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::optional<std::string> base64Decode(const std::string& text) {
    if (text.empty())
        return std::string();
    if (text.size() % 4 != 0)
        return std::nullopt;
    // EVP_DecodeBlock accepts some white space and ignores what follows padding; the strict form is wanted.
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool alphabet =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (c == '=') {
            // Padding may stand only in the last two places. The size is at least 4 here, so the
            // subtraction cannot wrap.
            if (i < text.size() - 2)
                return std::nullopt;
            ++padding;
        } else if (!alphabet || padding > 0) {
            return std::nullopt;
        }
    }
    std::string out(text.size() / 4 * 3, '\0');
    int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (written < 0)
        return std::nullopt;
    // EVP_DecodeBlock counts padding as decoded zero bytes: "Zg==" reports 3, and taking off 2
    // leaves the single real byte.
    out.resize(static_cast<std::size_t>(written) - padding);
    return out;
}

std::string md5Raw(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1)
        return {};
    return std::string(reinterpret_cast<char*>(digest), length);
}

std::string md5Hex(const unsigned char* bytes, std::size_t size) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string raw = md5Raw(std::string(reinterpret_cast<const char*>(bytes), size));
    std::string out;
    out.reserve(raw.size() * 2);
    for (unsigned char c : raw) {
        // High half first, so byte 0xAF becomes "af".
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
    }
    return out;
}

std::string md5Hex(const std::string& bytes) {
    return md5Hex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

}  // namespace engine
