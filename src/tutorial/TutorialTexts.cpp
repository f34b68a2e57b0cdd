/*
 * Supplies the tutorial's texts, read from a JSON resource over built-in defaults. Instance loads
 * them on first use through FromJson, which starts from Defaults and replaces what the record
 * gives in usable form. The reading helpers warn about a bad entry and go on, so one mistake does
 * not cost the whole record; a missing resource or a record that fails to parse leaves the
 * defaults as they are. Steps, Controls and kLessonNames run in parallel: one index means the same
 * lesson in each.
 */
#include "tutorial/TutorialTexts.h"

#include <cmath>

#include "frame/JsonRecordReader.h"
#include "platform/core/GameObject.h"
#include "platform/services/Utf8.h"

namespace zunk {

std::unique_ptr<TutorialTexts> TutorialTexts::instance;

namespace {

using Json = nlohmann::json;

// Why `text` cannot be shown on a one-line label; empty when it can.
std::string TextProblem(const std::string& text, std::size_t maxBytes) {
    if (text.empty()) return "is empty";
    // Counts bytes, not letters: an accented letter such as é can take two in UTF-8 and then uses
    // up two of the limit.
    if (text.size() > maxBytes)
        return "is " + std::to_string(text.size()) + " bytes long; at most " + std::to_string(maxBytes) +
               " fit";
    if (!engine::IsValidUtf8(text)) return "is not valid UTF-8";
    // Read as unsigned, since the bytes of longer UTF-8 characters start at 0x80 and would be
    // negative in a signed char, and so be taken for control characters. Tabs and line breaks are
    // refused too.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return "holds a control character";
    return {};
}

// A text member of a step; a bad one keeps `out`.
void ReadText(JsonRecordReader& reader, const char* name, std::string& out, std::size_t maxBytes,
              bool mayBeEmpty = false) {
    // Starts as the present text, so a member that leaves it unchanged ends at the comparison
    // below without a warning.
    std::string value = out;
    reader.Read(name, value);
    if (value == out) return;
    // Has to come before TextProblem, which refuses an empty text; this is how a record can remove
    // a lesson's Done text.
    if (value.empty() && mayBeEmpty) {
        out.clear();
        return;
    }
    if (std::string problem = TextProblem(value, maxBytes); !problem.empty()) {
        reader.Warn(name, problem + "; kept \"" + engine::QuoteForLog(out) + "\"");
        return;
    }
    out = std::move(value);
}

void ReadStep(const Json& object, const std::string& where, TutorialTexts::Step& step, std::string& control) {
    JsonRecordReader reader(object, where);
    ReadText(reader, "Hint", step.Hint, TutorialTexts::kMaxHintBytes);
    ReadText(reader, "Done", step.Done, TutorialTexts::kMaxHintBytes, /*mayBeEmpty=*/true);
    // A lesson whose default control label is empty has none to replace, so the record's is not
    // read.
    if (!control.empty()) ReadText(reader, "Control", control, TutorialTexts::kMaxControlBytes);
    float delay = step.Delay;
    reader.Read("Delay", delay);
    if (delay != step.Delay) {
        // Both ends are allowed, and NaN fails the comparisons and is refused too. With 0.5
        // present, -1 brings a warning and 0.5 stays.
        if (delay >= 0.0f && delay <= TutorialTexts::kMaxDelay)
            step.Delay = delay;
        else
            reader.Warn("Delay", "must be a number of seconds from 0 to " +
                                     std::to_string(static_cast<int>(TutorialTexts::kMaxDelay)) + "; kept " +
                                     engine::FieldCodec<float>::ToText(step.Delay));
    }
    reader.ReportUnknownMembers();
}

// A list of texts; the bad entries are left out, and with none left the list stays as it was.
void ReadTexts(JsonRecordReader& reader, const char* name, std::vector<std::string>& out) {
    const Json* list = reader.Member(name);
    if (!list) return;
    if (!list->is_array()) {
        reader.Warn(name, "is not an array of texts; the game's own are used");
        return;
    }
    // Collected apart, so the list is replaced as a whole and not merged: "a", 5, "b" gives two
    // texts and a warning for entry 1.
    std::vector<std::string> read;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string entry = std::string(name) + "[" + std::to_string(i) + "]";
        const Json& item = (*list)[i];
        if (!item.is_string()) {
            reader.Warn(entry, "is not a text; left out");
            continue;
        }
        if (std::string problem = TextProblem(item.get<std::string>(), TutorialTexts::kMaxLineBytes);
            !problem.empty()) {
            reader.Warn(entry, problem + "; left out");
            continue;
        }
        read.push_back(item.get<std::string>());
    }
    // An empty array ends here as well, so a record cannot clear the list.
    if (read.empty()) {
        reader.Warn(name, "has no usable text; the game's own are used");
        return;
    }
    out = std::move(read);
}

}  // namespace

