/*
 * Answers whether a prompt is due, and records each use in the counter preference.
 */
#include "online/ThresholdPrompt.h"

#include "framework/platform/storage/Settings.h"
#include "framework/ui/documents/AttributeReaders.h"

#include <iterator>
#include <vector>

bool consumeDueThreshold(const std::string& thresholds, const char* counterKey) {
    std::vector<int> list;
    zorvan::parseInts(thresholds, ',', std::back_inserter(list));
    const int count = static_cast<int>(list.size());
    if (count == 0)
        return false;
    const int finished = Settings::getInt(Settings::kFinishCount, 0);
    int used = Settings::getInt(counterKey, 0);
    // With "3,10,30" and 12 finished games the search stops at index 1, so the prompt for 10 is
    // due now and 30 comes next.
    if (used == 0) {
        for (int i = count - 1; i >= 1; --i) {
            if (finished >= list[static_cast<std::size_t>(i)]) {
                used = i;
                Settings::set(counterKey, used);
                break;
            }
        }
    }
    // The range test must come before the list is indexed by the stored counter.
    if (used < 0 || used >= count || finished < list[static_cast<std::size_t>(used)])
        return false;
    Settings::set(counterKey, used + 1);
    return true;
}
