/*
 * Converts between UTF-8 and UTF-32. The single-sequence functions do the bit work and check only
 * structure; the whole-string functions loop over them, add the checks for code point range and
 * overlong forms, and build the result aside so that a failure leaves the output empty.
 */
#include "engine/platform/Utf8.h"

namespace engine {
namespace {

bool isCodePoint(char32_t code) {
    return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

}  // namespace

// The lead byte gives the length and the top bits, then each continuation byte adds six: E2 82 AC
// starts as 2, becomes 0x82, then 0x20AC, and 3 is returned. After a bad continuation byte `code`
// holds a partial value, so check the length first.
std::size_t readUtf8(std::string_view text, std::size_t pos, char32_t& code) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t extra = 0;
    if (lead < 0x80) {
        code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        code = lead & 0x1F;
        extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
        code = lead & 0x0F;
        extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
        code = lead & 0x07;
        extra = 3;
    } else {
        return 0;
    }
    if (extra > 0 && pos + extra >= text.size())
        return 0;  // truncated sequence
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[pos + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    return extra + 1;
}

// The reverse of readUtf8: 0x20AC falls in the three-byte range and splits into 2, 2 and 0x2C,
// giving E2 82 AC.
void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

bool utf8ToUtf32(const std::string& utf8, std::u32string& out) {
    // The smallest code point each sequence length may carry; anything below is an overlong form.
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    out.clear();
    std::u32string result;
    // A code point takes at least one byte, so the byte count is an upper bound.
    result.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t code = 0;
        const std::size_t length = readUtf8(utf8, i, code);
        // The length is tested first because zero means `code` is unusable. C0 80 decodes to 0
        // with length 2, below the minimum 0x80, and is refused.
        if (length == 0 || code < kMinimum[length] || !isCodePoint(code))
            return false;
        result.push_back(code);
        i += length;
    }
    out = std::move(result);
    return true;
}

bool utf32ToUtf8(const std::u32string& utf32, std::string& out) {
    out.clear();
    std::string result;
    result.reserve(utf32.size());
    for (char32_t code : utf32) {
        if (!isCodePoint(code))
            return false;
        appendUtf8(result, code);
    }
    out = std::move(result);
    return true;
}

}  // namespace engine
