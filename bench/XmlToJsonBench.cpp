// Reading a 200-element layout into a document, against a bare expat parse of the same text that
// builds nothing: the document building and parameter substitution should cost at most 3x the parse.
#include "framework/ui/documents/XmlDocument.h"

#include <benchmark/benchmark.h>
#include <expat.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

// A pretty-printed layout like the game's dialogs: nested containers, 6-8 attributes per element,
// some parameter references.
std::string makeLayout() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Node id=\"root\" size=\"100%,100%\">\n";
    // The root counts as the first element. Each full row adds ten, itself and nine children,
    // which gives 191 after 19 rows; the twentieth row then stops at eight children to end on
    // exactly 200.
    int elements = 1;
    for (int row = 0; elements < 200; ++row) {
        xml += "    <Row id=\"row_" + std::to_string(row) +
               "\" pos=\"50%,${row_y}\" anchor=\"0.5,0.5\" space=\"12\" enableRTL=\"true\">\n";
        ++elements;
        for (int i = 0; i < 9 && elements < 200; ++i, ++elements) {
            if (i % 3 == 0) {
                // The running count makes the ids unique: the first row holds label_2, icon_3 and
                // btn_4.
                xml += "        <Label id=\"label_" + std::to_string(elements) +
                       "\" text=\"${title}\" size=\"34\" color=\"#FFFFFF\" bold=\"true\" pos=\"0,0\"/>\n";
            } else if (i % 3 == 1) {
                xml += "        <Sprite id=\"icon_" + std::to_string(elements) +
                       "\" src=\"common/icon_coin.png\" scale=\"0.8\" pos=\"10,20\" flipRTL=\"true\"/>\n";
            } else {
                // This reference has no braces, unlike ${title} and ${row_y}, so both spellings
                // are exercised.
                xml += "        <Button id=\"btn_" + std::to_string(elements) +
                       "\" image=\"$btn_image\" text=\"PLAY\" size=\"220,90\" fontSize=\"40\" pos=\"0,-40\"/>\n";
            }
        }
        xml += "    </Row>\n";
    }
    xml += "</Node>\n";
    return xml;
}

// Built once and shared, so both benchmarks read identical text and its construction can stay out
// of the timing.
const std::string& layout() {
    static const std::string text = makeLayout();
    return text;
}

// Expat passes back the pointer given to XML_SetUserData, here the int that counts elements.
void XMLCALL onStart(void* count, const XML_Char*, const XML_Char**) {
    ++*static_cast<int*>(count);
}
void XMLCALL onEnd(void*, const XML_Char*) {}
// Empty, but still registered, so the baseline includes the cost of expat's callbacks.
void XMLCALL onText(void*, const XML_Char*, int) {}

void BM_BareExpatParse(benchmark::State& state) {
    const std::string& xml = layout();
    for (auto _ : state) {
        int count = 0;
        // An expat parser handles one document unless it is reset, so each pass creates and frees
        // its own.
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetUserData(parser, &count);
        XML_SetElementHandler(parser, onStart, onEnd);
        XML_SetCharacterDataHandler(parser, onText);
        // The final 1 marks this as the last piece of input, which lets expat report a document
        // that ends too early.
        bool ok = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_OK;
        XML_ParserFree(parser);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_BareExpatParse);

void BM_XmlDataToJson(benchmark::State& state) {
    const std::string& xml = layout();
    // The keys match the three references in the layout. They are built before the loop, so only
    // parsing and substitution are timed.
    const nlohmann::json params = {{"title", "LEVEL_UP"}, {"row_y", "320"}, {"btn_image", "common/btn_green.png"}};
    for (auto _ : state) {
        // The document is destroyed at the end of each pass, so freeing it counts too.
        nlohmann::json doc = zorvan::xmlDataToJson(xml, params);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_XmlDataToJson);

}  // namespace

BENCHMARK_MAIN();
