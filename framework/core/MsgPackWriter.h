#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zorvan {

/// Appends MessagePack values to a byte vector, for files whose exact encoding is fixed: integers take
/// their shortest form (the forms the JSON library picks), floats are always float 64 (the JSON library
/// narrows a double that fits a float to float 32), booleans are true and false. The caller writes map
/// keys in the order the file wants. The vector must outlive the writer.
class MsgPackWriter {
public:
    explicit MsgPackWriter(std::vector<std::uint8_t>& out) : m_out(out) {}
    MsgPackWriter(std::vector<std::uint8_t>&&) = delete;

    /// A map header; the next 2 × size values are its keys and values.
    void map(std::uint32_t size);
    /// An array header; the next size values are its elements.
    void array(std::uint32_t size);
    void string(std::string_view text);
    void integer(std::int64_t value);
    void boolean(bool value) { m_out.push_back(value ? 0xc3 : 0xc2); }
    void float64(double value);

private:
    void header(std::uint32_t size, std::uint8_t fixBase, std::uint32_t fixLimit, std::uint8_t code16,
                std::uint8_t code32, std::uint8_t code8 = 0);
    void bigEndian(std::uint64_t value, int bytes);

    std::vector<std::uint8_t>& m_out;
};

}  // namespace zorvan
