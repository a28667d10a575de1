#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

/// A URL value in the generic syntax: scheme, user info, host with its IP version, port, path, query pairs and
/// fragment. The text is parsed on the first read of any component; reads of outside text must be ready for
/// `Url::parse_error`. One `Url` is used by one thread at a time.
class Url {
public:
    struct KeyVal {
        std::string key;
        std::string val;
        bool operator==(const KeyVal& other) const = default;
    };

    /// Thrown for malformed text and refused setter arguments; what() is the failed rule's message.
    class parse_error : public std::invalid_argument {
    public:
        using std::invalid_argument::invalid_argument;
    };
    /// Thrown when the components cannot be written back into a URL text.
    class build_error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    static constexpr std::size_t kMaxLength = 8000;

    Url() : Url(std::string()) {}
    /// Stores the text only; nothing is validated until a component is read.
    explicit Url(const std::string& text);
    Url(const Url& other) { assign(other); }
    Url(Url&& other) noexcept { assign(std::move(other)); }
    Url& operator=(const Url& other) { return assign(other); }
    Url& operator=(Url&& other) noexcept { return assign(std::move(other)); }
    ~Url();

    /// Parses the URL text into the components unless they are current already; throws parse_error and then
    /// keeps the previous state.
    void parse_url() const;

    [[nodiscard]] const std::string& scheme() const { return (lazyParse(), m_scheme); }
    [[nodiscard]] const std::string& user_info() const { return (lazyParse(), m_userInfo); }
    [[nodiscard]] const std::string& host() const { return (lazyParse(), m_host); }
    /// -1 no host, 0 registered name, 4 IPv4, 6 IPv6, otherwise the IPvFuture version digit.
    [[nodiscard]] int ip_version() const { return (lazyParse(), m_ipVersion); }
    [[nodiscard]] const std::string& port() const { return (lazyParse(), m_port); }
    [[nodiscard]] const std::string& path() const { return (lazyParse(), m_path); }
    [[nodiscard]] const std::vector<KeyVal>& query() const { return (lazyParse(), m_query); }
    [[nodiscard]] const std::string& fragment() const { return (lazyParse(), m_fragment); }
    /// The URL text, rebuilt from the components when a setter changed them (so it can throw build_error).
    [[nodiscard]] const std::string& str() const;

    Url& scheme(const std::string& scheme);
    Url& user_info(const std::string& userInfo);
    /// A non-zero hint other than 4 or 6 stores the text as an IPvFuture address of that version.
    Url& host(const std::string& host, unsigned char ipVersionHint = 0);
    Url& port(const std::string& port);
    Url& path(const std::string& path);
    Url& fragment(const std::string& fragment);

    /// Empties the text and every component.
    Url& clear();
    Url& assign(const Url& other);
    /// Moves the texts and the query list out of other.
    Url& assign(Url&& other) noexcept;

    /// Writes the URL text from the components with percent-encoding and returns it; throws build_error and then
    /// leaves the text and the flags as they were.
    const std::string& build_url() const;

    /// One-line printout of the text and the decoded components.
    std::ostream& output(std::ostream& out) const;

    /// Dot-segment removal shared by the parser and the path setter.
    static std::string removeDotSegments(std::string path);

private:
    void lazyParse() const {
        if (!m_parsed)
            parse_url();
    }
    /// Every component empty, as parsed from an empty text (the text itself is left alone).
    void clearComponents() const;

    mutable std::string m_scheme;
    mutable std::string m_userInfo;
    mutable std::string m_host;
    mutable std::string m_port;
    mutable std::string m_path;
    mutable std::vector<KeyVal> m_query;
    mutable std::string m_fragment;
    mutable std::string m_url;
    mutable bool m_parsed = false;
    mutable bool m_built = false;
    mutable signed char m_ipVersion = -1;
};
