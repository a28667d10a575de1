// Links that open the app (from the Java side's opened-URL callback), read by the game's link grammar, and
// the server path a bonus token from them would be sent on.
#include "app/BonusTokens.h"
#include "app/RemoteNotificationHandler.h"
#include "fuzz/support/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    const IntentLink link = readIntentLink(std::string(reinterpret_cast<const char*>(data), size));
    if (link.action != IntentLink::Action::kRedeem)
        return 0;
    if (const std::optional<std::string> path = bonusConsumePath(link.token)) {
        // One segment: the token can neither leave the path nor start a query or a fragment.
        for (std::size_t i = std::string("bonus/consume/").size(); i < path->size(); ++i) {
            const char c = (*path)[i];
            if (c == '/' || c == '?' || c == '#')
                __builtin_trap();
        }
    }
    return 0;
}
