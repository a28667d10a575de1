#include "online/AccountStore.h"

#include "engine/base/Clock.h"
#include "engine/base/JsonInput.h"
#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/platform/FileUtils.h"
#include "framework/core/DocumentUtils.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/net/NetworkUtils.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/text/Localization.h"
#include "game/classic/StateManager.h"
#include "meta/CoinManager.h"
#include "services/UserInfoTracker.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace {

using json = nlohmann::json;

std::string accountPath() {
    return engine::FileUtils::shared()->getWritablePath() + AccountStore::kAccountFile;
}

/// Each key is taken on its own; a value of the wrong kind, or a number out of the field's range, leaves
/// that field as it was.
void readAccount(const json& doc, AccountInfo& account) {
    if (!doc.is_object())
        return;
    auto number = [&](const char* key, auto& field, bool acceptBool) {
        auto it = doc.find(key);
        if (it == doc.end() || !(it->is_number() || (acceptBool && it->is_boolean())))
            return;
        bool outOfRange = false;
        if constexpr (sizeof(field) == sizeof(std::int64_t)) {
            auto value = engine::jsonToInt64(*it, &outOfRange);
            if (value && !outOfRange)
                field = *value;
        } else {
            auto value = engine::jsonToInt32(*it, &outOfRange);
            if (value && !outOfRange)
                field = *value;
        }
        if (outOfRange)
            engine::log("[AccountStore] \"%s\" in the account file is out of range; ignored", key);
    };
    auto text = [&](const char* key, std::string& field) {
        auto it = doc.find(key);
        if (it != doc.end() && it->is_string())
            field = it->get<std::string>();
    };
    number("id", account.id, true);
    text("token", account.token);
    text("name", account.name);
    text("avatar", account.avatar);
    number("type", account.type, false);
    number("ts", account.ts, false);
}

/// The cloud copy's best scores into the local ones: "allBest" first, then the dated "record" rows. What a
/// body of another shape leaves out is logged; what was applied before stays.
void mergeCloudCopy(const std::string& reply) {
    const json doc = zorvan::parseJson(reply);
    const auto data = doc.is_object() ? doc.find("data") : doc.end();
    if (!doc.is_object() || data == doc.end() || !data->is_object()) {
        engine::log("[AccountStore] bad rsp from server");
        return;
    }
    StateManager* store = StateManager::shared();
    const auto best = data->find("allBest");
    double allBest = best != data->end() && best->is_number() ? best->get<double>() : 0.0;
    // A score the records cannot hold is held at their limit rather than converted out of range.
    allBest = std::clamp(allBest, 0.0, static_cast<double>(std::numeric_limits<int>::max()));
    store->setBestOfAllTime(static_cast<int>(allBest));
    const auto record = data->find("record");
    if (record == data->end() || !store->updateDataRecords(*record))
        engine::log("[AccountStore] bad rsp from server");
}

}  // namespace

// Tests start over with a fresh writable directory: the store made after a reset reads that file.
AccountStore* AccountStore::shared() {
    return engine::Singleton<AccountStore>::get();
}

AccountStore::AccountStore() {
    loadData();
}

void AccountStore::loadData() {
    m_account.clear();
    engine::Data bytes = engine::FileUtils::shared()->getDataFromFile(accountPath());
    if (bytes.isNull())
        return;
    json doc = engine::parseMsgpackInput(bytes.getBytes(), bytes.getSize());
    if (doc.is_discarded()) {
        engine::log("[AccountStore] unreadable account file, starting as a guest");
        return;
    }
    readAccount(doc, m_account);
}

void AccountStore::saveData() {
    json doc = {{"id", m_account.id},         {"token", m_account.token}, {"name", m_account.name},
                {"avatar", m_account.avatar}, {"type", m_account.type},   {"ts", m_account.ts}};
    std::vector<std::uint8_t> bytes = json::to_msgpack(doc);
    if (!engine::FileUtils::shared()->writeDataToFile(engine::Data(bytes.data(), bytes.size()), accountPath())) {
        engine::log("[AccountStore] could not save the account file");
    }
}

