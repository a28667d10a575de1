#pragma once

/// The game's pages on the social networks, opened outside the app. The addresses are the app settings
/// "instagram_url" and "facebook_page_url"; an empty one opens nothing and is logged.
class SNSHelper {
public:
    SNSHelper() = delete;

    static void openInstagram();
    static void openFacebookPage();
};
