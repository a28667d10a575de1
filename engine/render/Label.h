#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {

class BitmapFont;
class FontFace;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

/// The kinds of label; the framework branches on them.
enum class LabelType { Ttf, BmFont, SystemFont };

/// A font file and a size for TTF labels.
struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12.0f;
    int outlineSize = 0;
};

/// A text node measured with real font metrics: FreeType over the font file for TTF and system-font
/// labels (the system font is DejaVu Sans), the ".fnt" metrics for bitmap fonts. Layout is lazy: it
/// runs when the size is asked for or the label is drawn.
///
/// Size: the widest line (plus the outline on both sides) by the number of lines times the line height
/// (plus the line spacing between lines); a fixed dimension replaces the measured one. A font size of
/// 0 or less measures as empty. Wrapping happens at the fixed width, else at the maximum line width,
/// between words (or anywhere inside a word too long for a line, and between CJK characters).
class Label : public Node {
public:
    /// What the label does with text that does not fit its fixed dimensions. The numbers are the ones
    /// callers pass.
    enum class Overflow { None = 0, Clamp = 1, Shrink = 2, ResizeHeight = 3, CutSingleLine = 4 };
    enum class Effect { Outline, Shadow, All };
    /// The outline width `enableOutline` uses when none is given.
    static constexpr int kDefaultOutlineWidth = 1;

    /// Each returns an autoreleased label, or nullptr (with a log line) when the font cannot be loaded.
    /// An empty label with the system font at size 12.
    static Label* create();
    /// A TTF label. App font names ("fonts/Roboto-Bold.ttf") that are not among the assets resolve to
    /// the installed Roboto face of that name, else of that weight.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::Left, float maxLineWidth = 0.0f);
    /// A system-font label: any name maps to DejaVu Sans, names with "bold" or "medium" to its bold face.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::Left,
                                       TextVAlignment vAlignment = TextVAlignment::Top);
    /// A bitmap-font label from a ".fnt" file; nullptr when the file is missing or malformed.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::Left, float maxLineWidth = 0.0f,
                                   const Vec2& imageOffset = Vec2::ZERO);

    [[nodiscard]] LabelType getLabelType() const { return m_type; }

    virtual void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return m_text; }
    [[nodiscard]] int getStringNumLines() const;
    [[nodiscard]] std::size_t getStringLength() const;

    /// Font changes; false (label unchanged) when the font cannot be loaded.
    bool setTTFConfig(const TTFConfig& config);
    [[nodiscard]] const TTFConfig& getTTFConfig() const { return m_ttfConfig; }
    bool setSystemFontName(const std::string& fontName);
    [[nodiscard]] const std::string& getSystemFontName() const { return m_systemFontName; }
    void setSystemFontSize(float size);
    [[nodiscard]] float getSystemFontSize() const { return m_systemFontSize; }
    bool setBMFontFilePath(const std::string& fntFile);
    [[nodiscard]] const std::string& getBMFontFilePath() const { return m_bmFontPath; }
    /// The size of the kind's font (TTF or system; the native size for bitmap fonts).
    [[nodiscard]] float getFontSize() const;
    /// The full path of the font file measured with ("" for bitmap fonts).
    [[nodiscard]] std::string getFontFilePath() const;

    /// Fixed width and height; 0 leaves that side free.
    void setDimensions(float width, float height);
    [[nodiscard]] Size getDimensions() const { return {m_dimensionWidth, m_dimensionHeight}; }
    void setWidth(float width) { setDimensions(width, m_dimensionHeight); }
    void setHeight(float height) { setDimensions(m_dimensionWidth, height); }
    void setMaxLineWidth(float width);
    [[nodiscard]] float getMaxLineWidth() const { return m_maxLineWidth; }
    void enableWrap(bool enable);
    [[nodiscard]] bool isWrapEnabled() const { return m_wrapEnabled; }
    void setOverflow(Overflow overflow);
    void setOverflow(int overflow) { setOverflow(static_cast<Overflow>(overflow < 0 || overflow > 4 ? 0 : overflow)); }
    [[nodiscard]] Overflow getOverflow() const { return m_overflow; }

    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment alignment) { setAlignment(alignment, m_vAlignment); }
    void setVerticalAlignment(TextVAlignment alignment) { setAlignment(m_hAlignment, alignment); }
    [[nodiscard]] TextHAlignment getHorizontalAlignment() const { return m_hAlignment; }
    [[nodiscard]] TextVAlignment getVerticalAlignment() const { return m_vAlignment; }

    /// Text colour with its own alpha, tinted further by the node colour and displayed opacity.
    void setTextColor(const Color4B& color) { m_textColor = color; }
    [[nodiscard]] const Color4B& getTextColor() const { return m_textColor; }

    /// Extra space between lines, added to the line height.
    void setLineSpacing(float spacing);
    [[nodiscard]] float getLineSpacing() const { return m_lineSpacing; }
    /// Replaces the font's line height (TTF and system fonts); 0 or less returns to the font's own.
    void setLineHeight(float height);
    [[nodiscard]] float getLineHeight() const;

    /// An outline of that colour and width; a negative width changes nothing.
    void enableOutline(const Color4B& color, int width = kDefaultOutlineWidth);
    [[nodiscard]] bool isOutlineEnabled() const { return m_outlineSize > 0; }
    [[nodiscard]] int getOutlineSize() const { return m_outlineSize; }
    [[nodiscard]] const Color4B& getOutlineColor() const { return m_outlineColor; }
    /// A hard shadow (blur is recorded, not drawn); it does not change the label's size.
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 255), const Size& offset = Size(2, -2), int blur = 0);
    [[nodiscard]] bool isShadowEnabled() const { return m_shadowEnabled; }
    [[nodiscard]] const Color4B& getShadowColor() const { return m_shadowColor; }
    [[nodiscard]] const Size& getShadowOffset() const { return m_shadowOffset; }
    [[nodiscard]] int getShadowBlurRadius() const { return m_shadowBlur; }
    void disableEffect(Effect effect = Effect::All);

    /// One laid-out line: its text, its width, and its left and baseline in node space.
    struct Line {
        std::u32string text;
        float width = 0.0f;
        float x = 0.0f;
        float baseline = 0.0f;
    };
    /// The bitmap font of a bitmap-font label (nullptr for the other kinds); lives for the process.
    [[nodiscard]] const BitmapFont* getBitmapFont() const {
        return m_type == LabelType::BmFont ? m_bitmapFont : nullptr;
    }
    /// A bitmap font's first page picture, or nullptr.
    [[nodiscard]] Texture2D* getPageTexture() const { return m_pageTexture.get(); }
    /// The laid-out lines (layout runs first if needed).
    [[nodiscard]] const std::vector<Line>& getLines() const;
    /// The font size laid out with (smaller than the font's when Overflow::Shrink shrank it).
    [[nodiscard]] float getRenderingFontSize() const;

    const Size& getContentSize() const override;
    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

