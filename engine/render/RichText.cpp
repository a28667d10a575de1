/*
 * Turns tagged markup into styled runs of text and lays those out as lines with positions in node
 * space. Creation feeds the markup to Expat, whose callbacks drive a reader with a stack of
 * styles, and the runs it collects are the input to every later layout. The setters only mark the
 * layout as stale. Asking for the size or the lines, or visiting the node, rebuilds it and writes
 * the resulting size into Node. Drawing queues one text command for the whole node and relies on
 * the layout done by the visit.
 */
#include "engine/render/RichText.h"

#include "engine/base/JsonInput.h"
#include "engine/base/Log.h"
#include "engine/render/FontFace.h"
#include "engine/scene/Renderer.h"

#include <expat.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace engine {
namespace {

constexpr float kDefaultFontSize = 12.0f;

/// "#RRGGBB" or "#RRGGBBAA" (the '#' optional); `fallback` when it is not a colour.
Color4B parseColor(const std::string& text, const Color4B& fallback) {
    std::string hex = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    // Checked before converting, so strtoul sees neither a sign nor a space, and at most eight
    // digits, which fit its result.
    if ((hex.size() != 6 && hex.size() != 8) || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return fallback;
    const unsigned long value = std::strtoul(hex.c_str(), nullptr, 16);
    // "#FF8000" gives 0xFF8000: the casts keep the low byte of each shift, so red is 255, green
    // 128 and blue 0, with full alpha.
    if (hex.size() == 6)
        return Color4B(static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                       static_cast<std::uint8_t>(value), 255);
    return Color4B(static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                   static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value));
}

// Reads a leading number and ignores what follows, so "14px" gives 14. strtof also accepts "inf"
// and "nan", so a caller that needs a range must check it, as outlineSizeOf does.
float parseNumber(const std::string& text, float fallback) {
    if (text.empty())
        return fallback;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    return end != text.c_str() ? value : fallback;
}

// Outlines are a few points wide; a size from the markup is cut to this (a huge one would not even convert
// to int).
constexpr float kMaxOutlineSize = 64.0f;

/// An outline width in whole points, from 1 to kMaxOutlineSize; 1 when the text is no number.
int outlineSizeOf(const std::string& text) {
    const float size = parseNumber(text, 1.0f);
    if (!(size >= 1.0f))
        return 1;  // NaN too
    // Cut before the cast, which drops the fraction: 2.7 gives 2 and 500 gives 64.
    return static_cast<int>(std::min(size, kMaxOutlineSize));
}

// A missing key reads as empty text, which parseColor and parseNumber turn into their fallbacks.
std::string valueOf(const RichText::Defaults& defaults, const char* key) {
    auto it = defaults.find(key);
    return it == defaults.end() ? std::string() : it->second;
}

bool isSpace(char32_t c) {
    return c == ' ' || c == '\t';
}

// Every open tag and every run carries a copy of the face and link texts: longer ones are ignored, so
// memory stays within a fixed multiple of the markup's size.
constexpr std::size_t kMaxAttributeLength = 1024;

/// Turns markup events into runs; a style stack follows the open tags.
struct MarkupReader {
    const RichText::Defaults& defaults;
    std::vector<RichText::Run> runs;
    // Never empty: the constructor pushes the default style and close() leaves that one in place,
    // so back() is valid in every handler.
    std::vector<RichText::Run> styles;  // text unused: the style of each open tag
    // Needed by open() to stop the parse; it stays null in a reader that is only given plain text.
    XML_Parser parser = nullptr;
    bool tooDeep = false;

    explicit MarkupReader(const RichText::Defaults& d) : defaults(d) {
        RichText::Run base;
        base.fontFace = valueOf(d, RichText::kKeyFontFace);
        base.fontSize = parseNumber(valueOf(d, RichText::kKeyFontSize), kDefaultFontSize);
        base.color = parseColor(valueOf(d, RichText::kKeyFontColor), Color4B(255, 255, 255, 255));
        const std::string outline = valueOf(d, RichText::kKeyOutlineColor);
        // A default outline size counts only together with an outline colour; without the colour
        // the base style keeps size 0.
        if (!outline.empty()) {
            base.outlineColor = parseColor(outline, Color4B(0, 0, 0, 255));
            base.outlineSize = outlineSizeOf(valueOf(d, RichText::kKeyOutlineSize));
        }
        styles.push_back(base);
    }