void AccountStore::onFacebookRsp(const std::string& uid, const std::string& accessToken, const std::string& name,
                                 const std::string& avatar) {
    if (uid.empty() || accessToken.empty()) {
        onSignInFailed();
        return;
    }
    bind("user/bindFacebook", json{{"uid", uid}, {"name", name}, {"avatar", avatar}, {"accessToken", accessToken}},
         kFacebookAccount);
}

void AccountStore::signInFaceBook() {
    fenwa::signIn(fenwa::kSocialFacebook);
}

void AccountStore::signInGoogle() {
    fenwa::signIn(fenwa::kSocialGoogle);
}

void AccountStore::onGoogleRsp(const std::string&, const std::string& idToken, const std::string&, const std::string&) {
    if (idToken.empty()) {
        onSignInFailed();
        return;
    }
    bind("user/bindGoogle", json{{"idToken", idToken}}, kGoogleAccount);
}

void AccountStore::bind(const std::string& path, const json& body, int accountType) {
    // The request carries the session token, which tells the server which account to bind.
    zorvan::NetworkUtils::POST(path, body, [accountType](bool ok, const std::string& reply) {
        if (!ok) {
            shared()->onSignInFailed();
            return;
        }
        shared()->handleSignInRsp(accountType, reply);
    });
}

void AccountStore::handleSignInRsp(int accountType, const std::string& reply) {
    // Only checked: the account keeps the id, token, name and avatar it registered with.
    if (!json::accept(reply)) {
        engine::log("[AccountStore] Got wrong rsp from server");
        onSignInFailed();
        return;
    }
    m_account.type = accountType;
    m_account.ts = engine::Clock::shared()->wallSeconds();
    saveData();
}

void AccountStore::onFacebookAvatarRsp(const std::string&) {}

void AccountStore::onSignInFailed() {
    engine::log("[AccountStore] sign-in failed");
}

void AccountStore::uploadDataToServer(const std::function<void(bool)>& callback) {
    if (isGuest()) {
        if (callback)
            callback(false);
        return;
    }
    StateManager* store = StateManager::shared();
    const json body = {{"data", {{"record", store->getSavedDataByJson()}, {"allBest", store->getBestOfAllTime()}}}};
    zorvan::NetworkUtils::POST("accountData/force", body, [callback](bool ok, const std::string&) {
        if (callback)
            callback(ok);
    });
}

void AccountStore::signOut() {
    if (m_account.type == 1)
        fenwa::signOut(fenwa::kSocialFacebook);
    m_account.clear();
    saveData();
    clearData();
}

void AccountStore::clearData() {
    Settings::clearAllData();
    CoinManager::shared()->clearData();
    StateManager::shared()->clearData();
    // Last: the tables are read again without the stored language.
    zorvan::reloadStrings();
}

void AccountStore::signInAnonymously(const std::function<void(bool)>& callback) {
    if (!m_account.token.empty()) {
        if (callback)
            callback(true);
        return;
    }
    const json body = {{"package_name", fenwa::getPackage()}, {"country", fenwa::getCountry()},
                       {"timezone", fenwa::getTimeZone()},    {"os", fenwa::getOsVersion()},
                       {"model", fenwa::getModel()},          {"adid", fenwa::getAdjustId()}};
    zorvan::NetworkUtils::POST("user/register", body, [callback](bool ok, const std::string& reply) {
        if (ok) {
            // The server sends the account's keys at the top level; a body that does not parse gives a blank
            // account, which the next start registers again.
            AccountStore* store = shared();
            store->m_account.clear();
            readAccount(zorvan::parseJson(reply), store->m_account);
            store->saveData();
            zorvan::UserInfoTracker::onUserInfoChanged();
        }
        if (callback)
            callback(ok);
    });
}

void AccountStore::syncDataFromServer(const std::function<void(bool)>& callback) {
    if (isGuest()) {
        if (callback)
            callback(false);
        return;
    }
    zorvan::NetworkUtils::GET("accountData", [callback](bool ok, const std::string& reply) {
        if (ok)
            mergeCloudCopy(reply);
        if (callback)
            callback(ok);
    });
}
