/*
 * Turns a number of seconds or a month number into text from the string tables. formatDuration
 * chooses a format by the size of the duration and hands it to formatLocalized as the key; the
 * month functions pick a key from an array and look it up with L_STR.
 */
#include "framework/ui/text/TimeTexts.h"

#include "framework/ui/text/Localization.h"
#include "framework/ui/text/LocalizedFormat.h"

namespace zorvan {
namespace {

// The English names are the lookup keys themselves, so L_STR gives them back when no table has an
// entry.
const char* const kMonthKeys[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
const char* const kAbbrMonthKeys[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string formatDuration(int seconds) {
    if (seconds < 60)
        return formatLocalized("%ds", seconds % 60);
    if (seconds < 3600)
        return formatLocalized("%1$dm %2$ds", seconds / 60, seconds % 60);
    // Smaller units are cut off, not rounded: 3725 seconds give 1 hour and 125 / 60 = 2 minutes,
    // and the last 5 seconds are dropped.
    if (seconds < 86400)
        return formatLocalized("%1$dh %2$dm", seconds / 3600, seconds % 3600 / 60);
    return formatLocalized("%1$dd %2$dh", seconds / 86400, seconds % 86400 / 3600);
}

std::string getMonthName(int month) {
    if (month < 1 || month > 12)
        return {};
    return L_STR(kMonthKeys[month - 1]);
}

std::string getAbbrMonthName(int month) {
    if (month < 1 || month > 12)
        return {};
    return L_STR(kAbbrMonthKeys[month - 1]);
}

}  // namespace zorvan
