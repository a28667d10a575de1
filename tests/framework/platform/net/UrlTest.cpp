/*
 * Pins down how Url parses, edits and builds text, mostly through tables of inputs with exact
 * expected results. Reading a component makes a Url parse its text, so the constructor accepts bad
 * input and the first getter reports it. Setters change single components and validate their own
 * argument, while build_url checks that the components fit together and encodes them again. The
 * closing tests chain these steps: built text must parse back and build to the same text.
 */
#include "framework/platform/net/Url.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <type_traits>

namespace {

// The two error types sit on separate standard branches, since invalid_argument is a logic_error.
// A handler for a parse failure therefore cannot swallow a build failure, or the reverse.
static_assert(std::is_base_of_v<std::invalid_argument, Url::parse_error>);
static_assert(std::is_base_of_v<std::runtime_error, Url::build_error>);
// A vector moves its elements on growth only when the move cannot throw; otherwise it copies them
// if it can.
static_assert(std::is_nothrow_move_constructible_v<Url>);

// Expected components are in decoded, normalised form: lower-case scheme and host, no dot
// segments, percent escapes resolved.
struct ParseCase {
    std::string text;
    std::string scheme;
    std::string userInfo;
    std::string host;
    int ipVersion;
    std::string port;
    std::string path;
    // Pairs keep the order of the text. A key without '=' gets an empty value, only the first '='
    // splits, and a trailing '&' adds a pair with an empty key.
    std::vector<Url::KeyVal> query;
    std::string fragment;
};

// The IPv6 rows fix the shortening rule: the longest run of zero groups becomes "::", and the
// first run wins a tie. So 1:0:0:2:0:0:0:3 gives 1:0:0:2::3, but 1:0:0:1:0:0:1:1 gives
// 1::1:0:0:1:1. A single zero group stays written out, which is why 1:2:3:4:5:6:7:: ends in 7:0.
// In the first row, "." vanishes and ".." removes "b", leaving /a/c.
const std::vector<ParseCase> kParseCases = {
    {"FTP://Host.Name:8080/a/./b/../c?x=1&y=a+b#top",
     "ftp",
     "",
     "host.name",
     0,
     "8080",
     "/a/c",
     {{"x", "1"}, {"y", "a b"}},
     "top"},
    {"Tarnesk://b/T", "tarnesk", "", "b", 0, "", "/T", {}, ""},
    {"mailto:", "mailto", "", "", -1, "", "", {}, ""},
    {"a/b", "", "", "", -1, "", "a/b", {}, ""},
    {"a%41", "", "", "", -1, "", "aA", {}, ""},
    {"//h/p", "", "", "h", 0, "", "/p", {}, ""},
    {"file:///etc", "file", "", "", 0, "", "/etc", {}, ""},
    {"ftp://h:0/", "ftp", "", "h", 0, "0", "/", {}, ""},
    {"ftp://h:65535/", "ftp", "", "h", 0, "65535", "/", {}, ""},
    {"ftp://[::1]/", "ftp", "", "::1", 6, "", "/", {}, ""},
    {"ftp://[0:0:0:0:0:0:0:1]/", "ftp", "", "::1", 6, "", "/", {}, ""},
    {"ftp://[0:0:0:0:0:0:0:0]/", "ftp", "", "::", 6, "", "/", {}, ""},
    {"ftp://[::]:21/", "ftp", "", "::", 6, "21", "/", {}, ""},
    {"ftp://[1:0:0:2:0:0:0:3]/", "ftp", "", "1:0:0:2::3", 6, "", "/", {}, ""},
    {"ftp://[1:0:0:1:0:0:1:1]/", "ftp", "", "1::1:0:0:1:1", 6, "", "/", {}, ""},
    {"ftp://[2001:DB8:0:0:1:0:0:1]/", "ftp", "", "2001:db8::1:0:0:1", 6, "", "/", {}, ""},
    {"ftp://[1:0:2:3:4:5:6:7]/", "ftp", "", "1:0:2:3:4:5:6:7", 6, "", "/", {}, ""},
    {"ftp://[1:2:3:4:5:6:7::]/", "ftp", "", "1:2:3:4:5:6:7:0", 6, "", "/", {}, ""},
    {"ftp://[::FFFF:1.2.3.4]/", "ftp", "", "::ffff:1.2.3.4", 6, "", "/", {}, ""},
    {"ftp://[0:0:0:0:0:0:1.2.3.4]/", "ftp", "", "::1.2.3.4", 6, "", "/", {}, ""},
    {"ftp://[1:0:0:0:0:2:10.0.0.1]/", "ftp", "", "1::2:10.0.0.1", 6, "", "/", {}, ""},
    {"ftp://[vA.a:b]/", "ftp", "", "a:b", 10, "", "/", {}, ""},
    {"ftp://h/a%2Fb", "ftp", "", "h", 0, "", "/a/b", {}, ""},
    {"http://us%40er:pw@h/", "http", "us@er:pw", "h", 0, "", "/", {}, ""},
    {"http://10.0.0.1/", "http", "", "10.0.0.1", 4, "", "/", {}, ""},
    {"http://999.999.999.999/", "http", "", "999.999.999.999", 4, "", "/", {}, ""},
    {"http://1.2.3/", "http", "", "1.2.3", 0, "", "/", {}, ""},
    {"?a&b=", "", "", "", -1, "", "", {{"a", ""}, {"b", ""}}, ""},
    {"?a=1&", "", "", "", -1, "", "", {{"a", "1"}, {"", ""}}, ""},
    {"?a=b=c", "", "", "", -1, "", "", {{"a", "b=c"}}, ""},
    {"?a=1;b=%2B+", "", "", "", -1, "", "", {{"a", "1"}, {"b", "+ "}}, ""},
    {"http://h?", "http", "", "h", 0, "", "", {}, ""},
    {"http://h#f%20g", "http", "", "h", 0, "", "", {}, "f g"},
    {"http://h/a/b/..", "http", "", "h", 0, "", "/a", {}, ""},
    {"http://h/a/b/.", "http", "", "h", 0, "", "/a/b/", {}, ""},
    {"http://h/../../x", "http", "", "h", 0, "", "/x", {}, ""},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.text;
}

class UrlParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(UrlParseTest, GivesTheComponents) {
    const ParseCase& c = GetParam();
    Url url(c.text);
    EXPECT_EQ(url.scheme(), c.scheme);
    EXPECT_EQ(url.user_info(), c.userInfo);
    EXPECT_EQ(url.host(), c.host);
    EXPECT_EQ(url.ip_version(), c.ipVersion);
    EXPECT_EQ(url.port(), c.port);
    EXPECT_EQ(url.path(), c.path);
    EXPECT_EQ(url.query(), c.query);
    EXPECT_EQ(url.fragment(), c.fragment);
}

// Cases are named by their index in the table, so inserting a row in the middle renumbers the
// later ones and shifts any test filter that uses an index.
INSTANTIATE_TEST_SUITE_P(Examples, UrlParseTest, ::testing::ValuesIn(kParseCases));

struct ErrorCase {
    std::string text;
    std::string message;
};

const std::vector<ErrorCase> kErrorCases = {
    {":x", "Scheme in ':x' is invalid"},
    {"1a:b", "Scheme in '1a:b' is invalid"},
    {"http://a b@h/", "User info in 'http://a b@h/' is invalid"},
    {"http://[::1/", "Missing ] in 'http://[::1/'"},
    {"http://h^/", "Host address in 'http://h^/' is invalid"},
    {"http://h%41/", "Host address in 'http://h%41/' is invalid"},
    {"http://[vG.x]/", "Host address in 'http://[vG.x]/' is invalid"},
    {"http://[v1x]/", "Host address in 'http://[v1x]/' is invalid"},
    {"http://[zz::1]/", "Host address in 'http://[zz::1]/' is invalid"},
    {"http://[:]/", "Host address in 'http://[:]/' is invalid"},
    {"http://[::1]x/", "Host address in 'http://[::1]x/' is invalid"},
    {"ftp://[1:2:3]/", "IPv6 [1:2:3] is invalid"},
    {"ftp://[1::2::3]/", "IPv6 [1::2::3] is invalid"},
    {"ftp://[1:2:3:4:5:6:7:8:9]/", "IPv6 [1:2:3:4:5:6:7:8:9] is invalid"},
    {"ftp://[1:2:3:4:5:6:7::8]/", "IPv6 [1:2:3:4:5:6:7::8] is invalid"},
    {"ftp://[12345::]/", "IPv6 [12345::] is invalid"},
    {"ftp://[::1.2.3.04]/", "IPv6 [::1.2.3.04] is invalid"},
    {"ftp://[::1.2.3.4:1]/", "IPv6 [::1.2.3.4:1] is invalid"},
    {"ftp://h:/", "Port '' in 'ftp://h:/' is invalid"},
    {"ftp://h:08/", "Port '08' in 'ftp://h:08/' is invalid"},
    {"ftp://h:65536/", "Port '65536' in 'ftp://h:65536/' is invalid"},
    {"ftp://h:4294967297/", "Port '4294967297' in 'ftp://h:4294967297/' is invalid"},
    {"ftp://h:1:2/", "Port '1:2' in 'ftp://h:1:2/' is invalid"},
    {"ftp://[::1]:/", "Port '' in 'ftp://[::1]:/' is invalid"},
    {"http://h/a b", "Path '/a b' in 'http://h/a b' is invalid"},
    {"a b", "Path 'a b' in 'a b' is invalid"},
    {"?a b=1", "Query key 'a b' in '?a b=1' is invalid"},
    {"?a=b c", "Query value 'b c' in '?a=b c' is invalid"},
    {"ftp://h/#a#b", "Fragment 'a#b' in 'ftp://h/#a#b' is invalid"},
    {"ftp://h/?%#a#b", "Fragment 'a#b' in 'ftp://h/?%#a#b' is invalid"},
    {"ftp://h/a%2", "Invalid percent encoding"},
    {"ftp://h/a%", "Invalid percent encoding"},
    {"?a=%zz", "Invalid percent encoding"},
    {"http://u%4@h/", "Invalid percent encoding"},
    {std::string(8001, 'a'), "URI is longer than 8000 characters"},
};

// Cut to 60 characters so that the 8001-character case does not flood the test output.
void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.text.substr(0, 60);
}

class UrlErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(UrlErrorTest, ThrowsTheRuleMessageAndFailsAgainOnTheNextRead) {
    const ErrorCase& c = GetParam();
    // Stands outside the try block: an exception from the constructor would fail the test, because
    // errors belong to the first read.
    Url url(c.text);
    // The second pass proves that a failed parse is not remembered as done. If it were, host()
    // would return a half-filled component and reach ADD_FAILURE.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            (void)url.host();
            ADD_FAILURE() << "parsed: " << c.text;
        } catch (const Url::parse_error& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Messages, UrlErrorTest, ::testing::ValuesIn(kErrorCases));

// With no ':', '/', '?' or '#', the whole text is a relative path, so its size shows that nothing
// was cut. The 8001-character row in kErrorCases covers the other side of the limit.
TEST(UrlTest, LengthLimitIsInclusive) {
    Url url(std::string(8000, 'a'));
    EXPECT_EQ(url.path().size(), 8000u);
}

TEST(UrlTest, EmptyTextIsTheEmptyState) {
    Url url("");
    EXPECT_EQ(url.ip_version(), -1);
    EXPECT_EQ(url.str(), "");
}

// Captures what output() streams so that the tests can compare it as one string.
std::string describe(const Url& url) {
    std::ostringstream out;
    url.output(out);
    return out.str();
}

