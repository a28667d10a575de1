// The URL parser, its setters and its builder: deep links and addresses from server replies are parsed,
// and the game builds addresses from outside parts.
#include "framework/platform/net/Url.h"
#include "fuzz/support/FuzzSupport.h"

#include <sstream>

namespace {

void readAll(const Url& url) {
    (void)url.scheme();
    (void)url.user_info();
    (void)url.host();
    (void)url.ip_version();
    (void)url.port();
    (void)url.path();
    for (const auto& pair : url.query()) (void)pair;
    (void)url.fragment();
    std::ostringstream out;
    url.output(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::InputReader input(data, size);
    const std::uint8_t mode = input.byte();
    if (mode & 1) {
        // The whole text as one address.
        Url url(input.rest());
        try {
            readAll(url);
            (void)url.str();
        } catch (const Url::parse_error&) {
        } catch (const Url::build_error&) {
            // The printout rebuilds the text, and the builder refuses some texts the parser takes
            // ("?=x", "s:a:b"): a refusal the caller sees, as documented.
        }
        return 0;
    }
    // Parts through the setters, then the builder; what the builder writes must parse again.
    Url url;
    try {
        url.scheme(input.text(16));
        url.user_info(input.text(32));
        url.host(input.text(64), input.byte() % 8);
        url.port(input.text(8));
        url.path(input.text(128));
        url.fragment(input.text(32));
    } catch (const Url::parse_error&) {
        return 0;
    }
    std::string built;
    try {
        built = url.build_url();
    } catch (const Url::build_error&) {
        return 0;
    }
    Url again(built);
    try {
        readAll(again);
    } catch (const Url::parse_error&) {
        __builtin_trap();  // the builder wrote an address its own parser refuses
    }
    return 0;
}
