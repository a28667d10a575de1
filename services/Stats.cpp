/*
 * Sends each event to Firebase, to PKStats and, when its name has a token, to Adjust. Common
 * parameters sit in one shared JSON object, and the longer onEvent merges them into what Firebase
 * and PKStats receive; the shorter one switches to it while any are set. The Adjust calls carry no
 * parameters beyond a currency and a value. User properties go to Firebase alone.
 */
#include "services/Stats.h"

#include "engine/base/Singleton.h"
#include "framework/platform/bridge/Fenwa.h"
#include "services/PKStats.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <string_view>
#include <unordered_map>

namespace {

using json = nlohmann::json;

struct CommonParameters {
    json values;  // null until set
};

json& commonParameters() {
    return engine::Singleton<CommonParameters>::get()->values;
}

bool hasCommonParameters() {
    // Counts as unset both before the first add, when the value is null, and after the last
    // parameter has been cleared, when an empty object remains.
    const json& common = commonParameters();
    return common.is_object() && !common.empty();
}

// The tokens belong to the attribution service's account; they are settings of this build.
const std::unordered_map<std::string_view, const char*>& adjustTokens() {
    // The keys are views of string literals, which live as long as the program. Lookups need the
    // exact name, including its case.
    static const std::unordered_map<std::string_view, const char*> table = {
        {"Level_clear", "pu8jx8"},
        {"Level_clear_10", "hesmqm"},
        {"Level_clear_20", "jfhhjk"},
        {"Level_clear_30", "eg2l06"},
        {"Level_clear_40", "anrufu"},
        {"Level_clear_50", "caztt4"},
        {"Level_clear_60", "nrno3t"},
        {"Level_clear_70", "i8jfru"},
        {"Level_clear_80", "lbo35w"},
        {"Level_clear_90", "g6kfb7"},
        {"Level_clear_100", "esbkg3"},
        {"Day_1_retention", "ymapgz"},
        {"Day_2_retention", "e3zdth"},
        {"Day_3_retention", "zlr41m"},
        {"Day_4_retention", "9y2mgf"},
        {"Day_5_retention", "ctwli4"},
        {"Day_6_retention", "npus7v"},
        {"Day_7_retention", "8rijy5"},
        {"Game_done", "oexw24"},
        {"Game_finish_1", "8c7g1d"},
        {"Game_finish_2", "0y0228"},
        {"Game_finish_3", "77bpk4"},
        {"Game_finish_4", "8s7g6i"},
        {"Game_finish_5", "5j2e5t"},
        {"Game_finish_6", "mhmhvp"},
        {"Game_finish_7", "zyzs4g"},
        {"Game_finish_8", "36n4jl"},
        {"Game_finish_9", "a9b259"},
        {"Game_finish_10", "twog1d"},
        {"Game_finish_15", "cyef0x"},
        {"Game_finish_20", "r6hxm8"},
        {"Game_finish_25", "r5sowa"},
        {"Game_finish_30", "nolgc7"},
        {"Ad_rewarded_video_click", "bxwylu"},
        {"Ad_rewarded_video_show", "wgxns2"},
        {"Ad_rewarded_video_showing", "l2qcgo"},
        {"Ad_rewarded_video_end", "36107h"},
        {"Ad_total_interstitial_show", "tyww71"},
        {"Ad_game_coin_video_click", "4rj5yv"},
        {"Ad_game_coin_video_show", "y630x9"},
        {"Ad_game_coin_video_showing", "3i5bnz"},
        {"Ad_game_coin_video_end", "60rxix"},
        {"Ad_revive_video_click", "wtm3pf"},
        {"Ad_revive_video_show", "3g943o"},
        {"Ad_revive_video_showing", "muffhi"},
        {"Ad_revive_video_end", "bic2z6"},
        {"Ad_shop_video_click", "3mtkwy"},
        {"Ad_shop_video_show", "w67ht0"},
        {"Ad_shop_video_showing", "taw0ox"},
        {"Ad_shop_video_end", "zwvahi"},
        {"Ad_add_rotate_video_click", "c41p8p"},
        {"Ad_add_rotate_video_show", "oxcdsk"},
        {"Ad_add_rotate_video_showing", "ues94l"},
        {"Ad_add_rotate_video_end", "bylgrp"},
        {"Ad_add_exchange_video_click", "vlmjmi"},
        {"Ad_add_exchange_video_show", "qxyr68"},
        {"Ad_add_exchange_video_showing", "kv1hk4"},
        {"Ad_add_exchange_video_end", "4eflnf"},
        {"Ad_game_gift_coin_video_click", "8karx3"},
        {"Ad_game_gift_coin_video_show", "h35cgk"},
        {"Ad_game_gift_coin_video_showing", "xmwg22"},
        {"Ad_game_gift_coin_video_end", "tudfrf"},
        {"Ad_game_gift_dialog_video_click", "yw6rbf"},
        {"Ad_game_gift_dialog_video_show", "ubll61"},
        {"Ad_game_gift_dialog_video_showing", "h51bl2"},
        {"Ad_game_gift_dialog_video_end", "8n3obn"},
        {"Ad_tangram_coin_video_click", "zbla0f"},
        {"Ad_tangram_coin_video_show", "16qiyp"},
        {"Ad_tangram_coin_video_showing", "titxu3"},
        {"Ad_tangram_coin_video_end", "yoo0bc"},
        {"Ad_revive_show", "2i700g"},
        {"Shop_show", "e683cd"},
        {"Shop_get_free_coin", "fpe8ei"},
        {"Shop_try_now_click", "l9lbit"},
        {"AdLTV_OneDay_Top10Percent", "6krc95"},
        {"AdLTV_OneDay_Top20Percent", "92z455"},
        {"AdLTV_OneDay_Top30Percent", "t2tw4c"},
        {"AdLTV_OneDay_Top40Percent", "r4aaoi"},
        {"AdLTV_OneDay_Top50Percent", "hqss1m"},
        {"AdLTV_OneDay_Top60Percent", "vz4hus"},
        {"Ad_Impression_Revenue", "ix34ft"},
        {"Total_Ads_Revenue_001", "fzfxn3"},
        {"Total_Ads_Revenue_01", "sf7bu3"},
        {"total_ads_revenue_fb", "aad0aa"},
        {"Total_Ads_Revenue_m", "y8bdgr"},
        {"Total_Ads_Revenue_n", "y9tu87"},
    };
    return table;
}

}  // namespace

