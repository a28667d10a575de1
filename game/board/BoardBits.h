#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

/// A set of the 100 board cells. Cell index i (x + 10·y) is bit 99 − i, so bit 99 is the top-left cell and
/// bit 0 the bottom-right one; shifting towards the low bits by x + 10·y moves a piece mask from cell (0, 0)
/// to cell (x, y). Bits shifted past either end are lost and new bits are 0, as with a 100-bit integer.
class BoardBits {
public:
    static constexpr int kBits = 100;

    constexpr BoardBits() = default;

    /// A set written cell by cell: character k stands for cell k, '1' sets it; other characters leave it clear.
    static constexpr BoardBits fromPattern(std::string_view pattern) {
        BoardBits bits;
        for (std::size_t k = 0; k < pattern.size() && k < kBits; ++k) {
            if (pattern[k] == '1')
                bits.setCell(static_cast<int>(k));
        }
        return bits;
    }
    /// The set holding only the given cell; empty for an index off the board.
    static constexpr BoardBits cell(int index) {
        BoardBits bits;
        bits.setCell(index);
        return bits;
    }
    /// All 100 cells.
    static constexpr BoardBits all() { return BoardBits(kMask); }

    constexpr void setBit(int bit) {
        if (bit >= 0 && bit < kBits)
            m_bits |= Word(1) << bit;
    }
    constexpr void resetBit(int bit) {
        if (bit >= 0 && bit < kBits)
            m_bits &= ~(Word(1) << bit);
    }
    [[nodiscard]] constexpr bool testBit(int bit) const {
        return bit >= 0 && bit < kBits && ((m_bits >> bit) & 1u) != 0;
    }
    constexpr void setCell(int index) { setBit(kBits - 1 - index); }
    constexpr void resetCell(int index) { resetBit(kBits - 1 - index); }
    [[nodiscard]] constexpr bool testCell(int index) const { return testBit(kBits - 1 - index); }

    [[nodiscard]] int count() const {
        return std::popcount(static_cast<std::uint64_t>(m_bits)) +
               std::popcount(static_cast<std::uint64_t>(m_bits >> 64));
    }
    [[nodiscard]] constexpr bool none() const { return m_bits == 0; }
    [[nodiscard]] constexpr bool any() const { return m_bits != 0; }
    /// True when every cell of `other` is in this set.
    [[nodiscard]] constexpr bool contains(const BoardBits& other) const {
        return (m_bits & other.m_bits) == other.m_bits;
    }

    /// Bits 64 to 99 (in the low 36 bits) and bits 0 to 63.
    [[nodiscard]] constexpr std::uint64_t highWord() const { return static_cast<std::uint64_t>(m_bits >> 64); }
    [[nodiscard]] constexpr std::uint64_t lowWord() const { return static_cast<std::uint64_t>(m_bits); }

    constexpr BoardBits operator&(const BoardBits& o) const { return BoardBits(m_bits & o.m_bits); }
    constexpr BoardBits operator|(const BoardBits& o) const { return BoardBits(m_bits | o.m_bits); }
    constexpr BoardBits operator^(const BoardBits& o) const { return BoardBits(m_bits ^ o.m_bits); }
    constexpr BoardBits operator~() const { return BoardBits(~m_bits & kMask); }
    /// Towards the high bits.
    constexpr BoardBits operator<<(int shift) const {
        if (shift <= 0)
            return shift == 0 ? *this : *this >> -shift;
        if (shift >= kBits)
            return BoardBits();
        return BoardBits((m_bits << shift) & kMask);
    }
    /// Towards the low bits.
    constexpr BoardBits operator>>(int shift) const {
        if (shift <= 0)
            return shift == 0 ? *this : *this << -shift;
        if (shift >= kBits)
            return BoardBits();
        return BoardBits(m_bits >> shift);
    }
    constexpr BoardBits& operator&=(const BoardBits& o) { return *this = *this & o; }
    constexpr BoardBits& operator|=(const BoardBits& o) { return *this = *this | o; }
    constexpr bool operator==(const BoardBits& o) const { return m_bits == o.m_bits; }
    constexpr bool operator!=(const BoardBits& o) const { return m_bits != o.m_bits; }

private:
    __extension__ typedef unsigned __int128 Word;
    static constexpr Word kMask = (Word(1) << kBits) - 1;

    constexpr explicit BoardBits(Word bits) : m_bits(bits) {}

    Word m_bits = 0;
};

constexpr BoardBits kTopRowMask = BoardBits::fromPattern(
    "1111111111000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000");
constexpr BoardBits kBottomRowMask = BoardBits::fromPattern(
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001111111111");
constexpr BoardBits kRightColumnMask = BoardBits::fromPattern(
    "0000000001000000000100000000010000000001000000000100000000010000000001000000000100000000010000000001");
constexpr BoardBits kLeftColumnMask = BoardBits::fromPattern(
    "1000000000100000000010000000001000000000100000000010000000001000000000100000000010000000001000000000");
