/*
 * Turns a UTF-8 string and a font of one of three kinds into placed lines, a node size and one
 * queued draw command. The create functions load the font first and store the text and box after
 * it. Setters that can change measurements store their value and set m_dirty; layout() does the
 * work later, when draw() or a getter that depends on it asks. It breaks the text, measures it,
 * shrinks it if told to, then places the lines with y growing upwards. Its results sit in mutable
 * members because const getters trigger it.
 */
#include "engine/render/Label.h"

#include "engine/base/Log.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/FontFace.h"
#include "engine/render/ResourceFiles.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Renderer.h"

#include <algorithm>

namespace engine {
namespace {

bool isSpace(char32_t c) {
    return c == ' ' || c == '\t';
}

// Works on its own copy. Leading and inner spaces stay; a string of spaces alone comes back empty.
std::u32string trimmedRight(std::u32string text) {
    while (!text.empty() && isSpace(text.back())) text.pop_back();
    return text;
}

}  // namespace

Label::Label() = default;

Label* Label::create() {
    auto* label = new Label();
    return finishCreate(label, label->init());
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    TTFConfig config;
    config.fontFilePath = fontFile;
    config.fontSize = fontSize;
    auto* label = new Label();
    return finishCreate(label, label->initWithTTF(config, text, dimensions, hAlignment, vAlignment));
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                            float maxLineWidth) {
    auto* label = new Label();
    if (!finishCreate(label, label->initWithTTF(config, text, Size::ZERO, hAlignment, TextVAlignment::Top)))
        return nullptr;
    label->setMaxLineWidth(maxLineWidth);
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    return finishCreate(label, label->initWithSystemFont(text, fontName, fontSize, dimensions, hAlignment, vAlignment));
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                               float maxLineWidth, const Vec2& /*imageOffset*/) {
    auto* label = new Label();
    return finishCreate(label, label->initWithBMFont(fntFile, text, hAlignment, maxLineWidth));
}

bool Label::init() {
    return initWithSystemFont("", "", 12.0f, Size::ZERO, TextHAlignment::Left, TextVAlignment::Top);
}

// The font comes before the text: when setTTFConfig() fails, init stops there and reports false.
// The other two init functions keep the same order.
bool Label::initWithTTF(const TTFConfig& config, const std::string& text, const Size& dimensions,
                        TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    if (!setTTFConfig(config))
        return false;
    initText(text, dimensions, hAlignment, vAlignment);
    return true;
}

bool Label::initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                               const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    m_systemFontSize = fontSize;
    if (!setSystemFontName(fontName))
        return false;
    initText(text, dimensions, hAlignment, vAlignment);
    return true;
}

bool Label::initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                           float maxLineWidth) {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    if (!setBMFontFilePath(fntFile))
        return false;
    initText(text, Size::ZERO, hAlignment, TextVAlignment::Top);
    // A negative width becomes 0, which breakLines() reads as no limit. No further markDirty() is
    // needed, as initText() has just called it.
    m_maxLineWidth = std::max(0.0f, maxLineWidth);
    return true;
}

void Label::initText(const std::string& text, const Size& dimensions, TextHAlignment hAlignment,
                     TextVAlignment vAlignment) {
    m_text = text;
    m_dimensionWidth = std::max(0.0f, dimensions.width);
    m_dimensionHeight = std::max(0.0f, dimensions.height);
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    markDirty();
}

void Label::setString(const std::string& text) {
    if (text == m_text)
        return;
    m_text = text;
    markDirty();
}

// Resolves and loads the face before it writes any member, so a failed call leaves the previous
// font, type and layout in place.
bool Label::setTTFConfig(const TTFConfig& config) {
    const std::string path = resolveAppFontFile(config.fontFilePath);
    const FontFace* face = path.empty() ? nullptr : FontFace::forFile(path);
    if (!face) {
        log("[Label] font not loaded: %s", config.fontFilePath.c_str());
        return false;
    }
    m_type = LabelType::Ttf;
    m_face = face;
    m_ttfConfig = config;
    // A config without an outline leaves an earlier one alone; removing it takes disableEffect()
    // or enableOutline() with width 0.
    if (config.outlineSize > 0)
        m_outlineSize = config.outlineSize;
    markDirty();
    return true;
}

