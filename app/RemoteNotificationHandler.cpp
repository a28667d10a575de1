/*
 * Turns a link that opened the app into an action in two steps. readIntentLink parses the text
 * into an IntentLink without side effects, and handleIntent then redeems the token or shows the
 * update prompt. A link that matches no rule keeps the default kNone and ends in the switch's
 * default case.
 */
#include "app/RemoteNotificationHandler.h"

#include "app/PushUpdateDialog.h"
#include "app/RedeemStore.h"
#include "framework/core/StringUtils.h"
#include "framework/platform/net/Url.h"
#include "framework/ui/scenes/DialogBase.h"

#include <vector>

IntentLink readIntentLink(const std::string& url) {
    IntentLink link;
    std::string scheme;
    std::string host;
    std::string path;
    try {
        const Url parsed(url);
        scheme = parsed.scheme();
        host = parsed.host();
        path = parsed.path();
    } catch (const Url::parse_error&) {
        return link;
    }
    if (scheme == RemoteNotificationHandler::kAppScheme) {
        // The length test needs one character after the slash: "/" alone asks for nothing, while
        // "/abc/x" gives the token "abc/x", slashes included.
        if (host == "b" && path.size() >= 2) {
            link.action = IntentLink::Action::kRedeem;
            link.token = path.substr(1);
        }
        return link;
    }
    const std::vector<std::string> pieces = zorvan::split(path, '/');
    // Index 0 is the empty piece before the leading slash, so "/b/abc/x" is matched at index 1 and
    // gives the token "abc".
    if (pieces.size() == 2 && pieces[1] == "openMarket") {
        link.action = IntentLink::Action::kOpenMarket;
    } else if (pieces.size() >= 3 && pieces[1] == "b") {
        link.action = IntentLink::Action::kRedeem;
        link.token = pieces[2];
    }
    return link;
}

bool RemoteNotificationHandler::handleIntent(const std::string& url) {
    const IntentLink link = readIntentLink(url);
    switch (link.action) {
        case IntentLink::Action::kRedeem:
            RedeemStore::shared()->redeemToken(link.token);
            return false;
        case IntentLink::Action::kOpenMarket:
            // Without a running scene no prompt can be made; the link still counts as taken.
            zorvan::show<PushUpdateDialog>();
            return true;
        default:
            return false;
    }
}