TEST(UrlTest, SchemeSetterDropsTheDefaultPort) {
    // 443 is an ordinary port for ftp and becomes redundant only once the scheme turns into https.
    Url url("ftp://h:443/");
    url.scheme("HTTPS");
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(url.port(), "");

    // The opposite order: the scheme is known first, so the port setter does the dropping. The
    // same 443 is kept under ftp, and "0" is stored as a real port, distinct from the empty string
    // for no port.
    Url secure("https://h/");
    secure.port("443");
    EXPECT_EQ(secure.port(), "");
    Url plain("http://h/");
    plain.port("80");
    EXPECT_EQ(plain.port(), "");
    Url other("ftp://h/");
    other.port("443");
    EXPECT_EQ(other.port(), "443");
    other.port("0");
    EXPECT_EQ(other.port(), "0");
}

// A refused argument must leave the object untouched, which the final str() comparison checks
// after every case.
TEST(UrlTest, SettersRefuseBadArguments) {
    struct Case {
        std::function<void(Url&)> set;
        std::string message;
    };
    // Twenty nines exceed even 64 bits, so a number conversion that throws its own exception type
    // would escape the handler below. "cafe.be" consists only of hex digits and a dot, so it is
    // judged as an IPv6 address and not as a name.
    const std::vector<Case> cases = {
        {[](Url& u) { u.scheme(""); }, "Invalid scheme ''"},
        {[](Url& u) { u.scheme("1x"); }, "Invalid scheme '1x'"},
        {[](Url& u) { u.scheme("a b"); }, "Invalid scheme 'a b'"},
        {[](Url& u) { u.port("00"); }, "Invalid port '00'"},
        {[](Url& u) { u.port("65536"); }, "Invalid port '65536'"},
        {[](Url& u) { u.port(""); }, "Invalid port ''"},
        {[](Url& u) { u.port("99999999999999999999"); }, "Invalid port '99999999999999999999'"},
        {[](Url& u) { u.user_info(std::string(257, 'u')); },
         "User info is longer than 256 characters '" + std::string(257, 'u') + "'"},
        {[](Url& u) { u.fragment(std::string(257, 'f')); },
         "Fragment is longer than 256 characters '" + std::string(257, 'f') + "'"},
        {[](Url& u) { u.path(std::string(8001, 'p')); },
         "Path is longer than 8000 characters '" + std::string(8001, 'p') + "'"},
        {[](Url& u) { u.host(std::string(254, 'h')); },
         "Host is longer than 253 characters '" + std::string(254, 'h') + "'"},
        {[](Url& u) { u.host("10.0.0.256"); }, "Invalid IPv4 address '10.0.0.256'"},
        {[](Url& u) { u.host("010.0.0.1"); }, "Invalid IPv4 address '010.0.0.1'"},
        {[](Url& u) { u.host("1.2.3.4.5"); }, "Invalid IPv4 address '1.2.3.4.5'"},
        {[](Url& u) { u.host("1.2.3.99999999999999999999"); }, "Invalid IPv4 address '1.2.3.99999999999999999999'"},
        {[](Url& u) { u.host("cafe.be"); }, "Invalid IPv6 address 'cafe.be'"},
        {[](Url& u) { u.host("1:2:3"); }, "Invalid IPv6 address '1:2:3'"},
        {[](Url& u) { u.host("a b"); }, "Invalid host 'a b'"},
        {[](Url& u) { u.host("x", 10); }, "Invalid IPvFuture address 'x'"},
        {[](Url& u) { u.host("ab", 200); }, "Invalid IPvFuture address 'ab'"},
    };
    for (const Case& c : cases) {
        // The text is already in built form, so str() gives the same result whether it returns the
        // stored text or builds anew. Port 81 matters here, as 80 would be dropped for http.
        Url url("http://keep.me:81/p?k=v#f");
        try {
            c.set(url);
            ADD_FAILURE() << "accepted, expected " << c.message;
        } catch (const Url::parse_error& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        EXPECT_EQ(url.str(), "http://keep.me:81/p?k=v#f") << c.message;
    }
}

TEST(UrlTest, HostSetterClassifiesAddresses) {
    struct Case {
        std::string text;
        unsigned char hint;
        std::string host;
        int version;
    };
    const std::vector<Case> cases = {
        {"Host.Name", 0, "host.name", 0}, {"10.0.0.1", 0, "10.0.0.1", 4},
        {"10.0.0.1", 6, "10.0.0.1", 4},   {"::1", 0, "::1", 6},
        {"0:0:0:0:0:0:0:1", 0, "::1", 6}, {"", 0, "", -1},
        {"a:b", 10, "a:b", 10},           {"example.org", 4, "example.org", 0},
    };
    for (const Case& c : cases) {
        Url url("ftp://h/");
        url.host(c.text, c.hint);
        EXPECT_EQ(url.host(), c.host) << c.text;
        EXPECT_EQ(url.ip_version(), c.version) << c.text;
    }
}

TEST(UrlTest, PathSetterRemovesDotSegments) {
    // The setter normalises like the parser. A final "." leaves its slash behind, so "a/./b/."
    // becomes "a/b/", and a relative path stays relative.
    Url url("http://h/");
    url.path("/a/b/../c");
    EXPECT_EQ(url.path(), "/a/c");
    url.path("a/./b/.");
    EXPECT_EQ(url.path(), "a/b/");
}

// Decoded data is escaped only where it would be misread. A '+' in a query value becomes %2B
// because a bare one means space, and '=' is escaped in a key but not in a value. In paths and
// fragments a space is %20.
TEST(UrlTest, BuildEncodesEachComponent) {
    EXPECT_EQ(Url("http://h:80/a%20b?q=x%26y").build_url(), "http://h/a%20b?q=x%26y");
    EXPECT_EQ(Url("http://h/?a+b=c%2Bd&k").build_url(), "http://h/?a+b=c%2Bd&k");
    EXPECT_EQ(Url("http://h/?k%3D=v=w%3B%25").build_url(), "http://h/?k%3D=v=w%3B%25");
    EXPECT_EQ(Url("http://h/#a%20?/").build_url(), "http://h/#a%20?/");
    EXPECT_EQ(Url("https://[::1]:443/").build_url(), "https://[::1]/");
    EXPECT_EQ(Url("ftp://[vA.a:b]:21/").build_url(), "ftp://[va.a:b]:21/");

    Url url("http://h/");
    // The lone byte C8 is not valid UTF-8, so this shows that escaping works byte by byte. The '@'
    // in the user info must be escaped or it would end that part early, while ':' may stay.
    url.path(std::string("/\xC8")).user_info("a@b:c");
    EXPECT_EQ(url.build_url(), "http://a%40b:c@h/%C8");
    // An empty host removes the host part altogether. The user info is still set, so building now
    // would throw.
    url.host("", 0);
    EXPECT_EQ(url.ip_version(), -1);
}

TEST(UrlTest, BuildRefusesInconsistentComponents) {
    struct Case {
        Url url;
        std::string message;
    };
    // Setters do not compare components, so each case starts from text that parses and is then
    // made inconsistent. back() is used right after its push_back, before another push can move
    // the elements.
    std::vector<Case> cases;
    cases.push_back({Url("p"), "User info defined, but host is empty"});
    cases.back().url.user_info("u");
    cases.push_back({Url("p"), "Port defined, but host is empty"});
    cases.back().url.port("1");
    cases.push_back({Url("p"), "The first segment of the relative path can't contain ':'"});
    cases.back().url.path("a:b");
    cases.push_back({Url("x:"), "The first segment of the relative path can't contain ':'"});
    cases.back().url.path("a:b/c");
    cases.push_back({Url("http://h/"), "Path must start with '/' when host is not empty"});
    cases.back().url.path("a");
    // These two need no setter: the parser accepts empty keys, and only building refuses them.
    cases.push_back({Url("?=1"), "First query entry has no key"});
    cases.push_back({Url("?a=1&"), "A query entry has no key"});
    for (Case& c : cases) {
        // As with parsing, a failed build must not count as done, so the second call has to throw
        // as well.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                (void)c.url.build_url();
                ADD_FAILURE() << "built, expected " << c.message;
            } catch (const Url::build_error& error) {
                EXPECT_EQ(std::string(error.what()), c.message);
            }
        }
    }
    // A leading '/' makes the colon harmless, since the first segment can no longer be taken for a
    // scheme.
    Url fine("x:");
    fine.path("/a:b");
    EXPECT_EQ(fine.build_url(), "x:/a:b");
}

