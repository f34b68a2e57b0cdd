/*
 * Converts a level list to and from XML text and keeps it on disk. Load and LoadFromText both hand
 * their text to Reader, which parses it with pugixml, checks the root and the limits, and builds
 * each entry through ReadLevel, ReadFloat and ReadInt. Save goes the other way: it checks the
 * positions, builds the document with ToText, swaps the file in and then restores its mode.
 */
#include "level/LevelContainer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "platform/services/AtomicFile.h"
#include "platform/services/FileRead.h"
#include "platform/services/Log.h"

namespace zunk {
namespace {

constexpr const char* kRoot = "LevelContainer";
constexpr const char* kAxes[] = {"x", "y", "z"};

// The shortest text that reads back as the same float; to_chars ignores the locale.
std::string FloatText(float value) {
    // A float's shortest text has at most 15 characters: a sign, nine digits, a point and four for
    // the exponent. The buffer therefore always suffices and ec needs no check.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

std::string IntText(std::int32_t value) {
    // The longest value, -2147483648, takes 11 characters, so this conversion cannot run out of
    // room either.
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

// Gathers the document in memory. pugixml may deliver it in several pieces, so each write appends.
struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, std::size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

// Schema number types collapse white space, so "  1.5\n" is 1.5.
std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    // A non-space character is known to exist here, so the second search cannot return npos. For "
    // 1.5\n", first is 2 and the last match is 4, which gives a length of 3.
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits with at most one decimal point among them, at least one digit, then an optional exponent:
// the finite xs:float forms after the sign. (from_chars alone would also take "inf", "nan", hex.)
bool IsDecimalNumber(std::string_view s) {
    std::size_t i = 0, digits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    }
    // digits counts both sides of the point, so "5." and ".5" pass while "." and "e3" fail.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const std::size_t exponentStart = i;
        while (i < s.size() && IsDigit(s[i])) ++i;
        // An exponent mark needs a digit after it: "1e" and "1e+" both end here.
        if (i == exponentStart) return false;
    }
    // Leftover characters refuse the whole text: "1.2.3" stops at the second point with i at 3 of
    // 5.
    return i == s.size();
}

// Reads one document; where_ names its source and begins each error message. A problem leaves
// through Fail as an exception, so the caller gets a complete list or none at all.
class Reader {
public:
    explicit Reader(std::string where) : where_(std::move(where)) {}

    LevelContainer Read(std::string_view text) const {
        // Tested before parsing, so text passed to LoadFromText meets the same limit that Load
        // gives to the file reader.
        if (text.size() > LevelContainer::kMaxBytes)
            Fail("is " + std::to_string(text.size()) + " bytes, more than a level list may be (" +
                 std::to_string(LevelContainer::kMaxBytes) + ")");
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed =
            doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
        if (!parsed) Fail("is not a well-formed XML document: " + Where(text, parsed));
        const pugi::xml_node root = doc.document_element();
        // pugixml takes a second root element silently; XML does not.
        for (pugi::xml_node n = root.next_sibling(); n; n = n.next_sibling())
            if (n.type() == pugi::node_element) Fail("has more than one root element");
        if (std::string_view(root.name()) != kRoot)
            Fail("has the root element <" + engine::QuoteForLog(root.name(), 60) + ">, not <" + kRoot + ">");

        LevelContainer container;
        // A missing Levels element yields pugixml's null node, whose children are null too, so the
        // loop does not run and the list comes back empty without an error.
        const pugi::xml_node levels = root.child("Levels");
        for (pugi::xml_node node = levels.child("Level"); node; node = node.next_sibling("Level")) {
            // Tested before adding: the 10000th level is accepted and the 10001st fails.
            if (container.Levels.size() == LevelContainer::kMaxLevels)
                Fail("holds more than " + std::to_string(LevelContainer::kMaxLevels) + " levels");
            container.Levels.push_back(ReadLevel(node, container.Levels.size()));
        }
        return container;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const { throw LevelListError(where_ + " " + what); }

    static std::string Where(std::string_view text, const pugi::xml_parse_result& parsed) {
        const std::size_t offset =
            std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(parsed.offset, 0)), text.size());
        const std::string_view before = text.substr(0, offset);
        const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
        const std::size_t lineStart = before.rfind('\n');
        const std::size_t column = offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
        return std::string(parsed.description()) + " at line " + std::to_string(line) + ", column " +
               std::to_string(column);
    }

    // An absent element keeps the default of zero, but one that is present and empty is an error
    // in ReadFloat or ReadInt. Of repeated elements, child() takes the first. The index shown in
    // messages counts from 0.
    Level ReadLevel(pugi::xml_node node, std::size_t index) const {
        Level level;
        const std::string place = "level " + std::to_string(index) + ": ";
        if (const pugi::xml_node start = node.child("StartPosition"))
            for (int axis = 0; axis < 3; ++axis)
                if (const pugi::xml_node value = start.child(kAxes[axis]))
                    level.StartPosition[axis] = ReadFloat(value, place + "StartPosition." + kAxes[axis]);
        if (const pugi::xml_node value = node.child("DifficultyFactor"))
            level.DifficultyFactor = ReadInt(value, place + "DifficultyFactor");
        return level;
    }

