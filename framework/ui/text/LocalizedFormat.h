#pragma once

#include "framework/ui/text/Localization.h"

#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

namespace zorvan {

/// The argument classes a printf conversion can consume.
enum class FormatArgKind { Int, Long, LongLong, Double, CString, Pointer };

/// True when the printf format consumes exactly arguments of these kinds: every conversion known and
/// matching its argument, no '*' widths, no width or precision above 255, no "%n", positional ("%1$d") and
/// plain conversions not mixed, every positional argument up to the highest one used.
[[nodiscard]] bool formatMatches(const std::string& format, const std::vector<FormatArgKind>& kinds);

namespace detail {

template <class T>
constexpr FormatArgKind formatArgKind() {
    using U = std::decay_t<T>;
    if constexpr (std::is_floating_point_v<U>) {
        return FormatArgKind::Double;
    } else if constexpr (std::is_same_v<U, char*> || std::is_same_v<U, const char*>) {
        return FormatArgKind::CString;
    } else if constexpr (std::is_pointer_v<U>) {
        return FormatArgKind::Pointer;
    } else if constexpr (std::is_integral_v<U> && sizeof(U) <= sizeof(int)) {
        return FormatArgKind::Int;
    } else if constexpr (std::is_same_v<U, long> || std::is_same_v<U, unsigned long>) {
        return FormatArgKind::Long;
    } else {
        static_assert(std::is_same_v<U, long long> || std::is_same_v<U, unsigned long long>,
                      "formatLocalized takes numbers and C strings");
        return FormatArgKind::LongLong;
    }
}

}  // namespace detail

/// The string-table text of `key` filled in printf-style. A translation whose conversions do not match
/// the arguments is never used as a format: the English text is tried next, then the key itself (the
/// code's own format), and "" when none matches.
template <class... Args>
std::string formatLocalized(const std::string& key, Args... args) {
    const std::vector<FormatArgKind> kinds = {detail::formatArgKind<Args>()...};
    for (const std::string& format : {L_STR(key), englishString(key), key}) {
        if (!formatMatches(format, kinds))
            continue;
        int size = std::snprintf(nullptr, 0, format.c_str(), args...);
        if (size < 0)
            continue;
        std::string out(static_cast<std::size_t>(size) + 1, '\0');
        std::snprintf(out.data(), out.size(), format.c_str(), args...);
        out.resize(static_cast<std::size_t>(size));
        return out;
    }
    return {};
}

}  // namespace zorvan
