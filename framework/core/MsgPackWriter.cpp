/*
 * Encodes values as MessagePack by appending a type byte and any big-endian payload to the
 * caller's vector. Strings, arrays and maps share one routine that picks the shortest size form.
 * The count in a map or array header is not checked against what follows, so the caller must write
 * exactly that many values.
 */
#include "framework/core/MsgPackWriter.h"

#include <bit>
#include <limits>

namespace zorvan {

// Writes the highest of the requested bytes first: 0x1234 in 2 bytes gives 0x12, then 0x34. The
// cast drops higher bits, so the caller must choose a width that holds the value.
void MsgPackWriter::bigEndian(std::uint64_t value, int bytes) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        m_out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A code8 of 0 means the type has no 8-bit size form, so maps and arrays go straight from the fix
// form to 16 bits. A map of 15 is 0x8f and one of 16 is 0xde 0x00 0x10; a string of 40 bytes
// starts 0xd9 0x28.
void MsgPackWriter::header(std::uint32_t size, std::uint8_t fixBase, std::uint32_t fixLimit, std::uint8_t code16,
                           std::uint8_t code32, std::uint8_t code8) {
    if (size <= fixLimit) {
        m_out.push_back(static_cast<std::uint8_t>(fixBase | size));
    } else if (code8 != 0 && size <= 0xff) {
        m_out.push_back(code8);
        m_out.push_back(static_cast<std::uint8_t>(size));
    } else if (size <= 0xffff) {
        m_out.push_back(code16);
        bigEndian(size, 2);
    } else {
        m_out.push_back(code32);
        bigEndian(size, 4);
    }
}

void MsgPackWriter::map(std::uint32_t size) {
    header(size, 0x80, 15, 0xde, 0xdf);
}

void MsgPackWriter::array(std::uint32_t size) {
    header(size, 0x90, 15, 0xdc, 0xdd);
}

void MsgPackWriter::string(std::string_view text) {
    header(static_cast<std::uint32_t>(text.size()), 0xa0, 31, 0xda, 0xdb, 0xd9);
    m_out.insert(m_out.end(), text.begin(), text.end());
}

void MsgPackWriter::integer(std::int64_t value) {
    if (value >= 0) {
        const auto v = static_cast<std::uint64_t>(value);
        // Non-negative values use the unsigned forms, so 200 takes two bytes, 0xcc 0xc8, where a
        // signed form would need three.
        if (v <= 0x7f) {
            m_out.push_back(static_cast<std::uint8_t>(v));
        } else if (v <= 0xff) {
            m_out.push_back(0xcc);
            bigEndian(v, 1);
        } else if (v <= 0xffff) {
            m_out.push_back(0xcd);
            bigEndian(v, 2);
        } else if (v <= 0xffffffffu) {
            m_out.push_back(0xce);
            bigEndian(v, 4);
        } else {
            m_out.push_back(0xcf);
            bigEndian(v, 8);
        }
        return;
    }
    // The conversion keeps the two's complement bits, so the low bytes are the narrower signed
    // number: -100 is written as 0xd0 0x9c.
    const auto bits = static_cast<std::uint64_t>(value);
    if (value >= -32) {
        m_out.push_back(static_cast<std::uint8_t>(bits));  // negative fixint: the low byte is 0xe0 | value
    } else if (value >= std::numeric_limits<std::int8_t>::min()) {
        m_out.push_back(0xd0);
        bigEndian(bits, 1);
    } else if (value >= std::numeric_limits<std::int16_t>::min()) {
        m_out.push_back(0xd1);
        bigEndian(bits, 2);
    } else if (value >= std::numeric_limits<std::int32_t>::min()) {
        m_out.push_back(0xd2);
        bigEndian(bits, 4);
    } else {
        m_out.push_back(0xd3);
        bigEndian(bits, 8);
    }
}

void MsgPackWriter::float64(double value) {
    m_out.push_back(0xcb);
    bigEndian(std::bit_cast<std::uint64_t>(value), 8);
}

}  // namespace zorvan
