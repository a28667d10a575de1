#pragma once

#include "app/DeeplinkHelper.h"

#include <string>

/// What a link that opened the app asks for.
struct IntentLink {
    enum class Action { kNone, kRedeem, kOpenMarket };
    Action action = Action::kNone;
    std::string token;  // the bonus token (decoded) for kRedeem
};

/// The link grammar. Under the app's scheme "pellwicksparvel" with the host "b" the rest of the path is a
/// bonus token; under any other scheme the path "/b/<token>[/...]" redeems the token and exactly
/// "/openMarket" (a trailing "/" allowed) opens the update prompt. Anything else, text the URL parser refuses
/// included, asks for nothing. Outside input: never throws.
[[nodiscard]] IntentLink readIntentLink(const std::string& url);

/// The game's one link handler: redeems bonus tokens and opens the update prompt, the only link it takes
/// (answering true, even without a scene to show the prompt on). Stateless; the dispatcher registers it.
/// Main thread.
class RemoteNotificationHandler : public IntentHandler {
public:
    static constexpr const char* kAppScheme = "pellwicksparvel";

    bool handleIntent(const std::string& url) override;
};
