/*
 * Holds the table of promoted apps and answers lookups on it. Three of the four public functions
 * start from a kind; getFbInfoByPackageName goes the other way and scans for a package id. A miss
 * gives nullptr or an empty string.
 */
#include "app/MoreGameProducts.h"

#include "engine/base/Log.h"
#include "framework/core/AppSettings.h"

#include <map>

namespace {

// Built on the first call and constant afterwards, which is why findMoreGameProduct can hand out
// pointers into it.
const std::map<int, Product>& productTable() {
    static const std::map<int, Product> table = [] {
        const Product rows[] = {
            {kMoreGameWordNest, "4105550101", "example.tarnesk.wordnest", "905550101", "tarnesk", "crosspromo",
             "fb905550101001", "wordnest"},
            {kMoreGameTileHarbor, "4105550102", "example.tarnesk.tileharbor", "905550102", "tarnesk", "crosspromo",
             "fb905550102002", "tileharbor"},
            {kMoreGameSolitaireGrove, "4105550103", "example.tarnesk.solitairegrove", "905550103", "tarnesk",
             "crosspromo", "fb905550103003", "solitaire"},
            {kMoreGameMergeMeadow, "4105550104", "example.tarnesk.mergemeadow", "905550104", "tarnesk", "crosspromo",
             "fb905550104004", "merge"},
            {kMoreGameNumberLoom, "4105550105", "example.tarnesk.numberloom", "905550105", "tarnesk", "crosspromo",
             "fb905550105005", "number"},
            {kMoreGameJigsawHollow, "4105550106", "example.tarnesk.jigsawhollow", "905550106", "tarnesk", "crosspromo",
             "fb905550106006", "jigsaw"},
            {kMoreGameColorRidge, "4105550107", "example.tarnesk.colorridge", "905550107", "tarnesk", "crosspromo",
             "fb905550107007", "color"},
            {kMoreGameStarPuzzle, "4105550108", "example.tarnesk.starpuzzle", "905550108", "tarnesk", "crosspromo",
             "fb905550108008", "star"},
        };
        std::map<int, Product> byKind;
        // The key comes from the row itself, so the order of the rows does not matter; emplace
        // keeps the first of two rows with the same kind.
        for (const Product& row : rows) byKind.emplace(row.kind, row);
        return byKind;
    }();
    return table;
}

}  // namespace

const Product* findMoreGameProduct(kMoreGameProductType kind) {
    const auto& table = productTable();
    const auto it = table.find(kind);
    return it == table.end() ? nullptr : &it->second;
}

std::string getMoreGameProductUrl(kMoreGameProductType kind, const std::string& campaign) {
    const Product* product = findMoreGameProduct(kind);
    if (!product) {
        engine::log("[MoreGame] no product of kind %d", static_cast<int>(kind));
        return {};
    }
    // The inner "=" and "&" are written as %3D and %26 so that the three utm values stay inside
    // the single referrer parameter; a plain "&" would end it early. The campaign goes in as it
    // is, so callers must pass text that is already fit for a URL.
    return zorvan::AppSettings::shared()->getString("store_web_url") +
           "/store/apps/details?id=" + product->packageName + "&referrer=utm_source%3D" + product->utmSource +
           "%26utm_medium%3D" + product->utmMedium + "%26utm_campaign%3D" + campaign;
}

std::string getProductPackageName(kMoreGameProductType kind) {
    const Product* product = findMoreGameProduct(kind);
    return product ? product->packageName : std::string();
}

std::string getFbInfoByPackageName(const std::string& packageName) {
    // Walks the rows in ascending order of kind and needs an exact, case-sensitive match.
    for (const auto& [kind, product] : productTable()) {
        if (product.packageName == packageName)
            return product.facebookScheme;
    }
    return {};
}