    // Copies the style on top, changes the copy and pushes it, known tag or not, so that each end
    // tag has exactly one style to pop.
    void open(const std::string& name, const char** attributes) {
        if (tooDeep)
            return;
        // The stack holds the base style and one entry for each open tag, the added richtext root
        // included, so at most kMaxDocumentDepth tags are open at once.
        if (styles.size() > kMaxDocumentDepth) {
            tooDeep = true;
            // A stop that can't be resumed makes XML_Parse report an error, which leads
            // initWithXML to its plain text path. Expat may still deliver a callback after this,
            // so the handlers check tooDeep.
            XML_StopParser(parser, XML_FALSE);
            return;
        }
        RichText::Run style = styles.back();
        // Expat passes names and values in turn, ended by a null. A value that is too long gives
        // null, just like an absent one.
        auto attribute = [&](const char* key) -> const char* {
            for (const char** a = attributes; a && a[0]; a += 2)
                if (std::string(a[0]) == key)
                    return std::char_traits<char>::length(a[1]) <= kMaxAttributeLength ? a[1] : nullptr;
            return nullptr;
        };
        if (name == "font") {
            if (const char* face = attribute("face"))
                style.fontFace = face;
            if (const char* size = attribute("size"))
                style.fontSize = parseNumber(size, style.fontSize);
            if (const char* color = attribute("color"))
                style.color = parseColor(color, style.color);
        } else if (name == "outline") {
            if (const char* color = attribute("color"))
                style.outlineColor = parseColor(color, style.outlineColor);
            // The colour is inherited from an enclosing outline but the size is not: without a
            // size attribute it becomes 1.
            const char* size = attribute("size");
            style.outlineSize = outlineSizeOf(size ? size : "");
        } else if (name == "u") {
            style.underline = true;
            // Fixed when the tag opens, so a font colour set inside it changes the text but not
            // the line below it.
            style.underlineColor = style.color;
        } else if (name == "a") {
            const char* href = attribute("href");
            style.link = href ? href : "";
            // The link colour is settled before the underline, whose colour falls back to it.
            style.color = parseColor(valueOf(defaults, RichText::kKeyAnchorFontColor), style.color);
            if (valueOf(defaults, RichText::kKeyAnchorTextLine) != "none") {
                style.underline = true;
                style.underlineColor = parseColor(valueOf(defaults, RichText::kKeyAnchorUnderlineColor), style.color);
            }
        }
        // Any other tag keeps the current style for its text.
        styles.push_back(style);
    }

    void close() {
        if (styles.size() > 1 && !tooDeep)
            styles.pop_back();
    }

    // Expat may hand over one stretch of text in several calls, for instance around an entity.
    // Text joins the last run when the fields compared below match, so "a<b>b</b>c" becomes the
    // single run "abc", as the b tag changes no style.
    void text(const char* chars, int length) {
        if (tooDeep)
            return;
        std::u32string decoded = decodeUtf8(std::string_view(chars, static_cast<std::size_t>(length)));
        const RichText::Run& style = styles.back();
        if (!runs.empty()) {
            RichText::Run& last = runs.back();
            if (last.fontFace == style.fontFace && last.fontSize == style.fontSize && last.color == style.color &&
                last.outlineSize == style.outlineSize && last.outlineColor == style.outlineColor &&
                last.underline == style.underline && last.link == style.link) {
                last.text += decoded;
                return;
            }
        }
        RichText::Run run = style;
        run.text = std::move(decoded);
        runs.push_back(std::move(run));
    }
};

// Expat calls plain functions with the pointer given to XML_SetUserData; these three pass the
// event on to the reader.
void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char** attributes) {
    static_cast<MarkupReader*>(user)->open(name, attributes);
}
void XMLCALL onEnd(void* user, const XML_Char* /*name*/) {
    static_cast<MarkupReader*>(user)->close();
}
void XMLCALL onText(void* user, const XML_Char* text, int length) {
    static_cast<MarkupReader*>(user)->text(text, length);
}

}  // namespace

RichText* RichText::createWithXML(const std::string& markup, const Defaults& defaults) {
    auto* text = new RichText();
    return finishCreate(text, text->initWithXML(markup, defaults));
}

// Fails only when Node::init does, since bad markup still ends up as text. The added root element
// lets bare text and several top-level tags form one XML document.
bool RichText::initWithXML(const std::string& markup, const Defaults& defaults) {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Expat directly rather than the layout parser: white space between two tags is text here.
    const std::string document = "<richtext>" + markup + "</richtext>";
    MarkupReader reader(defaults);
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"), &XML_ParserFree);
    bool parsed = false;
    if (parser) {
        reader.parser = parser.get();
        XML_SetUserData(parser.get(), &reader);
        XML_SetElementHandler(parser.get(), &onStart, &onEnd);
        XML_SetCharacterDataHandler(parser.get(), &onText);
        // The whole document goes in at once and is marked final, so a tag left open is an error
        // too. All handlers run inside this call.
        parsed =
            XML_Parse(parser.get(), document.data(), static_cast<int>(document.size()), XML_TRUE) != XML_STATUS_ERROR;
        if (!parsed)
            log("[RichText] markup is not well formed (%s); shown as plain text",
                XML_ErrorString(XML_GetErrorCode(parser.get())));
    }
    if (parsed) {
        m_runs = std::move(reader.runs);
    } else {
        // A new reader, because the first may hold runs and open styles from before the error. The
        // raw markup, tags included, becomes one run.
        MarkupReader plain(defaults);
        plain.text(markup.data(), static_cast<int>(markup.size()));
        m_runs = std::move(plain.runs);
    }
    m_dirty = true;
    return true;
}