// The null test must come first, because a string view cannot be built from a null pointer. A name
// without a row, such as "Game_finish_11", gives nullptr, and its event is then not sent to
// Adjust.
const char* getAdjustKey(const char* eventName) {
    if (!eventName)
        return nullptr;
    auto found = adjustTokens().find(eventName);
    return found == adjustTokens().end() ? nullptr : found->second;
}

void Stats::onEvent(const std::string& name) {
    if (hasCommonParameters()) {
        // The null JSON value selects the longer overload, which turns it into an object before
        // merging.
        onEvent(name, json());
        return;
    }
    fenwa::onFirebaseEvent(name);
    zorvan::PKStats::onEvent(name);
    if (const char* token = getAdjustKey(name.c_str()))
        fenwa::onAdjustEvent(token, json());
}

void Stats::onEvent(const std::string& name, const json& params) {
    // A copy, because the event's own parameters are read again below for the price, currency and
    // value.
    json merged = params;
    if (hasCommonParameters()) {
        // Null stands for no parameters and may become an object; other non-object values, such as
        // arrays, pass on unmerged.
        if (merged.is_null())
            merged = json::object();
        if (merged.is_object()) {
            // A common parameter wins over the event's own: with a common "level" of 5, an event
            // sent with "level" 3 goes out with 5.
            for (const auto& [key, value] : commonParameters().items()) merged[key] = value;
        }
    }

    // Tested on the event's own parameters, so a common parameter of that name does not turn an
    // event into a priced one.
    const bool withPrice = params.is_object() && params.contains(PARAM_USD_PRICE);
    if (withPrice) {
        // The currency and value are added to a second copy meant for Firebase; PKStats gets the
        // merged parameters without them. A price of 1.99 becomes "value" 1.99 with "currency"
        // "USD".
        json priced = merged;
        priced["currency"] = "USD";
        priced["value"] = params[PARAM_USD_PRICE];
        fenwa::onFirebaseEvent(name, priced);
    } else {
        fenwa::onFirebaseEvent(name, merged);
    }

    zorvan::PKStats::onEvent(name, merged);

    const char* token = getAdjustKey(name.c_str());
    if (!token)
        return;
    // Revenue is reported to Adjust only when the event itself carries both keys. One with just
    // the USD price is sent to Adjust as a plain event.
    if (params.is_object() && params.contains("currency") && params.contains("value")) {
        const json& currency = params["currency"];
        const json& value = params["value"];
        // The type tests keep get from throwing: a currency that is not text becomes empty, and a
        // value that is not a number becomes 0.
        fenwa::onAdjustEvent(token, currency.is_string() ? currency.get<std::string>() : std::string(),
                             value.is_number() ? value.get<double>() : 0.0, json());
    } else {
        fenwa::onAdjustEvent(token, json());
    }
}

void Stats::setUserProperty(const std::string& name, int value) {
    fenwa::setFirebaseUserProperty(name, std::to_string(value));
}

void Stats::setUserProperty(const std::string& name, const std::string& value) {
    fenwa::setFirebaseUserProperty(name, value);
}

void Stats::addCommonParameters(const json& params) {
    // Anything but an object is ignored, and the parameters set earlier stay.
    if (!params.is_object())
        return;
    json& common = commonParameters();
    if (!common.is_object())
        common = json::object();
    // Calls add up: {"a":1,"b":2} followed by {"b":3} leaves "a" at 1 and "b" at 3.
    for (const auto& [key, value] : params.items()) common[key] = value;
}

void Stats::clearCommonParameter(const std::string& name) {
    json& common = commonParameters();
    // Erasing by key throws on a null value, hence the object test; a name that is not there
    // changes nothing.
    if (common.is_object())
        common.erase(name);
}

void Stats::clearCommonParameters(const std::vector<std::string>& names) {
    for (const auto& name : names) clearCommonParameter(name);
}

// Like the two notices below, this reaches PKStats alone; Firebase and Adjust get no call.
void Stats::onAppLaunch() {
    zorvan::PKStats::onAppLaunch();
}

void Stats::onAppEnterBackground() {
    zorvan::PKStats::onAppEnterBackground();
}

void Stats::onAppEnterForeground() {
    zorvan::PKStats::onAppEnterForeground();
}