TutorialTexts TutorialTexts::Defaults() {
    TutorialTexts texts;
    // The order must match kLessonNames, by which FromJson finds the lesson for each index.
    texts.Steps = {{
        {"Welcome! Let's learn the controls.", "", 0.5f},
        {"Hold Up or W to accelerate.", "Well done!", 0.5f},
        {"Steer with Left/Right or A/D.", "Nice steering!", 1.0f},
        {"Press Down or S to brake.", "Good braking!", 1.0f},
        {"Stuck? Press Reset to go back to the start.", "", 1.0f},
    }};
    // The reset lesson teaches the driving screen's own Reset button.
    texts.Controls = {"", "Accelerate: Up", "Steer: Left/Right", "Brake: Down", ""};
    texts.Tips = {"Tip: brake before the bend, not in it.", "Tip: reset your car if it gets stuck."};
    texts.LoadingLines = {"Warming up the engine..."};
    return texts;
}

std::optional<TutorialTexts> TutorialTexts::FromJson(std::string_view text, std::string_view source) {
    auto parsed = JsonRecordReader::ParseRecord(text, kKind, source);
    if (!parsed) return std::nullopt;
    TutorialTexts record = Defaults();
    JsonRecordReader reader(*parsed, std::string(source));
    if (const Json* steps = reader.Member("Steps")) {
        if (!steps->is_object()) {
            reader.Warn("Steps", "is not an object of lessons; the game's own are used");
        } else {
            JsonRecordReader lessons(*steps, reader.where() + ".Steps");
            // Goes by the known names and not by the record's members, so their order in the JSON
            // does not matter and an absent lesson is noticed.
            for (int i = 0; i < kLessonCount; ++i) {
                const char* name = kLessonNames[static_cast<std::size_t>(i)];
                const Json* step = lessons.Member(name);
                const std::string where = lessons.where() + "." + name;
                if (!step) {
                    lessons.Warn(name, "is missing; the game's own lesson is used");
                } else if (!step->is_object()) {
                    lessons.Warn(name, "is not an object; the game's own lesson is used");
                } else {
                    ReadStep(*step, where, record.Steps[static_cast<std::size_t>(i)],
                             record.Controls[static_cast<std::size_t>(i)]);
                }
            }
            lessons.ReportUnknownMembers();
        }
    }
    ReadTexts(reader, "Tips", record.Tips);
    ReadTexts(reader, "LoadingLines", record.LoadingLines);
    reader.ReportUnknownMembers();
    return record;
}

const TutorialTexts& TutorialTexts::Instance() {
    if (!instance) {
        if (const engine::Resource* resource = JsonRecordReader::JsonResource(kResourceName))
            if (auto record = FromJson(resource->text, kResourceName))
                instance = std::make_unique<TutorialTexts>(std::move(*record));
        // Storing the defaults also keeps a failed load from being tried again on each call.
        if (!instance) instance = std::make_unique<TutorialTexts>(Defaults());
    }
    return *instance;
}

// The next Instance call loads the texts afresh; a reference it returned earlier must not be used
// after this.
void TutorialTexts::ResetClassState() {
    instance.reset();
}

ENGINE_REFLECT(TutorialTexts) {
    ENGINE_RESET(&TutorialTexts::ResetClassState);
}

}  // namespace zunk