bool Label::setSystemFontName(const std::string& fontName) {
    const std::string path = resolveSystemFontFile(fontName);
    const FontFace* face = path.empty() ? nullptr : FontFace::forFile(path);
    if (!face) {
        log("[Label] system font not loaded: %s", fontName.c_str());
        return false;
    }
    m_type = LabelType::SystemFont;
    m_face = face;
    m_systemFontName = fontName;
    markDirty();
    return true;
}

void Label::setSystemFontSize(float size) {
    m_systemFontSize = size;
    markDirty();
}

bool Label::setBMFontFilePath(const std::string& fntFile) {
    const BitmapFont* font = BitmapFont::forFile(fntFile);
    if (!font)
        return false;
    m_type = LabelType::BmFont;
    m_bitmapFont = font;
    // Drops the previous font's page first, so that a new font without a usable picture does not
    // keep the old one.
    m_pageTexture = nullptr;
    // Only sizes matter headless: a page picture that is not there leaves the label without one.
    if (!font->getPages().empty() && !resource_files::fullPath(font->getPages().front()).empty())
        m_pageTexture = TextureCache::shared()->addImage(font->getPages().front());
    m_bmFontPath = fntFile;
    markDirty();
    return true;
}

float Label::getFontSize() const {
    switch (m_type) {
        case LabelType::Ttf:
            return m_ttfConfig.fontSize;
        case LabelType::SystemFont:
            return m_systemFontSize;
        case LabelType::BmFont:
            return m_bitmapFont ? m_bitmapFont->getFontSize() : 0.0f;
    }
    return 0.0f;
}

std::string Label::getFontFilePath() const {
    return m_type != LabelType::BmFont && m_face ? m_face->getPath() : std::string();
}

void Label::setDimensions(float width, float height) {
    m_dimensionWidth = std::max(0.0f, width);
    m_dimensionHeight = std::max(0.0f, height);
    markDirty();
}

void Label::setMaxLineWidth(float width) {
    m_maxLineWidth = std::max(0.0f, width);
    markDirty();
}

void Label::enableWrap(bool enable) {
    m_wrapEnabled = enable;
    markDirty();
}

void Label::setOverflow(Overflow overflow) {
    m_overflow = overflow;
    markDirty();
}

void Label::setAlignment(TextHAlignment hAlignment) {
    setAlignment(hAlignment, m_vAlignment);
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    markDirty();
}

void Label::setLineSpacing(float spacing) {
    m_lineSpacing = spacing;
    markDirty();
}

void Label::setLineHeight(float height) {
    if (m_type == LabelType::BmFont)
        return;
    m_lineHeightOverride = height > 0.0f ? height : 0.0f;
    markDirty();
}

float Label::getLineHeight() const {
    // layout() has to run first because it sets m_renderingFontSize; after shrinking, the answer
    // is the smaller font's line height.
    layout();
    if (m_lineHeightOverride > 0.0f)
        return m_lineHeightOverride;
    return fontLineHeight(m_renderingFontSize);
}

void Label::enableOutline(const Color4B& color, int width) {
    if (width < 0)
        return;
    m_outlineColor = color;
    m_outlineSize = width;
    if (m_type == LabelType::Ttf)
        m_ttfConfig.outlineSize = width;
    markDirty();
}

// No markDirty() here: layout() does not read the shadow members, so lines and size stay valid.
void Label::enableShadow(const Color4B& color, const Size& offset, int blur) {
    m_shadowEnabled = true;
    m_shadowColor = color;
    m_shadowOffset = offset;
    m_shadowBlur = std::max(0, blur);
}

void Label::disableEffect(Effect effect) {
    // Both copies of the width go to 0. If the one in m_ttfConfig stayed, passing getTTFConfig()
    // back to setTTFConfig() would bring the outline back.
    if (effect == Effect::Outline || effect == Effect::All) {
        m_outlineSize = 0;
        m_ttfConfig.outlineSize = 0;
        markDirty();
    }
    if (effect == Effect::Shadow || effect == Effect::All)
        m_shadowEnabled = false;
}

