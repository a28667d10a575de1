#pragma once

#include "engine/base/Geometry.h"

#include <map>
#include <string>

namespace engine {
class Label;
class Node;
class RichText;
}  // namespace engine

namespace zorvan {

// Every text node of the game is made here. Each factory returns an autoreleased label (the caller
// does not own it), added to the parent when one is given; nullptr when the font cannot be loaded.
// Labels have no fixed dimensions, left and top alignment.

/// System-font label in `defaultSystemFont()`; the colour is always applied.
engine::Label* makeSystemLabel(engine::Node* parent, const std::string& text, float size, const engine::Color4B& color);
engine::Label* makeBoldSystemLabel(engine::Node* parent, const std::string& text, float size,
                                   const engine::Color4B& color);
/// TTF label. A name not ending ".ttf" becomes "fonts/<name>.ttf". Opaque white leaves the engine's
/// default colour (also white) in place.
engine::Label* makeTTF(engine::Node* parent, const std::string& text, const std::string& fontFile, float size,
                       const engine::Color4B& color);
engine::Label* makeTTF(engine::Node* parent, const std::string& text, float size, const engine::Color4B& color);
engine::Label* makeBoldTTF(engine::Node* parent, const std::string& text, float size, const engine::Color4B& color);
/// The regular, bold and light labels: the app's TTF file when the current language allows it, else
/// the system font.
engine::Label* makeLabel(engine::Node* parent, const std::string& text, float size, const engine::Color4B& color);
engine::Label* makeBoldLabel(engine::Node* parent, const std::string& text, float size, const engine::Color4B& color);
engine::Label* makeLightLabel(engine::Node* parent, const std::string& text, float size, const engine::Color4B& color);
/// Bitmap-font label from a ".fnt" file, left aligned; no size, no colour.
engine::Label* makeBMFontLabel(engine::Node* parent, const std::string& text, const std::string& fontFile);

/// Switch a TTF or system-font label between its regular and bold (or light) face; other kinds unchanged.
void setBold(engine::Label* label, bool bold);
void setLight(engine::Label* label, bool light);
/// The TTF or system font size; other kinds are left unchanged and read as 0.
void setFontSize(engine::Label* label, float size);
[[nodiscard]] float getFontSize(const engine::Label* label);

/// A named style of rich text. Empty or non-positive fields are left to the defaults.
struct RichTextStyle {
    std::string fontName;
    float fontSize = 0.0f;
    std::string color;
    float outlineSize = 0.0f;
    std::string outlineColor;
};

/// The markup the rich-text widget is built from: every <name>...</name> of a named style replaced by
/// its font (and outline) tags, styles taken in ascending order of name; unknown tags are left alone.
[[nodiscard]] std::string richTextMarkup(const std::string& text, const std::map<std::string, RichTextStyle>& styles);

/// Rich text in one colour, with the given face and size as defaults. Each makeRichText returns an
/// autoreleased widget that holds its own size, wraps per word and centres its lines; added to the
/// parent when one is given.
engine::RichText* makeRichText(engine::Node* parent, const std::string& text, const std::string& fontName, float size,
                               const std::string& color);
/// Rich text whose defaults come from one style, with named styles.
engine::RichText* makeRichText(engine::Node* parent, const std::string& text, const RichTextStyle& style,
                               const std::map<std::string, RichTextStyle>& styles);
/// The general form: the engine's rich-text defaults and named styles.
engine::RichText* makeRichText(engine::Node* parent, const std::string& text,
                               const std::map<std::string, std::string>& defaults,
                               const std::map<std::string, RichTextStyle>& styles);

}  // namespace zorvan
