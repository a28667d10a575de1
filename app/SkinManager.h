#pragma once

#include <string>

/// The sheet of art words (words drawn as pictures) of the current language. The name of the loaded sheet is
/// kept for the whole process; main thread only.
class SkinManager {
public:
    SkinManager() = delete;

    /// Makes "res/artword_<code>.plist" of the current language the loaded sheet, or "res/artword_en.plist"
    /// when the language has none. The sheet already loaded stays as it is; another one has its frames
    /// removed before the new sheet's are added.
    static void reloadArtWord();
    /// The sheet loaded now ("" before the first reloadArtWord).
    [[nodiscard]] static const std::string& getLoadedArtWord();
};