int Label::getStringNumLines() const {
    layout();
    return static_cast<int>(m_lines.size());
}

// Counts code points, not bytes, so a two-byte "é" adds 1; line feeds count too.
std::size_t Label::getStringLength() const {
    return decodeUtf8(m_text).size();
}

const std::vector<Label::Line>& Label::getLines() const {
    layout();
    return m_lines;
}

float Label::getRenderingFontSize() const {
    layout();
    return m_renderingFontSize;
}

const Size& Label::getContentSize() const {
    layout();
    return Node::getContentSize();
}

float Label::measureLine(std::u32string_view text, float size) const {
    if (m_type == LabelType::BmFont)
        return m_bitmapFont ? m_bitmapFont->measure(text) : 0.0f;
    return m_face ? m_face->measure(text, size) : 0.0f;
}

// Fills widths so that widths[n] is the width of the first n characters. That takes text.size() +
// 1 entries, and the fallbacks keep that length because layout() reads widths[line.size()].
void Label::measurePrefixes(std::u32string_view text, float size, std::vector<float>& widths) const {
    if (m_type == LabelType::BmFont) {
        if (m_bitmapFont)
            m_bitmapFont->measurePrefixes(text, widths);
        else
            widths.assign(text.size() + 1, 0.0f);
        return;
    }
    if (m_face)
        m_face->measurePrefixes(text, size, widths);
    else
        widths.assign(text.size() + 1, 0.0f);
}

float Label::fontLineHeight(float size) const {
    if (m_type == LabelType::BmFont)
        return m_bitmapFont ? m_bitmapFont->getLineHeight() : 0.0f;
    return m_face ? m_face->lineHeight(size) : 0.0f;
}

float Label::ascent(float size) const {
    if (m_type == LabelType::BmFont)
        return m_bitmapFont ? m_bitmapFont->getBase() : 0.0f;
    return m_face ? m_face->ascender(size) : 0.0f;
}

// Returns at least one line, even for empty text. Each line feed starts a new paragraph: "a"
// followed by a line feed gives "a" and an empty line, since the loop condition lets start equal
// text.size(). A wrapWidth of 0 or less keeps paragraphs whole, spaces included.
std::vector<std::u32string> Label::breakLines(const std::u32string& text, float size, float wrapWidth) const {
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos)
            end = text.size();
        std::u32string paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == U'\r')
            paragraph.pop_back();
        start = end + 1;
        if (wrapWidth <= 0.0f) {
            lines.push_back(std::move(paragraph));
            if (end == text.size())
                break;
            continue;
        }
        std::u32string line;
        std::size_t i = 0;
        while (i < paragraph.size()) {
            // The next token: one space, one CJK character, or a run of other characters.
            std::size_t j = i + 1;
            if (!isSpace(paragraph[i]) && !isCjkCodePoint(paragraph[i]))
                while (j < paragraph.size() && !isSpace(paragraph[j]) && !isCjkCodePoint(paragraph[j])) ++j;
            const std::u32string_view token(paragraph.data() + i, j - i);
            // Spaces are kept only after something on the line, so a wrapped line does not start
            // with a blank. They are added unmeasured, because trailing ones are trimmed before
            // the line is stored.
            if (isSpace(paragraph[i])) {
                if (!line.empty())
                    line += token;
                i = j;
                continue;
            }
            std::u32string candidate = line + std::u32string(token);
            if (measureLine(trimmedRight(candidate), size) <= wrapWidth) {
                line = std::move(candidate);
                i = j;
                continue;
            }
            // The token does not fit. A line that already holds text is closed and i stays put, so
            // the next turn tries the same token on an empty line; only if it fails there too does
            // the character split below run.
            std::u32string kept = trimmedRight(line);
            if (!kept.empty()) {
                lines.push_back(std::move(kept));
                line.clear();
                continue;  // the token starts the next line
            }
            // A token wider than a whole line breaks between its characters (at least one per line).
            std::size_t k = i;
            // With characters 10 wide and a limit of 25, "abcde" gives the lines "ab" and "cd",
            // and "e" stays in line for the next word to join. Without the !piece.empty() test, a
            // character wider than the limit would keep i from advancing and the loop would not
            // end.
            std::u32string piece;
            while (k < j) {
                std::u32string next = piece + paragraph[k];
                if (!piece.empty() && measureLine(next, size) > wrapWidth)
                    break;
                piece = std::move(next);
                ++k;
            }
            if (k < j) {
                lines.push_back(std::move(piece));
            } else {
                line = std::move(piece);
            }
            i = k;
        }
        lines.push_back(trimmedRight(line));
        if (end == text.size())
            break;
    }
    return lines;
}