protected:
    Label();
    bool init() override;
    bool initWithTTF(const TTFConfig& config, const std::string& text, const Size& dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment);
    bool initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);
    bool initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                        float maxLineWidth);

private:
    /// The text and its box, once an init function has its font (a label without a box: Size::ZERO).
    void initText(const std::string& text, const Size& dimensions, TextHAlignment hAlignment,
                  TextVAlignment vAlignment);
    void markDirty() { m_dirty = true; }
    void layout() const;
    [[nodiscard]] float measureLine(std::u32string_view text, float size) const;
    void measurePrefixes(std::u32string_view text, float size, std::vector<float>& widths) const;
    [[nodiscard]] float fontLineHeight(float size) const;
    [[nodiscard]] float ascent(float size) const;
    std::vector<std::u32string> breakLines(const std::u32string& text, float size, float wrapWidth) const;

    LabelType m_type = LabelType::SystemFont;
    std::string m_text;
    TTFConfig m_ttfConfig;
    std::string m_systemFontName;
    float m_systemFontSize = 12.0f;
    std::string m_bmFontPath;
    const FontFace* m_face = nullptr;          // process-lived
    const BitmapFont* m_bitmapFont = nullptr;  // process-lived
    RefPtr<Texture2D> m_pageTexture;           // bitmap fonts: the first page, when its picture exists

    float m_dimensionWidth = 0.0f;
    float m_dimensionHeight = 0.0f;
    float m_maxLineWidth = 0.0f;
    bool m_wrapEnabled = true;
    Overflow m_overflow = Overflow::None;
    TextHAlignment m_hAlignment = TextHAlignment::Left;
    TextVAlignment m_vAlignment = TextVAlignment::Top;
    Color4B m_textColor = Color4B(255, 255, 255, 255);
    float m_lineSpacing = 0.0f;
    float m_lineHeightOverride = 0.0f;

    int m_outlineSize = 0;
    Color4B m_outlineColor = Color4B(0, 0, 0, 0);
    bool m_shadowEnabled = false;
    Color4B m_shadowColor = Color4B(0, 0, 0, 255);
    Size m_shadowOffset;
    int m_shadowBlur = 0;

    mutable bool m_dirty = true;
    mutable std::vector<Line> m_lines;
    mutable float m_renderingFontSize = 0.0f;
};

}  // namespace engine
