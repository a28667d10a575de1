#pragma once

namespace zorvan {

/// Uploads the player's information (with the new language code) after a language change.
void notifyUserInfoChanged();

}  // namespace zorvan
