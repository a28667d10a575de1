#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// The entry point every target defines: libFuzzer calls it in the fuzz build, the replay driver in the
/// test builds. It must accept any bytes and return 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz_support {

/// Puts the engine in the state a test starts from, once per process: the stepped clock at
/// 2026-01-15 12:00 UTC, a seeded random engine, a fresh writable directory of this process, a running
/// scene, logs dropped (set TARNESK_FUZZ_LOG=1 to see them) and misuse checks recorded instead of fatal.
/// Every target calls it first; later calls do nothing.
void setUp();

/// Runs every reset hook and points the file utilities at the writable directory again: singletons go
/// back to their first-use state (targets whose reader keeps state between inputs call this per input).
void resetEngine();

/// The process's writable directory, ending in '/'.
[[nodiscard]] const std::string& writableDir();

/// Writes the bytes to `name` in the writable directory, replacing what was there, and returns the full path.
std::string writeFile(const std::string& name, const std::uint8_t* data, std::size_t size);
std::string writeFile(const std::string& name, std::string_view text);

/// Removes a file of the writable directory, if present.
void removeFile(const std::string& name);

/// Steps the director `frames` times by one frame of the stepped clock.
void step(int frames = 1);

/// Reads a target's bytes as a sequence of fields, so one input can carry several arguments. Reading past
/// the end gives zeros and empty texts, never a failure.
class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    [[nodiscard]] std::uint8_t byte();
    /// A text of at most `maxLength` bytes: the length comes first (one byte scaled into range).
    [[nodiscard]] std::string text(std::size_t maxLength);
    /// Everything not read yet.
    [[nodiscard]] std::string rest();
    [[nodiscard]] bool empty() const { return m_offset >= m_size; }

private:
    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_offset = 0;
};

}  // namespace fuzz_support