void RichText::setIgnoreContentAdaptWithSize(bool ignore) {
    m_ignoreContentAdaptWithSize = ignore;
    m_dirty = true;
}

void RichText::setHorizontalAlignment(HorizontalAlignment alignment) {
    m_alignment = alignment;
    m_dirty = true;
}

void RichText::setWrapMode(WrapMode mode) {
    m_wrapMode = mode;
    m_dirty = true;
}

void RichText::setVerticalSpace(float space) {
    m_verticalSpace = space;
    m_dirty = true;
}

// The request is kept apart from the node's size, because layout() overwrites the latter with its
// result and would otherwise take that for the next request.
void RichText::setContentSize(const Size& size) {
    m_requestedSize = size;
    m_dirty = true;
    Node::setContentSize(size);
}

const Size& RichText::getContentSize() const {
    layout();
    return Node::getContentSize();
}

void RichText::formatText() {
    m_dirty = true;
    layout();
}

const std::vector<RichText::Line>& RichText::getLines() const {
    layout();
    return m_lines;
}

// Null when no font file is found. Such a run then measures 0 wide and 0 high but keeps its text.
const FontFace* RichText::faceOf(const Run& run) const {
    const std::string path = resolveFontFace(run.fontFace);
    return path.empty() ? nullptr : FontFace::forFile(path);
}

