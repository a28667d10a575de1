#pragma once

#include <string>

namespace zorvan {

// The player's texts of durations and months, through the string tables.

/// "59s", "1m 0s", "1h 0m", "1d 0h" through string-table formats (translations may reorder the
/// positional arguments; a translation that does not fit the arguments falls back to English).
[[nodiscard]] std::string formatDuration(int seconds);
/// The string-table text of "January".."December" / "Jan".."Dec"; "" outside 1..12.
[[nodiscard]] std::string getMonthName(int month);
[[nodiscard]] std::string getAbbrMonthName(int month);

}  // namespace zorvan
