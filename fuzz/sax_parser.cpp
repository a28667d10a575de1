// The engine's SAX parser, from memory and from a file.
#include "engine/platform/SAXParser.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

// Measuring a name or value reads it up to its terminating zero, so a string left unterminated
// would be read past its end, which a sanitizer can report.
struct CountingDelegator : engine::SAXDelegator {
    std::size_t events = 0;
    std::size_t attributeBytes = 0;
    void startElement(void*, const char* name, const char** atts) override {
        ++events;
        attributeBytes += std::char_traits<char>::length(name);
        // Names and values alternate up to a null. The list "x", "10", "y", "5", null adds 2 + 1 =
        // 3, as only the values are measured here.
        for (const char** a = atts; a && a[0] && a[1]; a += 2) attributeBytes += std::char_traits<char>::length(a[1]);
    }
    void endElement(void*, const char*) override { ++events; }
    void textHandler(void*, const char*, std::size_t len) override { attributeBytes += len; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    CountingDelegator delegator;
    engine::SAXParser parser;
    parser.setDelegator(&delegator);
    (void)parser.parse(reinterpret_cast<const char*>(data), size);
    (void)parser.parse(fuzz_support::writeFile("doc.xml", data, size));
    return 0;
}
