#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Small ASCII text helpers shared by the services (names, links, numbers in text).
namespace engine::ascii {

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

inline std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

inline char ToLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string ToLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = ToLower(c);
    return out;
}

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ToLower(a[i]) != ToLower(b[i])) return false;
    return true;
}

// For echoing untrusted text in a log line: control and non-ASCII bytes become '?', and
// long text is cut.
inline std::string Printable(std::string_view s, std::size_t maxLength = 200) {
    std::string out;
    for (std::size_t i = 0; i < s.size() && i < maxLength; ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        out += c < 0x20 || c >= 0x7f ? '?' : static_cast<char>(c);
    }
    if (s.size() > maxLength) out += "...";
    return out;
}

}  // namespace engine::ascii
