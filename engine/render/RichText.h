#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class FontFace;

/// Text in several styles from markup: `<font face='…' size='…' color='#RRGGBB'>`, `<outline color='…'
/// size='…'>`, `<u>` and `<a href='…'>`. Text outside any tag, and inside tags with no known meaning,
/// takes the current (at the top level the default) style. Links are underlined and coloured as the
/// defaults say; no link handler is installed.
///
/// Size: when adapting to its content (the default) the natural size, without wrapping. Otherwise the
/// width set with setContentSize wraps the text per word and the height is the laid-out height (or
/// the set height when that is above 0). Layout is lazy and also runs in the visit; formatText() runs
/// it at once.
class RichText : public Node {
public:
    /// Keys of the defaults map (values are text: sizes as decimals, colours as "#RRGGBB[AA]").
    static constexpr const char* kKeyFontSize = "fontSize";
    static constexpr const char* kKeyFontFace = "fontFace";
    static constexpr const char* kKeyFontColor = "fontColor";
    static constexpr const char* kKeyAnchorFontColor = "anchorFontColor";
    static constexpr const char* kKeyOutlineSize = "outlineSize";
    static constexpr const char* kKeyOutlineColor = "outlineColor";
    /// "underline" (the default) or "none".
    static constexpr const char* kKeyAnchorTextLine = "anchorTextLine";
    static constexpr const char* kKeyAnchorUnderlineColor = "anchorUnderlineColor";
    using Defaults = std::map<std::string, std::string>;

    enum class HorizontalAlignment { Left, Center, Right };
    enum class WrapMode { PerWord, PerChar };

    /// One styled run of the markup.
    struct Run {
        std::u32string text;
        std::string fontFace;
        float fontSize = 0.0f;
        Color4B color;
        int outlineSize = 0;
        Color4B outlineColor;
        bool underline = false;
        Color4B underlineColor;
        std::string link;
    };
    /// A laid-out piece of one run on one line, in node space.
    struct Piece {
        std::size_t run = 0;
        std::u32string text;
        float x = 0.0f;
        float width = 0.0f;
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0.0f;
        float height = 0.0f;
        float top = 0.0f;  // y of the line's top edge
    };

    /// Returns an autoreleased rich text. Markup that is not well formed, or whose tags nest deeper than
    /// kMaxDocumentDepth, shows as plain text in the default style, with a log line. A face or link longer
    /// than 1024 bytes is ignored; outline sizes are cut to 1 to 64 points.
    static RichText* createWithXML(const std::string& markup, const Defaults& defaults = {});

    void setIgnoreContentAdaptWithSize(bool ignore);
    [[nodiscard]] bool isIgnoreContentAdaptWithSize() const { return m_ignoreContentAdaptWithSize; }
    void setHorizontalAlignment(HorizontalAlignment alignment);
    [[nodiscard]] HorizontalAlignment getHorizontalAlignment() const { return m_alignment; }
    void setWrapMode(WrapMode mode);
    /// Space between two lines.
    void setVerticalSpace(float space);
    [[nodiscard]] float getVerticalSpace() const { return m_verticalSpace; }

    /// Lays the text out now.
    void formatText();
    [[nodiscard]] const std::vector<Run>& getRuns() const { return m_runs; }
    [[nodiscard]] const std::vector<Line>& getLines() const;

    void setContentSize(const Size& size) override;
    const Size& getContentSize() const override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, std::uint32_t parentFlags) override;
    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

protected:
    RichText() = default;
    bool initWithXML(const std::string& markup, const Defaults& defaults);

private:
    void layout() const;
    [[nodiscard]] const FontFace* faceOf(const Run& run) const;

    std::vector<Run> m_runs;
    Size m_requestedSize;
    bool m_ignoreContentAdaptWithSize = true;
    HorizontalAlignment m_alignment = HorizontalAlignment::Left;
    WrapMode m_wrapMode = WrapMode::PerWord;
    float m_verticalSpace = 0.0f;

    mutable bool m_dirty = true;
    mutable std::vector<Line> m_lines;
};

}  // namespace engine