// Splits the runs into tokens, fills lines with them, then places the lines from the top down. It
// is const so that getters can call it; the lines and the stale flag are mutable.
void RichText::layout() const {
    if (!m_dirty)
        return;
    m_dirty = false;
    m_lines.clear();
    // 0 stands for no wrapping in the rest of the pass.
    const float wrap = !m_ignoreContentAdaptWithSize && m_requestedSize.width > 0.0f ? m_requestedSize.width : 0.0f;

    std::vector<const FontFace*> faces;
    faces.reserve(m_runs.size());
    for (const Run& run : m_runs) faces.push_back(faceOf(run));
    auto measure = [&](std::size_t run, std::u32string_view text) {
        const FontFace* face = faces[run];
        return face && m_runs[run].fontSize > 0.0f ? face->measure(text, m_runs[run].fontSize) : 0.0f;
    };
    auto heightOf = [&](std::size_t run) {
        const FontFace* face = faces[run];
        return face && m_runs[run].fontSize > 0.0f ? face->lineHeight(m_runs[run].fontSize) : 0.0f;
    };

    Line line;
    // True while the current line was started by a wrap and is still empty; spaces are dropped in
    // that state.
    bool wrappedStart = false;
    auto finishLine = [&](std::size_t run, bool byWrap) {
        // Trailing spaces neither count nor show.
        while (!line.pieces.empty()) {
            Piece& last = line.pieces.back();
            while (!last.text.empty() && isSpace(last.text.back())) last.text.pop_back();
            if (!last.text.empty())
                break;
            line.pieces.pop_back();
        }
        line.width = 0.0f;
        // Starting from the given run's height gives a line without text, as between two newlines,
        // a height of its own.
        line.height = heightOf(run);
        for (Piece& piece : line.pieces) {
            piece.width = measure(piece.run, piece.text);
            line.width += piece.width;
            line.height = std::max(line.height, heightOf(piece.run));
        }
        m_lines.push_back(std::move(line));
        line = Line();
        wrappedStart = byWrap;
    };
    // Extends the last piece while the run stays the same, so pieces change only with the style.
    // The width summed here serves the wrap test; finishLine replaces it with measured piece
    // widths.
    auto append = [&](std::size_t run, std::u32string_view token, float width) {
        if (line.pieces.empty() || line.pieces.back().run != run)
            line.pieces.push_back(Piece{run, {}, 0.0f, 0.0f});
        line.pieces.back().text += token;
        line.width += width;
        wrappedStart = false;
    };

    std::size_t lastRun = 0;
    for (std::size_t r = 0; r < m_runs.size(); ++r) {
        const std::u32string& text = m_runs[r].text;
        lastRun = r;
        std::size_t i = 0;
        while (i < text.size()) {
            const char32_t c = text[i];
            // A forced break, so spaces that follow it are kept, unlike those after a wrap.
            if (c == U'\n') {
                finishLine(r, false);
                ++i;
                continue;
            }
            // A space, a CJK character, or any character in PerChar mode is a token by itself;
            // otherwise a token is a whole word. "ab cd" gives "ab", " " and "cd".
            std::size_t j = i + 1;
            if (m_wrapMode == WrapMode::PerWord && !isSpace(c) && !isCjkCodePoint(c))
                while (j < text.size() && !isSpace(text[j]) && !isCjkCodePoint(text[j]) && text[j] != U'\n') ++j;
            const std::u32string_view token(text.data() + i, j - i);
            const float width = measure(r, token);
            // Spaces never cause a wrap: they may run past the edge, and finishLine trims them
            // there.
            if (isSpace(c)) {
                if (!(wrappedStart && line.pieces.empty()))
                    append(r, token, width);
                i = j;
                continue;
            }
            // With a wrap of 100, a line at 80 and a token of 30 the line ends. The same token is
            // then tried on the empty line, where this test can't hold again.
            if (wrap > 0.0f && line.width + width > wrap && !line.pieces.empty()) {
                finishLine(r, true);
                continue;  // the token starts the new line
            }
            if (wrap > 0.0f && width > wrap) {
                // A word wider than the whole line: on each line as many characters as fit, at least one.
                // The count is found by doubling, then halving, so the work follows what fits on a line
                // rather than the length of the word.
                while (i < j) {
                    auto fits = [&](std::size_t count) {
                        return measure(r, std::u32string_view(text.data() + i, count)) <= wrap;
                    };
                    // If 6 of 10 characters fit, doubling accepts 2 and 4 and rejects 8; halving
                    // then accepts 6 and rejects 7. Starting at 1 untested keeps the loop moving
                    // when even one character is too wide.
                    std::size_t count = 1;
                    std::size_t stride = 1;
                    while (count + stride <= j - i && fits(count + stride)) {
                        count += stride;
                        stride *= 2;
                    }
                    for (stride /= 2; stride > 0; stride /= 2) {
                        if (count + stride <= j - i && fits(count + stride))
                            count += stride;
                    }
                    append(r, std::u32string_view(text.data() + i, count),
                           measure(r, std::u32string_view(text.data() + i, count)));
                    i += count;
                    // The last part leaves its line open, so that the following text continues
                    // behind it.
                    if (i < j)
                        finishLine(r, true);
                }
                continue;
            }
            append(r, token, width);
            i = j;
        }
    }
    // A trailing newline adds no empty line after it, and markup without any runs gives no lines
    // at all.
    if (!line.pieces.empty() || m_lines.empty()) {
        if (!m_runs.empty())
            finishLine(lastRun, false);
    }

    float widest = 0.0f;
    float total = 0.0f;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        widest = std::max(widest, m_lines[i].width);
        total += m_lines[i].height + (i > 0 ? m_verticalSpace : 0.0f);
    }
    const bool fixed = !m_ignoreContentAdaptWithSize;
    const float width = fixed && m_requestedSize.width > 0.0f ? m_requestedSize.width : widest;
    const float height = fixed && m_requestedSize.height > 0.0f ? m_requestedSize.height : total;
    // y grows upwards. Three lines of height 10 with a space of 2 make a height of 34 and tops at
    // 34, 22 and 10. In a taller set height the rest stays free below.
    float top = height;
    for (Line& l : m_lines) {
        l.top = top;
        top -= l.height + m_verticalSpace;
        const float room = width - l.width;
        float x = m_alignment == HorizontalAlignment::Left     ? 0.0f
                  : m_alignment == HorizontalAlignment::Center ? room * 0.5f
                                                               : room;
        for (Piece& piece : l.pieces) {
            piece.x = x;
            x += piece.width;
        }
    }
    // Calls the base version, since the override would record this result as a request and mark
    // the layout stale again.
    const_cast<RichText*>(this)->Node::setContentSize(Size(width, height));
}

void RichText::visit(Renderer& renderer, const AffineTransform& parentTransform, std::uint32_t parentFlags) {
    layout();  // lazy layout runs just before drawing
    Node::visit(renderer, parentTransform, parentFlags);
}

void RichText::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t /*flags*/) {
    if (m_lines.empty())
        return;
    DrawCommand command;
    command.kind = DrawCommand::Kind::Text;
    command.node = this;
    command.transform = transform;
    // Reads the size straight from Node, which the layout in visit() has already updated.
    command.rect = Rect(Vec2::ZERO, Node::getContentSize());
    command.color = Color4B(getDisplayedColor(), getDisplayedOpacity());
    command.globalZOrder = getGlobalZOrder();
    renderer.addCommand(command);
}

}  // namespace engine
