#include "framework/platform/net/Url.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace {

using std::string_view;

// One bit per class, so that a set of allowed characters is an OR of classes and a check is a
// single AND.
enum : unsigned char {
    kPlain = 1,
    kAt = 2,
    kColon = 4,
    kSlash = 8,
    kQuestion = 16,
    kPercent = 32,
};

// Bytes not set here keep class 0 and fail every mask. That covers blanks, control characters,
// bytes above 127 and also '#', '[' and ']', so a second '#' inside a fragment is refused.
constexpr std::array<unsigned char, 256> makeClassTable() {
    std::array<unsigned char, 256> table{};
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = kPlain;
    for (int c = 'a'; c <= 'z'; ++c) table[c] = kPlain;
    for (int c = '0'; c <= '9'; ++c) table[c] = kPlain;
    for (char c : string_view("-._~!$&'()*+,;=")) table[static_cast<unsigned char>(c)] = kPlain;
    table['@'] = kAt;
    table[':'] = kColon;
    table['/'] = kSlash;
    table['?'] = kQuestion;
    table['%'] = kPercent;
    return table;
}

constexpr std::array<unsigned char, 256> kClass = makeClassTable();

// The masks for parsing include '%', since the text is still encoded then; the masks in encodeInto
// leave it out so that a literal '%' gets escaped.
constexpr unsigned kPathBytes = kPlain | kAt | kColon | kSlash | kPercent;
constexpr unsigned kQueryBytes = kPlain | kAt | kColon | kSlash | kQuestion | kPercent;
constexpr unsigned kFragmentBytes = kQueryBytes;

// Byte sets for scanning: the standard find_first_of tests every byte against every delimiter in turn.
struct ByteSet {
    bool in[256] = {};
};

constexpr ByteSet makeSet(string_view bytes) {
    ByteSet set;
    for (char c : bytes) set.in[static_cast<unsigned char>(c)] = true;
    return set;
}

constexpr ByteSet kSchemeEnd = makeSet(":/?#");
constexpr ByteSet kAuthorityEnd = makeSet("/?#");
constexpr ByteSet kPathEnd = makeSet("?#");
// A key ends at '=' too, but a value does not: in "c=x=y" the value is "x=y".
constexpr ByteSet kKeyEnd = makeSet("&;=");
constexpr ByteSet kValueEnd = makeSet("&;");
constexpr ByteSet kPercentOnly = makeSet("%");
constexpr ByteSet kPercentOrPlus = makeSet("%+");

// A start at or beyond the end simply gives npos, so callers may pass the position after the last
// character.
std::size_t findIn(string_view text, const ByteSet& set, std::size_t pos = 0) {
    for (std::size_t i = pos; i < text.size(); ++i) {
        if (set.in[static_cast<unsigned char>(text[i])])
            return i;
    }
    return string_view::npos;
}

