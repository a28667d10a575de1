/*
 * Checks a printf format against the kinds of the arguments a caller will pass, so a format that
 * comes from data can be tested before snprintf reads arguments through it. parseConversions turns
 * the text into a list of conversions, each with a position and an argument kind, and gives up at
 * the first one it does not accept. formatMatches then compares that list with the caller's kinds.
 * The functions keep no state; formatLocalized and createAnimation run the check ahead of their
 * own snprintf calls.
 */
#include "framework/ui/text/LocalizedFormat.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace zorvan {
namespace {

struct Conversion {
    int position = 0;  // 1-based when written positionally, 0 otherwise
    FormatArgKind kind = FormatArgKind::Int;
};

std::optional<FormatArgKind> kindOf(char conversion, const std::string& length) {
    if (std::strchr("diouxXc", conversion)) {
        // Variadic calls promote char and short to int, so "%hhd" and "%hd" still consume an int.
        if (length.empty() || length == "h" || length == "hh")
            return FormatArgKind::Int;
        if (length == "l" || length == "z" || length == "j" || length == "t")
            return FormatArgKind::Long;
        if (length == "ll")
            return FormatArgKind::LongLong;
        return std::nullopt;
    }
    if (std::strchr("eEfFgGaA", conversion)) {
        // A float is promoted to double in a variadic call and l changes nothing for these
        // letters, so "%f" and "%lf" both take a double.
        if (length.empty() || length == "l")
            return FormatArgKind::Double;
        return std::nullopt;
    }
    if (conversion == 's' && length.empty())
        return FormatArgKind::CString;
    if (conversion == 'p' && length.empty())
        return FormatArgKind::Pointer;
    return std::nullopt;  // %n, %ls, %Lf and unknown letters
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// printf pads to any width it is given: "%999999999d" from a translation would take seconds and gigabytes.
constexpr int kMaxFieldWidth = 255;

// Reads the digits of a width or precision at `i`; false when they ask for more than kMaxFieldWidth.
bool readFieldWidth(const std::string& format, std::size_t& i) {
    // Without digits nothing is consumed and the result is true, so an absent width and the bare
    // "." in "%.f" both pass.
    int value = 0;
    for (; i < format.size() && isDigit(format[i]); ++i) {
        value = value * 10 + (format[i] - '0');
        // Testing after each digit also keeps value from overflowing: it is at most 255 before the
        // next multiplication. "%300d" goes 3, 30, 300 and fails there.
        if (value > kMaxFieldWidth)
            return false;
    }
    return true;
}

// Collects the conversions; false for anything printf would not read safely.
bool parseConversions(const std::string& format, std::vector<Conversion>& out) {
    std::size_t i = 0;
    const std::size_t n = format.size();
    while (i < n) {
        if (format[i++] != '%')
            continue;
        if (i < n && format[i] == '%') {
            ++i;
            continue;
        }
        Conversion conversion;
        // Leading digits may be a position or flags and a width, which only the character after
        // them decides. In "%2$d" the '$' makes 2 the position; in "%05d" no '$' follows, so i
        // returns to start and the digits are read again as the flag 0 and the width 5.
        std::size_t start = i;
        int number = 0;
        while (i < n && isDigit(format[i]) && number < 1000) number = number * 10 + (format[i++] - '0');
        if (i < n && format[i] == '$' && i > start) {
            // Positions count from 1, so "%0$d" names no argument.
            if (number == 0)
                return false;
            conversion.position = number;
            ++i;
        } else {
            i = start;
        }
        while (i < n && std::strchr("-+ #0'", format[i])) ++i;
        if (!readFieldWidth(format, i))
            return false;
        if (i < n && format[i] == '.') {
            ++i;
            if (!readFieldWidth(format, i))
                return false;
        }
        // A '*' takes an int argument of its own, which the conversion list has no place for. Both
        // "%*d" and "%.*f" arrive here with i on the '*'.
        if (i < n && format[i] == '*')
            return false;
        // Two letters are enough for "hh" and "ll"; a third is taken as the conversion letter
        // below, and kindOf refuses it.
        std::string length;
        while (i < n && std::strchr("hlLqjzt", format[i]) && length.size() < 2) length += format[i++];
        // The text ended inside a conversion, as in "100%".
        if (i >= n)
            return false;
        auto kind = kindOf(format[i++], length);
        if (!kind)
            return false;
        conversion.kind = *kind;
        out.push_back(conversion);
    }
    return true;
}

}  // namespace

bool formatMatches(const std::string& format, const std::vector<FormatArgKind>& kinds) {
    std::vector<Conversion> conversions;
    if (!parseConversions(format, conversions))
        return false;
    // Plain text fits whatever arguments are passed, since printf ignores surplus ones.
    if (conversions.empty())
        return true;
    // The first conversion sets the style for the whole format; printf leaves a mix of the two
    // undefined.
    bool positional = conversions.front().position > 0;
    std::vector<std::optional<FormatArgKind>> used(kinds.size());
    int next = 0;
    for (const auto& conversion : conversions) {
        if ((conversion.position > 0) != positional)
            return false;
        // "%2$d" checks kinds[1], while plain conversions take the kinds in order. A position may
        // occur twice, provided each use agrees with the argument's kind.
        int index = positional ? conversion.position - 1 : next++;
        if (index >= static_cast<int>(kinds.size()))
            return false;
        if (kinds[index] != conversion.kind)
            return false;
        used[index] = conversion.kind;
    }
    if (positional) {
        // printf needs every positional argument up to the highest one to know where the next one lies.
        int highest = 0;
        for (const auto& conversion : conversions) highest = std::max(highest, conversion.position);
        // "%1$d %3$d" with three ints fails here because used[1] is empty. The index stays in
        // range, since every position was checked against kinds.size() above.
        for (int i = 0; i < highest; ++i) {
            if (!used[i])
                return false;
        }
    }
    return true;
}

}  // namespace zorvan
