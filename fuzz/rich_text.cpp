// Rich-text markup, laid out as the game lays it out: natural size, or wrapped to a width.
// Input: one byte of layout settings, then the markup.
#include "engine/render/RichText.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    fuzz_support::InputReader input(data, size);
    const std::uint8_t settings = input.byte();
    const std::string markup = input.rest();
    static const engine::RichText::Defaults defaults = {
        {engine::RichText::kKeyFontSize, "24"},
        {engine::RichText::kKeyFontColor, "#ffffff"},
        {engine::RichText::kKeyAnchorFontColor, "#3366ff"},
        {engine::RichText::kKeyOutlineColor, "#000000"},
        {engine::RichText::kKeyOutlineSize, "2"},
    };
    engine::RichText* text = engine::RichText::createWithXML(markup, defaults);
    if (text) {
        if (settings & 1) {
            text->setIgnoreContentAdaptWithSize(false);
            text->setContentSize(engine::Size(static_cast<float>(8 + (settings >> 2) * 8), 0.0f));
        }
        if (settings & 2)
            text->setWrapMode(engine::RichText::WrapMode::PerChar);
        text->formatText();
        (void)text->getContentSize();
    }
    fuzz_support::step();  // drains the autorelease pool
    return 0;
}