TEST(UrlTest, OutputPrintsThePresentParts) {
    EXPECT_EQ(describe(Url("p")), "Url:{url(p) path(p)}");
    EXPECT_EQ(describe(Url("HTTP://u@H:81/a?k=v+w&z#f")),
              "Url:{url(http://u@h:81/a?k=v+w&z#f) scheme(http) user_info(u) host(h) IPv(0) port(81) path(/a) "
              "query(<key(k) val(v w)> <key(z) val()>)fragment(f) }");
    EXPECT_EQ(describe(Url("file:///etc")), "Url:{url(file:/etc) scheme(file) host() IPv(0) path(/etc)}");
}

TEST(UrlTest, ClearAndAssign) {
    Url url("http://h/p?a=1#f");
    url.clear();
    EXPECT_EQ(url.str(), "");
    EXPECT_EQ(url.ip_version(), -1);
    EXPECT_TRUE(url.query().empty());

    Url source("http://h/p?a=1");
    source.path("/q");  // parsed, not built: the text is stale
    // The copy must take over the edited components. Parsing the old text again would bring back
    // "/p".
    Url copy(source);
    EXPECT_EQ(copy.path(), "/q");
    EXPECT_EQ(copy.str(), "http://h/q?a=1");

    // Assigned before anything was read, so the target has to take the text and drop its own
    // parsed state, or host() would still answer "h".
    Url unparsed("ftp://x/y");
    Url target("http://h/");
    target = unparsed;
    EXPECT_EQ(target.host(), "x");

    Url moved(std::move(source));
    EXPECT_EQ(moved.query().size(), 1u);
    EXPECT_EQ(moved.str(), "http://h/q?a=1");
    target = target;  // self-assignment keeps everything
    EXPECT_EQ(target.str(), "ftp://x/y");
}

