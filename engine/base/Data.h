/*
 * Keeps raw bytes in one vector and exposes that storage directly, so a pointer from getBytes or a
 * reference from bytes holds only until the object is reassigned, cleared or destroyed.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A byte buffer. Copying copies the bytes; `takeOver` adopts a vector without copying.
class Data {
public:
    Data() = default;
    Data(const unsigned char* bytes, std::size_t size) : m_bytes(bytes, bytes + size) {}
    explicit Data(std::vector<unsigned char>&& bytes) : m_bytes(std::move(bytes)) {}
    explicit Data(const std::string& text) : m_bytes(text.begin(), text.end()) {}

    static Data takeOver(std::vector<unsigned char>&& bytes) { return Data(std::move(bytes)); }

    [[nodiscard]] const unsigned char* getBytes() const { return m_bytes.data(); }
    [[nodiscard]] unsigned char* getBytes() { return m_bytes.data(); }
    [[nodiscard]] std::size_t getSize() const { return m_bytes.size(); }
    // An object built from zero bytes can't be told apart from one that was never filled.
    [[nodiscard]] bool isNull() const { return m_bytes.empty(); }
    [[nodiscard]] const std::vector<unsigned char>& bytes() const { return m_bytes; }
    // Zero bytes inside the buffer survive, because the length comes from the iterators.
    [[nodiscard]] std::string toString() const { return std::string(m_bytes.begin(), m_bytes.end()); }
    void clear() { m_bytes.clear(); }

private:
    std::vector<unsigned char> m_bytes;
};

}  // namespace engine