void Label::layout() const {
    if (!m_dirty)
        return;
    // Cleared before the work, so the early return below also counts as a finished layout and a
    // nested getContentSize() would return at once.
    m_dirty = false;
    m_lines.clear();
    auto* self = const_cast<Label*>(this);

    float size = getFontSize();
    m_renderingFontSize = size;
    const bool scalable = m_type != LabelType::BmFont;
    // Nothing to measure: there are no lines, and the fixed box alone gives the size. With
    // ResizeHeight the height is 0, since it follows the text.
    if ((scalable && size <= 0.0f) || m_text.empty()) {
        self->Node::setContentSize(
            Size(m_dimensionWidth, m_overflow == Overflow::ResizeHeight ? 0.0f : m_dimensionHeight));
        return;
    }
    std::u32string text = decodeUtf8(m_text);
    const float outline = static_cast<float>(std::max(0, m_outlineSize));

    std::vector<std::u32string> broken;
    // Gives exactly one line, even if nothing fits and it ends up empty. With a width of 100 and
    // an outline of 2, the text itself may take 96.
    if (m_overflow == Overflow::CutSingleLine) {
        std::replace(text.begin(), text.end(), U'\n', U' ');
        broken.push_back(text);
        if (m_dimensionWidth > 0.0f) {
            // The longest prefix that fits, searched from the whole line down as characters are dropped one
            // by one; every prefix's width comes from one pass over the line.
            std::u32string& line = broken.front();
            std::vector<float> widths;
            measurePrefixes(line, size, widths);
            std::size_t kept = line.size();
            while (kept > 0 && widths[kept] + 2.0f * outline > m_dimensionWidth) --kept;
            line.resize(kept);
        }
    } else {
        const float wrapWidth = m_wrapEnabled ? (m_dimensionWidth > 0.0f ? m_dimensionWidth : m_maxLineWidth) : 0.0f;
        // The outline takes its width on both sides. The floor of 1 matters because breakLines()
        // treats 0 as no limit: a box of 4 with an outline of 2 would otherwise stop wrapping
        // altogether.
        broken = breakLines(text, size, wrapWidth > 0.0f ? std::max(1.0f, wrapWidth - 2.0f * outline) : 0.0f);
    }

    // Three lines of height 20 with a spacing of 5 take 3 * 20 + 2 * 5 = 70, as the spacing goes
    // between lines only; an outline of 1 makes it 72.
    auto naturalSize = [&](const std::vector<std::u32string>& lines, float fontSize) {
        float widest = 0.0f;
        for (const auto& line : lines) widest = std::max(widest, measureLine(line, fontSize));
        const float lineHeight = m_lineHeightOverride > 0.0f ? m_lineHeightOverride : fontLineHeight(fontSize);
        const float count = static_cast<float>(lines.size());
        const float height = lines.empty() ? 0.0f : count * lineHeight + (count - 1.0f) * m_lineSpacing;
        return Size(widest + 2.0f * outline, height + 2.0f * outline);
    };

    Size natural = naturalSize(broken, size);
    if (m_overflow == Overflow::Shrink && scalable) {
        // Shrink until the text fits the fixed box; each pass rewraps at the smaller size.
        for (int pass = 0; pass < 12; ++pass) {
            float ratio = 1.0f;
            if (m_dimensionWidth > 0.0f && natural.width > m_dimensionWidth)
                ratio = std::min(ratio, m_dimensionWidth / natural.width);
            if (m_dimensionHeight > 0.0f && natural.height > m_dimensionHeight)
                ratio = std::min(ratio, m_dimensionHeight / natural.height);
            if (ratio >= 1.0f)
                break;
            // A natural width of 125 in a box of 100 gives 0.8 * 0.98 = 0.784, so size 20 becomes
            // 15.68. No pass goes below half, because smaller type can also wrap into fewer lines,
            // and following the height ratio strictly could shrink too far. After 12 passes the
            // last size stands, fitting or not.
            size *= std::max(0.5f, ratio * 0.98f);
            const float wrapWidth =
                m_wrapEnabled ? (m_dimensionWidth > 0.0f ? m_dimensionWidth : m_maxLineWidth) : 0.0f;
            broken = breakLines(text, size, wrapWidth > 0.0f ? std::max(1.0f, wrapWidth - 2.0f * outline) : 0.0f);
            natural = naturalSize(broken, size);
        }
        m_renderingFontSize = size;
    }

    // A fixed side wins over the measured one, so text may run past the box; ResizeHeight takes
    // the measured height even when one was set.
    const float width = m_dimensionWidth > 0.0f ? m_dimensionWidth : natural.width;
    const float height =
        m_dimensionHeight > 0.0f && m_overflow != Overflow::ResizeHeight ? m_dimensionHeight : natural.height;
    const float lineHeight = m_lineHeightOverride > 0.0f ? m_lineHeightOverride : fontLineHeight(size);

    // The upper edge of the first line, inside the outline. For a height of 100, a natural height
    // of 60 and an outline of 2 it is 98 at Top, 78 at Center and 58 at Bottom.
    float blockTop = height - outline;
    if (m_vAlignment == TextVAlignment::Center)
        blockTop = height - (height - natural.height) * 0.5f - outline;
    else if (m_vAlignment == TextVAlignment::Bottom)
        blockTop = natural.height - outline;

    // When an override changes the line height, half the difference goes above the text: ascent
    // 15, font line height 20 and override 30 put the first baseline 20 below blockTop.
    const float firstAscent = ascent(size) + (lineHeight - fontLineHeight(size)) * 0.5f;
    for (std::size_t i = 0; i < broken.size(); ++i) {
        Line line;
        line.text = std::move(broken[i]);
        line.width = measureLine(line.text, size);
        // Negative when the line is wider than the box: 120 in 100 without an outline leaves -20,
        // so a centred line starts at -10 and sticks out equally on both sides.
        const float room = width - 2.0f * outline - line.width;
        line.x = outline + (m_hAlignment == TextHAlignment::Left     ? 0.0f
                            : m_hAlignment == TextHAlignment::Center ? room * 0.5f
                                                                     : room);
        line.baseline = blockTop - static_cast<float>(i) * (lineHeight + m_lineSpacing) - firstAscent;
        m_lines.push_back(std::move(line));
    }
    self->Node::setContentSize(Size(width, height));
}

void Label::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t /*flags*/) {
    // Has to come first: the box below is read with Node::getContentSize(), which does not run the
    // layout. The command carries that box and a pointer to this node, not the lines themselves.
    layout();
    if (m_lines.empty())
        return;
    const Color3B& tint = getDisplayedColor();
    DrawCommand command;
    command.kind = DrawCommand::Kind::Text;
    command.node = this;
    command.texture = m_pageTexture.get();
    command.transform = transform;
    command.rect = Rect(Vec2::ZERO, Node::getContentSize());
    command.color = Color4B(static_cast<std::uint8_t>(m_textColor.r * tint.r / 255),
                            static_cast<std::uint8_t>(m_textColor.g * tint.g / 255),
                            static_cast<std::uint8_t>(m_textColor.b * tint.b / 255),
                            static_cast<std::uint8_t>(m_textColor.a * getDisplayedOpacity() / 255));
    command.globalZOrder = getGlobalZOrder();
    renderer.addCommand(command);
}

}  // namespace engine