    float ReadFloat(pugi::xml_node node, const std::string& field) const {
        std::string_view text = Trimmed(node.text().get());
        // INF, -INF and NaN are floats to XML Schema, but no place a vehicle can start at.
        if (text == "INF" || text == "+INF" || text == "-INF" || text == "NaN")
            Fail(field + " is " + std::string(text) + "; a start position must be a finite number");
        // IsDecimalNumber knows no signs, so one is skipped for the check. "+1.5" then loses its
        // plus and "-1.5" keeps its minus, while "+-1" is refused because "-1" is not plain
        // digits.
        if (!text.empty() && (text[0] == '+' || text[0] == '-') && IsDecimalNumber(text.substr(1))) {
            // from_chars takes a minus sign only.
            if (text[0] == '+') text.remove_prefix(1);
        } else if (!IsDecimalNumber(text)) {
            Fail(field + " is " + Shown(node) + ", not a number");
        }
        float value = 0.0f;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Well-formed text can still be out of range: "1e99" passes the checks above and fails
        // here.
        if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
            Fail(field + " is " + Shown(node) + ", beyond what a float holds");
        return value;
    }

    std::int32_t ReadInt(pugi::xml_node node, const std::string& field) const {
        std::string_view text = Trimmed(node.text().get());
        // from_chars takes no plus sign, so it is dropped unless a minus follows. "+5" reads as 5,
        // but "+-5" keeps its plus and is refused instead of being read as -5.
        if (!text.empty() && text[0] == '+' && text.size() > 1 && text[1] != '-') text.remove_prefix(1);
        std::int32_t value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars stops at the first character that does not fit, so "12.5" leaves ".5" unread
        // and is refused. An overflowing "3000000000" is consumed whole, passes this test and gets
        // the range message below.
        if (text.empty() || ec == std::errc::invalid_argument || end != text.data() + text.size())
            Fail(field + " is " + Shown(node) + ", not a whole number");
        if (ec != std::errc()) Fail(field + " is " + Shown(node) + ", outside -2147483648 to 2147483647");
        return value;
    }

    // An element's text as an error shows it: quoted, cut when long; "empty" for none.
    static std::string Shown(pugi::xml_node node) {
        const std::string_view text = node.text().get();
        return text.empty() ? std::string("empty") : "\"" + engine::QuoteForLog(text, 40) + "\"";
    }

    std::string where_;
};

}  // namespace

std::string LevelContainer::ToText() const {
    pugi::xml_document doc;
    // With a declaration node already in the document, pugixml's save does not add one of its own.
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node levels = doc.append_child(kRoot).append_child("Levels");
    for (const Level& level : Levels) {
        pugi::xml_node node = levels.append_child("Level");
        pugi::xml_node start = node.append_child("StartPosition");
        for (int axis = 0; axis < 3; ++axis)
            start.append_child(kAxes[axis]).text().set(FloatText(level.StartPosition[axis]).c_str());
        node.append_child("DifficultyFactor").text().set(IntText(level.DifficultyFactor).c_str());
    }
    StringWriter writer;
    doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return writer.text;
}

void LevelContainer::Save(const std::filesystem::path& path) const {
    const std::string where = "the level list " + path.string();
    for (std::size_t i = 0; i < Levels.size(); ++i)
        for (int axis = 0; axis < 3; ++axis)
            if (!std::isfinite(Levels[i].StartPosition[axis]))
                throw LevelListError("cannot save " + where + ": level " + std::to_string(i) +
                                     ": StartPosition." + kAxes[axis] + " is " +
                                     FloatText(Levels[i].StartPosition[axis]) +
                                     ", not a finite number; the file is left as it was");
    // The new file is made private; the list keeps the mode of the one it replaces, else a
    // plain file's, so other tools may still read it.
    namespace fs = std::filesystem;
    std::error_code ec;
    // For a path that does not exist yet, status reports a type that is not a regular file, so the
    // default mode 0644 is chosen and ec needs no test.
    const fs::file_status old = fs::status(path, ec);
    const fs::perms mode = fs::is_regular_file(old) ? old.permissions()
                                                    : fs::perms::owner_read | fs::perms::owner_write |
                                                          fs::perms::group_read | fs::perms::others_read;
    // A save killed before its rename left its temporary file; each later save clears those.
    engine::RemoveAtomicWriteLeftovers(path);
    if (auto problem = engine::WriteFileAtomically(path, ToText()))
        throw LevelListError("cannot save " + where + ": " + *problem + "; the file is left as it was");
    // The new list is already in place by now, so a failure to set the mode goes into ec and does
    // not make Save throw.
    fs::permissions(path, mode, ec);
}

LevelContainer LevelContainer::Load(const std::filesystem::path& path) {
    engine::FileText file = engine::ReadRegularFile(path, kMaxBytes);
    if (!file.ok()) throw LevelListError("cannot read the level list: " + file.error);
    return Reader("the level list " + path.string()).Read(file.text);
}

LevelContainer LevelContainer::LoadFromText(std::string_view text) {
    return Reader("the level list text").Read(text);
}

}  // namespace zunk
