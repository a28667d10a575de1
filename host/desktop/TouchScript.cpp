/*
 * Turns the text of a touch script into a list of timed events, one per line, each a time, a kind
 * and that kind's arguments. parse() strips comments and blanks, hands each remaining line to
 * parseLine() and checks that times do not go back. The first bad line ends the parse with its
 * number and a message, and no partial script is returned.
 */
#include "host/desktop/TouchScript.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace host {
namespace {

// The whole token must be a finite number: "1.5" passes, while "1.5s", "inf" and an empty token do
// not. A token absent from the line arrives here empty and so fails as well.
std::optional<double> parseNumber(const std::string& token) {
    double value = 0.0;
    const char* end = token.data() + token.size();
    auto [next, error] = std::from_chars(token.data(), end, value);
    if (error != std::errc() || next != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// %g drops trailing zeros, so 1.5 reads "1.5" in a message and not "1.500000".
std::string formatSeconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

// Stripping "\r" lets text with Windows line ends parse the same way.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Returns an empty message when the line parsed into `event`.
std::string parseLine(const std::string& line, TouchScript::Event& event) {
    std::istringstream in(line);
    std::string timeToken;
    std::string verb;
    in >> timeToken >> verb;
    auto time = parseNumber(timeToken);
    if (!time)
        return "\"" + timeToken + "\" is not a time in seconds";
    if (*time < 0.0)
        return "a time cannot be negative";
    event.time = *time;

    if (verb == "down" || verb == "move" || verb == "up") {
        event.kind = verb == "down"   ? TouchScript::Kind::Down
                     : verb == "move" ? TouchScript::Kind::Move
                                      : TouchScript::Kind::Up;
        std::string xToken;
        std::string yToken;
        // Catches a surplus token: "1 down 10 20 30" leaves "30" here and is refused.
        std::string extra;
        in >> xToken >> yToken >> extra;
        auto x = parseNumber(xToken);
        auto y = parseNumber(yToken);
        if (!x || !y)
            return verb + " needs two coordinates <x> <y>";
        if (!extra.empty())
            return "unexpected \"" + extra + "\" after the coordinates";
        event.point = engine::Vec2(static_cast<float>(*x), static_cast<float>(*y));
        return {};
    }
    if (verb == "key") {
        event.kind = TouchScript::Kind::Key;
        std::string name;
        std::string extra;
        in >> name >> extra;
        if (name == "back")
            event.key = engine::KeyCode::Back;
        else if (name == "backspace")
            event.key = engine::KeyCode::Backspace;
        else
            return "key needs back or backspace";
        if (!extra.empty())
            return "unexpected \"" + extra + "\" after the key";
        return {};
    }
    if (verb == "shot") {
        event.kind = TouchScript::Kind::Shot;
        std::string rest;
        // Reads on from just after the verb, so the text starts with the separating space, which
        // trimmed() removes.
        std::getline(in, rest);
        // The rest of the line, so a file name may hold spaces.
        event.file = trimmed(rest);
        if (event.file.empty())
            return "shot needs a file";
        return {};
    }
    if (verb.empty())
        return "an event needs a kind after its time";
    return "unknown event \"" + verb + "\" (down, move, up, key or shot)";
}

}  // namespace

std::optional<TouchScript> TouchScript::parse(const std::string& text, Error& error) {
    TouchScript script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number in an error matches the script as
        // written.
        ++number;
        // The comment is cut before the line is split, so a "#" cannot be part of a shot's file
        // name. With no "#", find() returns npos and the whole line is kept.
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        Event event;
        event.line = number;
        std::string message = parseLine(line, event);
        // Equal times are allowed and keep their written order; 0.5 after 1 is refused.
        // ScriptPlayer depends on this order, as it stops at the first event not yet due and takes
        // the last one's time as the end.
        if (message.empty() && !script.m_events.empty() && event.time < script.m_events.back().time)
            message = "time goes back (the event before is at " + formatSeconds(script.m_events.back().time) + " s)";
        if (!message.empty()) {
            error = Error{number, message};
            return std::nullopt;
        }
        script.m_events.push_back(std::move(event));
    }
    return script;
}

}  // namespace host
