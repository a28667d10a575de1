#pragma once

#include "framework/core/AppSettings.h"

namespace zorvan {

// Addresses of the feedback and file services, the publisher's pages and the signature salt are
// settings fixed at build time (the asset "config/app_settings.json"; see AppSettings), read when first used.

/// The feedback service's message endpoint.
inline constexpr SettingText kFeedbackUrl{"feedback_url"};
/// The file service's token, pre-upload and upload endpoints.
inline constexpr SettingText kGetTokenUrl{"get_token_url"};
inline constexpr SettingText kPreUploadFileUrl{"pre_upload_file_url"};
inline constexpr SettingText kUploadFileUrl{"upload_file_url"};
/// The privacy-policy and user-agreement pages.
inline constexpr SettingText kPrivacyUrl{"privacy_url"};
inline constexpr SettingText kTermsUrl{"terms_url"};
/// Appended to the decimal timestamp before the feedback signature's digest is taken.
inline constexpr SettingText kMd5Key{"md5_key"};

}  // namespace zorvan
