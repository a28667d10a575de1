#pragma once

#include "engine/base/Singleton.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <string>

/// The signed-in player as the game server knows it.
struct AccountInfo {
    std::int32_t id = 0;  // 0: no server account
    std::string token;    // session token; empty: not registered
    std::string name;
    std::string avatar;
    std::int32_t type = 0;  // 0 guest, 1 Facebook, 2 Apple, 3 Google
    std::int64_t ts = 0;    // seconds since 1970 of the last social sign-in

    void clear() { *this = AccountInfo(); }
};

/// The player's account on the game server, kept in the file "guid". Main thread only.
class AccountStore {
public:
    static constexpr const char* kAccountFile = "guid";
    static constexpr int kFacebookAccount = 1;
    static constexpr int kGoogleAccount = 3;

    /// The store, created on first use; it loads the account file then. Never fails.
    static AccountStore* shared();

    /// Reads "guid"; a missing or unreadable file leaves a blank account (with a log line).
    void loadData();
    /// Rewrites "guid" whole.
    void saveData();

    /// A copy of the session token, empty without an account.
    [[nodiscard]] std::string getToken() const { return m_account.token; }
    /// The server id, 0 without an account.
    [[nodiscard]] int getAccountId() const { return m_account.id; }
    [[nodiscard]] const AccountInfo& getAccount() const { return m_account; }
    /// True without a server account or for a guest one (type 0).
    [[nodiscard]] bool isGuest() const { return m_account.id == 0 || m_account.type == 0; }
    /// The player has a nickname.
    [[nodiscard]] bool hasName() const { return !m_account.name.empty(); }

    /// The cloud save: a guest hears false at once and nothing is sent; a bound account POSTs the dated
    /// records and the all-time best to "accountData/force" and hears whether it went through. The callback
    /// may be empty.
    void uploadDataToServer(const std::function<void(bool)>& callback);

    /// Start a social sign-in on the Java side; the answer comes back through the native callbacks.
    void signInFaceBook();
    void signInGoogle();

    /// The Java side's Facebook answer; an empty uid or token is a failed sign-in, anything else is bound to
    /// the account on the server ("user/bindFacebook"), which makes it a Facebook account once the reply parses.
    void onFacebookRsp(const std::string& uid, const std::string& accessToken, const std::string& name,
                       const std::string& avatar);
    /// The Java side's Google answer; only the ID token is read, an empty one is a failed sign-in; otherwise bound
    /// as "user/bindGoogle".
    void onGoogleRsp(const std::string& first, const std::string& idToken, const std::string& third,
                     const std::string& fourth);
    /// The Facebook picture answer is not used.
    void onFacebookAvatarRsp(const std::string& url);
    void onSignInFailed();

    /// Signs out of Facebook first for a Facebook account, blanks the account and saves it, then wipes
    /// the player's local data.
    void signOut();
    /// The local wipe of sign-out: every stored preference, the wallet back to its starting amounts, the saved
    /// classic game with its dated records and best score; then the string tables are read again.
    void clearData();

    /// Makes sure the player has a server account: true at once when a session token is stored; otherwise
    /// POSTs "user/register" with the device facts, and on success the reply's top-level keys become the
    /// account, which is saved. The callback (may be empty) hears whether there is an account now.
    void signInAnonymously(const std::function<void(bool)>& callback);
    /// The cloud copy back: a guest hears false at once; a bound account GETs "accountData" and merges its
    /// "allBest" and "record" into the local best scores (a body of another shape is logged as "bad rsp from
    /// server"). The callback (may be empty) hears whether the request succeeded.
    void syncDataFromServer(const std::function<void(bool)>& callback);

private:
    friend class engine::Singleton<AccountStore>;

    AccountStore();
    void bind(const std::string& path, const nlohmann::json& body, int accountType);
    void handleSignInRsp(int accountType, const std::string& reply);

    AccountInfo m_account;
};