// True for an empty text; callers that need content check the length themselves.
bool allOf(string_view text, unsigned mask) {
    for (unsigned char c : text) {
        if ((kClass[c] & mask) == 0)
            return false;
    }
    return true;
}

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool isAlpha(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Returns -1 for anything that is not a hexadecimal digit, and callers use that as their validity
// test.
int hexValue(unsigned char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool allHexDotColon(string_view text) {
    for (unsigned char c : text) {
        if (hexValue(c) < 0 && c != '.' && c != ':')
            return false;
    }
    return true;
}

bool allDigitsDots(string_view text) {
    for (unsigned char c : text) {
        if (!isDigit(c) && c != '.')
            return false;
    }
    return true;
}

bool isValidScheme(string_view text) {
    if (text.empty() || !isAlpha(static_cast<unsigned char>(text[0])))
        return false;
    for (unsigned char c : text.substr(1)) {
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

// Decimal 0..65535 without a leading zero; length is checked first so no digit count can overflow.
bool isValidPort(string_view text) {
    if (text.empty() || text.size() > 5)
        return false;
    // "0" alone passes, while "080" does not.
    if (text[0] == '0' && text.size() > 1)
        return false;
    unsigned value = 0;
    for (unsigned char c : text) {
        if (!isDigit(c))
            return false;
        value = value * 10 + (c - '0');
    }
    return value <= 65535;
}

// Four dot-separated decimal numbers 0..255 without leading zeros.
bool isStrictIpv4(string_view text) {
    int parts = 0;
    std::size_t pos = 0;
    while (true) {
        std::size_t dot = text.find('.', pos);
        string_view part = text.substr(pos, dot == string_view::npos ? string_view::npos : dot - pos);
        if (part.empty() || part.size() > 3 || (part[0] == '0' && part.size() > 1))
            return false;
        unsigned value = 0;
        for (unsigned char c : part) {
            if (!isDigit(c))
                return false;
            value = value * 10 + (c - '0');
        }
        if (value > 255)
            return false;
        ++parts;
        if (dot == string_view::npos)
            break;
        // A dot after the fourth number means a fifth part would follow, so "1.2.3.4.5" stops
        // here.
        if (parts == 4)
            return false;
        pos = dot + 1;
    }
    return parts == 4;
}

struct Ipv6 {
    std::uint16_t groups[8] = {};
    int count = 0;  // 8, or 6 when a dotted IPv4 tail takes the last two
    // A view into the text given to parseIpv6, so that text must stay unchanged until the result
    // has been used. Empty when there is no dotted tail.
    string_view tail;
};

// Parses the groups of one side of "::". The last piece may be a dotted IPv4 tail when allowTail is set.
bool parseGroups(string_view text, std::vector<std::uint16_t>& out, string_view& tail, bool allowTail) {
    // An empty side is valid because "::" may open or close the address, as in "::1".
    if (text.empty())
        return true;
    std::size_t pos = 0;
    while (true) {
        std::size_t colon = text.find(':', pos);
        string_view piece = text.substr(pos, colon == string_view::npos ? string_view::npos : colon - pos);
        // Only the piece after the last colon can be a dotted tail; a dot in an earlier piece
        // fails as a non-hexadecimal digit or by length.
        if (colon == string_view::npos && allowTail && piece.find('.') != string_view::npos) {
            if (!isStrictIpv4(piece))
                return false;
            tail = piece;
            return true;
        }
        // Refuses a stray single colon at either end, and groups of more than four digits, so the
        // value fits 16 bits.
        if (piece.empty() || piece.size() > 4)
            return false;
        unsigned value = 0;
        for (unsigned char c : piece) {
            int digit = hexValue(c);
            if (digit < 0)
                return false;
            value = value * 16 + static_cast<unsigned>(digit);
        }
        out.push_back(static_cast<std::uint16_t>(value));
        if (colon == string_view::npos)
            return true;
        pos = colon + 1;
    }
}

bool parseIpv6(string_view text, Ipv6& result) {
    std::vector<std::uint16_t> head;
    std::vector<std::uint16_t> back;
    string_view tail;
    std::size_t gap = text.find("::");
    bool compressed = gap != string_view::npos;
    if (compressed) {
        // The second search starts one character later, not two, so that ":::" is found to overlap
        // and is refused.
        if (text.find("::", gap + 1) != string_view::npos)
            return false;
        string_view headTail;
        // The left side may not hold a dotted tail, since that can only end the whole address.
        if (!parseGroups(text.substr(0, gap), head, headTail, false))
            return false;
        if (!parseGroups(text.substr(gap + 2), back, tail, true))
            return false;
    } else {
        if (!parseGroups(text, head, tail, true))
            return false;
    }
    int wanted = tail.empty() ? 8 : 6;
    int have = static_cast<int>(head.size() + back.size());
    // A "::" must stand for at least one zero group, so a full set of groups next to it is an
    // error; without it the count must match exactly.
    if (compressed ? have >= wanted : have != wanted)
        return false;
    int index = 0;
    for (auto g : head) result.groups[index++] = g;
    for (int i = have; i < wanted; ++i) result.groups[index++] = 0;
    for (auto g : back) result.groups[index++] = g;
    result.count = wanted;
    result.tail = tail;
    return true;
}

// Writes without leading zeros. The digits come out lowest first and are then emptied in reverse;
// four places suffice because callers pass at most 16 bits. The do loop makes 0 come out as "0".
void appendHex(std::string& out, unsigned value) {
    static const char digits[] = "0123456789abcdef";
    char buffer[4];
    int n = 0;
    do {
        buffer[n++] = digits[value & 15];
        value >>= 4;
    } while (value != 0);
    while (n > 0) out.push_back(buffer[--n]);
}

// Gives equal addresses the same text: lower-case groups, and the longest run of zeros shortened
// to "::". For 1:0:0:2:0:0:0:3 the run of three wins, giving "1:0:0:2::3".
std::string canonicalIpv6(const Ipv6& address) {
    int bestStart = -1;
    int bestLength = 0;
    for (int i = 0; i < address.count;) {
        if (address.groups[i] != 0) {
            ++i;
            continue;
        }
        int start = i;
        while (i < address.count && address.groups[i] == 0) ++i;
        // A single zero group is not shortened, and the strict comparison lets the first of two
        // equally long runs win.
        if (i - start >= 2 && i - start > bestLength) {
            bestStart = start;
            bestLength = i - start;
        }
    }
    std::string out;
    for (int i = 0; i < address.count; ++i) {
        if (i == bestStart) {
            out += "::";
            // One less than the run, because the loop header adds the last step.
            i += bestLength - 1;
            continue;
        }
        // After "::" the separator is already there, so a further colon would spoil the address.
        if (!out.empty() && out.back() != ':')
            out += ':';
        appendHex(out, address.groups[i]);
    }
    if (!address.tail.empty()) {
        // A compressed run at the end already supplies the separator before the tail.
        if (out.empty() || out.back() != ':')
            out += ':';
        out += address.tail;
    }
    return out;
}

void lowerAscii(std::string& text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
}

// plusIsBlank is set for query keys and values only; elsewhere '+' is an ordinary character. Text
// without anything to decode is copied at once.
std::string percentDecode(string_view text, bool plusIsBlank) {
    if (findIn(text, plusIsBlank ? kPercentOrPlus : kPercentOnly) == string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Both digits must lie inside the text, so "%4" at the end throws instead of reading
            // past it.
            if (i + 2 >= text.size())
                throw Url::parse_error("Invalid percent encoding");
            int hi = hexValue(static_cast<unsigned char>(text[i + 1]));
            int lo = hexValue(static_cast<unsigned char>(text[i + 2]));
            if (hi < 0 || lo < 0)
                throw Url::parse_error("Invalid percent encoding");
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else if (c == '+' && plusIsBlank) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string quoted(const char* before, string_view piece, const char* after) {
    std::string message(before);
    message.append(piece);
    message.append(after);
    return message;
}

// For a faulty component the message quotes both the piece and the whole text it came from.
[[noreturn]] void failComponent(const char* what, string_view piece, string_view text) {
    std::string message(what);
    message += " '";
    message.append(piece);
    message += "' in '";
    message.append(text);
    message += "' is invalid";
    throw Url::parse_error(message);
}

enum class Encode { UserInfo, Path, QueryKey, QueryValue, Fragment };

// Appends the text with each byte outside the mode's mask written as %XX. It is the counterpart of
// percentDecode: what is written here decodes to the same text. '%' is in none of the masks and
// therefore becomes "%25".
void encodeInto(std::string& out, const std::string& text, Encode mode) {
    static const char digits[] = "0123456789ABCDEF";
    unsigned mask = 0;
    switch (mode) {
        case Encode::UserInfo:
            // '@' is left out, so one inside the user info is written as "%40" and cannot be taken
            // for the end of it.
            mask = kPlain | kColon;
            break;
        case Encode::Path:
            mask = kPlain | kAt | kColon | kSlash;
            break;
        case Encode::QueryKey:
        case Encode::QueryValue:
        case Encode::Fragment:
            mask = kPlain | kAt | kColon | kSlash | kQuestion;
            break;
    }
    const auto escape = [&out](unsigned char c) {
        out += '%';
        out += digits[c >> 4];
        out += digits[c & 15];
    };
    bool query = mode == Encode::QueryKey || mode == Encode::QueryValue;
    for (unsigned char c : text) {
        if (query) {
            if (c == ' ') {
                out += '+';
                continue;
            }
            // These pass the mask but have a meaning inside a query. '+' would be read back as a
            // blank, '&' and ';' would split the pair, and '=' would end a key. So "a=b c" becomes
            // "a%3Db+c" as a key but "a=b+c" as a value.
            bool reserved = c == '&' || c == '+' || c == ';' || (c == '=' && mode == Encode::QueryKey);
            if (reserved) {
                escape(c);
                continue;
            }
        }
        if (kClass[c] & mask) {
            out += static_cast<char>(c);
        } else {
            escape(c);
        }
    }
}

/// Refuses a component longer than `limit` characters; the message quotes it.
void checkLength(const char* what, const std::string& value, std::size_t limit) {
    // Counts bytes, so a character of several UTF-8 bytes uses up more than one.
    if (value.size() > limit) {
        throw Url::parse_error(std::string(what) + " is longer than " + std::to_string(limit) + " characters '" +
                               value + "'");
    }
}

/// Stores `value` in `part`; true when that changed it, so the text has to be built again.
bool replacePart(std::string& part, std::string value) {
    if (value == part)
        return false;
    part = std::move(value);
    return true;
}

bool isDefaultPort(const std::string& scheme, const std::string& port) {
    return (scheme == "https" && port == "443") || (scheme == "http" && port == "80");
}

}  // namespace

// Only stores the text; a malformed one is not noticed until it is parsed.
Url::Url(const std::string& text) : m_url(text) {}

Url::~Url() = default;

// Splits the still encoded text first and decodes the pieces afterwards. The order matters: in
// "a=1%262" the "%26" must become part of the value "1&2" and not separate two pairs. Const
// because it fills in the components behind reading calls too; a second call returns at once.
void Url::parse_url() const {
    if (m_parsed)
        return;
    const string_view text(m_url);
    const std::size_t n = text.size();
    if (n == 0) {
        clearComponents();
        return;
    }
    if (n > kMaxLength)
        throw parse_error("URI is longer than 8000 characters");

    string_view schemeText, userText, hostText, portText, pathText, queryText, fragmentText;
    bool hasQuery = false;
    bool hasFragment = false;
    signed char ipVersion = -1;

    const std::size_t first = findIn(text, kSchemeEnd);
    // No delimiter at all means the whole text is a relative path, such as "abc".
    if (first == string_view::npos) {
        if (!allOf(text, kPathBytes))
            failComponent("Path", text, text);
        pathText = text;
    } else {
        std::size_t pos = 0;
        // The first delimiter decides. In "/a:b" the slash comes first, so there is no scheme,
        // while "name:80" is read as scheme "name" with path "80".
        if (text[first] == ':') {
            schemeText = text.substr(0, first);
            if (!isValidScheme(schemeText))
                throw parse_error(quoted("Scheme in '", text, "' is invalid"));
            pos = first + 1;
        }
        // Without "//" there is no authority, and the user, host and port stay empty. pos is at
        // most n here, so the subtraction cannot wrap around.
        if (n - pos >= 2 && text[pos] == '/' && text[pos + 1] == '/') {
            const std::size_t authStart = pos + 2;
            std::size_t authEnd = findIn(text, kAuthorityEnd, authStart);
            if (authEnd == string_view::npos)
                authEnd = n;
            string_view authority = text.substr(authStart, authEnd - authStart);
            string_view hostPart = authority;
            // User info ends at the first '@'. It has to be cut off before looking for the port,
            // because it may contain a colon itself.
            std::size_t at = authority.find('@');
            if (at != string_view::npos) {
                userText = authority.substr(0, at);
                if (!allOf(userText, kPlain | kColon | kPercent))
                    throw parse_error(quoted("User info in '", text, "' is invalid"));
                hostPart = authority.substr(at + 1);
            }
            // Kept apart from portText so that "host:" is refused for its empty port while "host"
            // is accepted.
            bool hasPort = false;
            const auto badHost = [text] { return parse_error(quoted("Host address in '", text, "' is invalid")); };
            // The colons of an address in brackets must not be taken for a port, so the port is
            // looked for only after the closing bracket.
            if (!hostPart.empty() && hostPart[0] == '[') {
                std::size_t close = hostPart.find(']');
                if (close == string_view::npos)
                    throw parse_error(quoted("Missing ] in '", text, "'"));
                string_view inside = hostPart.substr(1, close - 1);
                string_view after = hostPart.substr(close + 1);
                if (!after.empty()) {
                    if (after[0] != ':')
                        throw badHost();
                    hasPort = true;
                    portText = after.substr(1);
                }
                // Form "[vN.address]": one hexadecimal digit becomes the version, and the text
                // after the dot becomes the host.
                if (!inside.empty() && inside[0] == 'v') {
                    if (inside.size() < 3 || hexValue(static_cast<unsigned char>(inside[1])) < 0 || inside[2] != '.' ||
                        !allOf(inside.substr(3), kPlain | kColon)) {
                        throw badHost();
                    }
                    hostText = inside.substr(3);
                    ipVersion = static_cast<signed char>(hexValue(static_cast<unsigned char>(inside[1])));
                } else {
                    // Only a rough check of length and characters; parseIpv6 does the exact one
                    // after the split.
                    if (inside.size() < 2 || inside.size() > 254 || !allHexDotColon(inside)) {
                        throw badHost();
                    }
                    hostText = inside;
                    ipVersion = 6;
                }
            } else {
                std::size_t colon = hostPart.find(':');
                // Without a colon the count is npos, which takes the whole host part.
                hostText = hostPart.substr(0, colon);
                if (colon != string_view::npos) {
                    hasPort = true;
                    portText = hostPart.substr(colon + 1);
                }
                if (hostText.size() >= 7 && hostText.size() <= 254 && allDigitsDots(hostText)) {
                    ipVersion = 4;
                } else if (allOf(hostText, kPlain)) {
                    ipVersion = 0;
                } else {
                    throw badHost();
                }
            }
            if (hasPort && !isValidPort(portText))
                failComponent("Port", portText, text);
            pos = authEnd;
        }
        std::size_t pathEnd = findIn(text, kPathEnd, pos);
        if (pathEnd == string_view::npos)
            pathEnd = n;
        pathText = text.substr(pos, pathEnd - pos);
        if (!allOf(pathText, kPathBytes))
            failComponent("Path", pathText, text);
        std::size_t hash = string_view::npos;
        // Looks for '#' only behind the '?', and a further '?' stays part of the query.
        if (pathEnd < n && text[pathEnd] == '?') {
            hasQuery = true;
            hash = text.find('#', pathEnd + 1);
            queryText = text.substr(pathEnd + 1, hash == string_view::npos ? string_view::npos : hash - pathEnd - 1);
        } else if (pathEnd < n) {
            hash = pathEnd;
        }
        if (hash != string_view::npos) {
            hasFragment = true;
            fragmentText = text.substr(hash + 1);
            if (!allOf(fragmentText, kFragmentBytes))
                failComponent("Fragment", fragmentText, text);
        }
    }

    std::string scheme(schemeText);
    lowerAscii(scheme);
    std::string userInfo = percentDecode(userText, false);
    std::string host = percentDecode(hostText, false);
    // Plain names are lower-cased so that "Host" and "host" are stored alike.
    if (ipVersion == 0) {
        lowerAscii(host);
    } else if (ipVersion == 6) {
        Ipv6 address;
        if (!parseIpv6(host, address))
            throw parse_error(quoted("IPv6 [", host, "] is invalid"));
        host = host == "::" ? host : canonicalIpv6(address);
    }
    // Decoding comes before the dot segments are removed, so "/a/%2e%2e/b" ends as "/b", just like
    // "/a/../b".
    std::string path = removeDotSegments(percentDecode(pathText, false));
    std::vector<KeyVal> query;
    if (hasQuery && !queryText.empty()) {
        std::size_t pairs = 1;
        // One pair more than there are separators, so the vector grows no further while it is
        // filled.
        for (char c : queryText) pairs += (c == '&' || c == ';') ? 1 : 0;
        query.reserve(pairs);
        std::size_t pos = 0;
        // Reads one pair per round. "a=1&b;c=x=y" gives a with "1", b with an empty value and c
        // with "x=y". ';' separates like '&', but build_url writes '&' between the pairs.
        while (true) {
            std::size_t keyEnd = findIn(queryText, kKeyEnd, pos);
            string_view key = queryText.substr(pos, keyEnd == string_view::npos ? string_view::npos : keyEnd - pos);
            if (!allOf(key, kQueryBytes))
                failComponent("Query key", key, text);
            string_view value;
            // Marks the separator after this pair. Without '=' that is where the key ended;
            // otherwise it moves to the end of the value.
            std::size_t next = keyEnd;
            if (keyEnd != string_view::npos && queryText[keyEnd] == '=') {
                std::size_t valueEnd = findIn(queryText, kValueEnd, keyEnd + 1);
                value = queryText.substr(keyEnd + 1,
                                         valueEnd == string_view::npos ? string_view::npos : valueEnd - keyEnd - 1);
                if (!allOf(value, kQueryBytes))
                    failComponent("Query value", value, text);
                next = valueEnd;
            }
            query.push_back(KeyVal{percentDecode(key, true), percentDecode(value, true)});
            if (next == string_view::npos)
                break;
            pos = next + 1;
        }
    }
    std::string fragment = hasFragment ? percentDecode(fragmentText, false) : std::string();

    // Nothing below this point is refused, so the components change together or not at all.
    m_scheme = std::move(scheme);
    m_userInfo = std::move(userInfo);
    m_host = std::move(host);
    m_port = std::string(portText);
    m_path = std::move(path);
    m_query = std::move(query);
    m_fragment = std::move(fragment);
    m_ipVersion = ipVersion;
    m_parsed = true;
    // The given text may differ from the normalised one, so str has to build it once even if no
    // setter is called.
    m_built = false;
}

// Works on pieces between slashes: ".." drops the piece before it, while "." and empty pieces
// vanish. "/a/b/../c" becomes "/a/c" and "/a//b" becomes "/a/b". A ".." with nothing left to drop
// is ignored, so the result never climbs above its start.
std::string Url::removeDotSegments(std::string path) {
    if (path.empty())
        return path;
    // Without dots and doubled slashes no piece is dropped, and the common path needs no work.
    if (path.find('.') == std::string::npos && path.find("//") == std::string::npos)
        return path;
    std::vector<string_view> kept;
    const string_view text(path);
    std::size_t pos = 0;
    while (true) {
        std::size_t slash = text.find('/', pos);
        bool last = slash == string_view::npos;
        string_view piece = text.substr(pos, last ? string_view::npos : slash - pos);
        if (piece == "..") {
            if (!kept.empty())
                kept.pop_back();
        } else if (piece.empty() || piece == ".") {
            // An empty last piece keeps the closing slash, so "/a/./" becomes "/a/".
            if (last)
                kept.emplace_back();
        } else {
            kept.push_back(piece);
        }
        if (last)
            break;
        pos = slash + 1;
    }
    std::string out;
    out.reserve(path.size());
    // The leading slash produced an empty first piece that was skipped above, so it is put back
    // here.
    if (path[0] == '/')
        out += '/';
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0)
            out += '/';
        out.append(kept[i]);
    }
    return out;
}

const std::string& Url::str() const {
    lazyParse();
    if (!m_built)
        build_url();
    return m_url;
}

// Checked before anything is changed, so a refused scheme leaves the object alone.
Url& Url::scheme(const std::string& scheme) {
    if (!isValidScheme(scheme))
        throw parse_error("Invalid scheme '" + scheme + "'");
    lazyParse();
    std::string lowered = scheme;
    lowerAscii(lowered);
    if (replacePart(m_scheme, std::move(lowered))) {
        // A port that was worth keeping under the old scheme can be the default of the new one:
        // 443 stays under http and is dropped on a change to https.
        if (isDefaultPort(m_scheme, m_port))
            m_port.clear();
        m_built = false;
    }
    return *this;
}

Url& Url::user_info(const std::string& userInfo) {
    checkLength("User info", userInfo, 256);
    lazyParse();
    if (replacePart(m_userInfo, userInfo))
        m_built = false;
    return *this;
}

// Works out the kind of address from the text; the hint matters only for versions other than 0, 4
// and 6. The members are assigned at the end, after all checks have passed.
Url& Url::host(const std::string& host, unsigned char ipVersionHint) {
    checkLength("Host", host, 253);
    lazyParse();
    std::string stored;
    signed char version = -1;
    if (host.empty()) {
        version = -1;
    } else if (host.size() >= 7 && allDigitsDots(host)) {
        if (!isStrictIpv4(host))
            throw parse_error("Invalid IPv4 address '" + host + "'");
        stored = host;
        version = 4;
    } else if (ipVersionHint != 0 && ipVersionHint != 4 && ipVersionHint != 6) {
        // The version is written back as one hexadecimal digit, so only 1..15 can round-trip.
        if (ipVersionHint > 15 || host.size() < 2 || host.size() > 254 || !allHexDotColon(host)) {
            throw parse_error("Invalid IPvFuture address '" + host + "'");
        }
        stored = host;
        version = static_cast<signed char>(ipVersionHint);
    } else if (allHexDotColon(host)) {
        Ipv6 address;
        if (host.size() < 2 || host.size() > 39 || !parseIpv6(host, address)) {
            throw parse_error("Invalid IPv6 address '" + host + "'");
        }
        stored = host == "::" ? host : canonicalIpv6(address);
        version = 6;
    } else {
        if (!allOf(host, kPlain))
            throw parse_error("Invalid host '" + host + "'");
        stored = host;
        lowerAscii(stored);
        version = 0;
    }
    // The version is compared too, since the same host text is written differently under another
    // version.
    if (stored != m_host || version != m_ipVersion) {
        m_host = std::move(stored);
        m_ipVersion = version;
        m_built = false;
    }
    return *this;
}

Url& Url::port(const std::string& port) {
    if (!isValidPort(port))
        throw parse_error("Invalid port '" + port + "'");
    lazyParse();
    // A default port is stored as empty, so port "80" under http removes a port set earlier.
    if (replacePart(m_port, isDefaultPort(m_scheme, port) ? std::string() : port))
        m_built = false;
    return *this;
}

Url& Url::path(const std::string& path) {
    checkLength("Path", path, kMaxLength);
    lazyParse();
    // The argument is taken as already decoded: a '%' in it is data and is written as "%25".
    if (replacePart(m_path, removeDotSegments(path)))
        m_built = false;
    return *this;
}

Url& Url::fragment(const std::string& fragment) {
    checkLength("Fragment", fragment, 256);
    lazyParse();
    if (replacePart(m_fragment, fragment))
        m_built = false;
    return *this;
}

// Marks both states as valid, because no components and an empty text already agree; nothing has
// to be parsed or built. parse_url relies on m_url being empty when it calls this.
void Url::clearComponents() const {
    m_scheme.clear();
    m_userInfo.clear();
    m_host.clear();
    m_port.clear();
    m_path.clear();
    m_query.clear();
    m_fragment.clear();
    m_ipVersion = -1;
    m_parsed = true;
    m_built = true;
}

Url& Url::clear() {
    m_url.clear();
    clearComponents();
    return *this;
}

// Copies only the halves that are valid. An unparsed source has just its text, and a parsed but
// unbuilt one has an outdated text that str will replace.
Url& Url::assign(const Url& other) {
    if (&other == this)
        return *this;
    m_parsed = other.m_parsed;
    m_built = other.m_built;
    if (other.m_parsed) {
        m_scheme = other.m_scheme;
        m_userInfo = other.m_userInfo;
        m_host = other.m_host;
        m_ipVersion = other.m_ipVersion;
        m_port = other.m_port;
        m_path = other.m_path;
        m_query = other.m_query;
        m_fragment = other.m_fragment;
    }
    if (!other.m_parsed || other.m_built)
        m_url = other.m_url;
    return *this;
}

Url& Url::assign(Url&& other) noexcept {
    if (&other == this)
        return *this;
    m_parsed = other.m_parsed;
    m_built = other.m_built;
    if (other.m_parsed) {
        m_scheme = std::move(other.m_scheme);
        m_userInfo = std::move(other.m_userInfo);
        m_host = std::move(other.m_host);
        m_ipVersion = other.m_ipVersion;
        m_port = std::move(other.m_port);
        m_path = std::move(other.m_path);
        m_query = std::move(other.m_query);
        // Moving promises only a valid state for the source, so its pairs are cleared explicitly.
        other.m_query.clear();
        m_fragment = std::move(other.m_fragment);
    }
    if (!other.m_parsed || other.m_built)
        m_url = std::move(other.m_url);
    return *this;
}

// Writes the components in URL order and refuses combinations that could not be read back. The
// text is put together in a local string, so when it throws, m_url and m_built stay unchanged.
const std::string& Url::build_url() const {
    lazyParse();
    std::string out;
    out.reserve(m_url.size() + 16);
    if (!m_scheme.empty()) {
        out += m_scheme;
        out += ':';
    }
    // The host decides whether there is an authority. Without one, user info and port have no
    // place in the text and are errors.
    if (!m_host.empty()) {
        out += "//";
        if (!m_userInfo.empty()) {
            encodeInto(out, m_userInfo, Encode::UserInfo);
            out += '@';
        }
        if (m_ipVersion == 0 || m_ipVersion == 4) {
            out += m_host;
        } else if (m_ipVersion == 6) {
            out += '[';
            out += m_host;
            out += ']';
        } else {
            out += "[v";
            // The version is written as one hexadecimal digit, so version 10 starts with "[va.".
            appendHex(out, static_cast<unsigned>(m_ipVersion) & 15);
            out += '.';
            out += m_host;
            out += ']';
        }
        // Parsing keeps an explicit default port in m_port, so it has to be left out here as well.
        if (!m_port.empty() && !isDefaultPort(m_scheme, m_port)) {
            out += ':';
            out += m_port;
        }
    } else {
        if (!m_userInfo.empty())
            throw build_error("User info defined, but host is empty");
        if (!m_port.empty())
            throw build_error("Port defined, but host is empty");
        std::size_t slash = m_path.find('/');
        // A missing slash gives npos, which is larger than any position, so "a:b" is caught, while
        // "a/b:c" is fine and a path without a colon passes.
        if (m_path.find(':') < slash)
            throw build_error("The first segment of the relative path can't contain ':'");
    }
    if (!m_path.empty()) {
        // Without the slash the path would run into the host: "host" and "a" would read as
        // "hosta".
        if (m_path[0] != '/' && !m_host.empty())
            throw build_error("Path must start with '/' when host is not empty");
        encodeInto(out, m_path, Encode::Path);
    }
    if (!m_query.empty()) {
        out += '?';
        for (std::size_t i = 0; i < m_query.size(); ++i) {
            const KeyVal& pair = m_query[i];
            if (pair.key.empty())
                throw build_error(i == 0 ? "First query entry has no key" : "A query entry has no key");
            if (i > 0)
                out += '&';
            encodeInto(out, pair.key, Encode::QueryKey);
            // An empty value is written as the bare key, so "a=" comes back as "a".
            if (!pair.val.empty()) {
                out += '=';
                encodeInto(out, pair.val, Encode::QueryValue);
            }
        }
    }
    if (!m_fragment.empty()) {
        out += '#';
        encodeInto(out, m_fragment, Encode::Fragment);
    }
    m_url = std::move(out);
    m_built = true;
    return m_url;
}

// Diagnostic form with the decoded components; empty ones are left out. It may build the text
// first and can therefore throw build_error.
std::ostream& Url::output(std::ostream& out) const {
    lazyParse();
    if (!m_built)
        build_url();
    out << "Url:{url(" << m_url << ")";
    if (!m_scheme.empty())
        out << " scheme(" << m_scheme << ")";
    if (!m_userInfo.empty())
        out << " user_info(" << m_userInfo << ")";
    // -1 means that no host is set. The cast prints the version as a number and not as a
    // character.
    if (m_ipVersion != -1)
        out << " host(" << m_host << ") IPv(" << static_cast<int>(m_ipVersion) << ")";
    if (!m_port.empty())
        out << " port(" << m_port << ")";
    if (!m_path.empty())
        out << " path(" << m_path << ")";
    if (!m_query.empty()) {
        out << " query(";
        for (std::size_t i = 0; i < m_query.size(); ++i) {
            if (i > 0)
                out << ' ';
            out << "<key(" << m_query[i].key << ") val(" << m_query[i].val << ")>";
        }
        out << ")";
    }
    if (!m_fragment.empty())
        out << "fragment(" << m_fragment << ") ";
    out << "}";
    return out;
}
