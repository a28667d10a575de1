#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the two bonus-link stores share: the server path of a token and the token files, MessagePack of
// {"tokens": [...]} in the writable directory.

/// The longest token a link may carry.
inline constexpr std::size_t kMaxBonusTokenLength = 256;

/// "bonus/consume/" + the token as one percent-encoded path segment (every byte but letters, digits and
/// "-_.~" as %XX) + `suffix`, so a token reaches the server whole and cannot change the path or the query.
/// Nothing, with a log line that gives only the length, for an empty token, "." or "..", or one longer than
/// kMaxBonusTokenLength.
[[nodiscard]] std::optional<std::string> bonusConsumePath(const std::string& token, const std::string& suffix = "");

/// The file's tokens, handed to `add` one by one. Only an object with a "tokens" list counts; reading stops
/// quietly at the first member that is not text, keeping those before it.
void readBonusTokenFile(const std::string& path, const std::function<void(const std::string&)>& add);
/// Replaces the file with {"tokens": tokens}; false when it could not be written.
bool writeBonusTokenFile(const std::string& path, const std::vector<std::string>& tokens);