// Comparison starts from the built text, not the input, because building normalises: the https row
// loses its :443. One build must reach a form that later rounds no longer change.
TEST(UrlTest, BuildParseBuildIsStable) {
    const std::vector<std::string> texts = {
        "FTP://Host.Name:8080/a/./b/../c?x=1&y=a+b#top",
        "tarnesk://bonus/claim?code=AB%20C&src=push#x",
        "http://us%40er:pw@[2001:DB8:0:0:1:0:0:1]:8080/%E2%82%AC/?q=%26%3D%2B#%23",
        "https://[::ffff:1.2.3.4]:443/",
        "mailto:someone",
        "file:///etc/hosts",
        "//h/p?k",
    };
    for (const std::string& text : texts) {
        Url first(text);
        std::string built = first.build_url();
        Url second(built);
        EXPECT_EQ(second.build_url(), built) << text;
        EXPECT_EQ(second.path(), first.path()) << text;
        EXPECT_EQ(second.query(), first.query()) << text;
        EXPECT_EQ(second.host(), first.host()) << text;
    }
}

// Random texts over the interesting bytes: the parser either throws parse_error or yields components that
// build; nothing else (the sanitizers watch for the rest).
TEST(UrlTest, RandomTextsNeverMisbehave) {
    // Mixes delimiters, hex digits, a control byte and a non-ASCII byte. A hex digit added
    // directly after \xC8 would become part of that escape.
    const std::string alphabet = "ab09:/?#[]@%.-+&;=vF ~\x01\xC8";
    // The fixed seed makes failures repeatable. The standard defines this generator's output
    // exactly, and taking the remainder avoids distributions, whose results differ between
    // libraries.
    std::mt19937 random(1234);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        int length = static_cast<int>(random() % 24);
        for (int k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
        // Length runs from 0 to 23, so empty text occurs too. Construction is outside the try
        // block and must not throw.
        Url url(text);
        try {
            (void)url.path();
        } catch (const Url::parse_error&) {
            continue;
        }
        // A text can parse and still be refused here, as "?a=1&" is, so build_error is accepted.
        // The url itself has already parsed, so a parse_error can only come from reading the built
        // text back.
        try {
            std::string built = url.build_url();
            Url again(built);
            EXPECT_EQ(again.build_url(), built) << text;
        } catch (const Url::build_error&) {
        } catch (const Url::parse_error& error) {
            ADD_FAILURE() << "built text does not parse: " << text << " -> " << error.what();
        }
    }
}

}  // namespace
