#pragma once

#include <string>

/// The studio's other apps that the cross-promotion lists, by kind.
enum kMoreGameProductType : int {
    kMoreGameWordNest = 0,
    kMoreGameTileHarbor = 1,
    kMoreGameSolitaireGrove = 2,
    kMoreGameMergeMeadow = 3,
    kMoreGameNumberLoom = 4,
    kMoreGameJigsawHollow = 5,
    kMoreGameColorRidge = 6,
    kMoreGameStarPuzzle = 7,
};

/// One app of the product table; a plain value.
struct Product {
    kMoreGameProductType kind = kMoreGameWordNest;
    std::string numericId;       // the store's 10-digit id; nothing reads it
    std::string packageName;     // the app's package id
    std::string shortNumericId;  // the store's 9-digit id; nothing reads it
    std::string utmSource;
    std::string utmMedium;
    std::string facebookScheme;  // "fb" and the app's Facebook id
    std::string word;            // the product's word in the click event "More_game_click_<word>"
};

/// The number of kinds in the product table (0 to 7).
inline constexpr int kMoreGameProductCount = 8;

/// The app's store page with a referral: the setting "store_web_url", "/store/apps/details?id=<package>",
/// then "&referrer=utm_source%3D<source>%26utm_medium%3D<medium>%26utm_campaign%3D<campaign>", nothing
/// escaped. "" (logged) for a kind outside the table.
[[nodiscard]] std::string getMoreGameProductUrl(kMoreGameProductType kind, const std::string& campaign);
/// The package id of the kind, or "".
[[nodiscard]] std::string getProductPackageName(kMoreGameProductType kind);
/// The Facebook scheme of the first row with that package id, or "".
[[nodiscard]] std::string getFbInfoByPackageName(const std::string& packageName);
/// The row of the kind, or nullptr. The table lives for the process.
[[nodiscard]] const Product* findMoreGameProduct(kMoreGameProductType kind);
