/*
 * Loads the list of interface colour themes from JSON and hands it out as one shared record.
 * Instance() builds the record on first use: it finds the resource, passes its text to FromJson
 * and, if either step gives nothing, makes a record holding the default theme. FromJson sends each
 * object in the list through ReadTheme, which reads its four colours with ReadColor. Faults are
 * met at the smallest level, so one bad colour costs neither its theme nor the list.
 */
#include "menus/UIThemes.h"

#include "frame/JsonRecordReader.h"
#include "platform/core/GameObject.h"
#include "platform/services/Resources.h"

namespace zunk {

std::unique_ptr<UIThemes> UIThemes::instance;

namespace {

using Json = nlohmann::json;

// A colour member: [r, g, b, a] with every channel a number from 0 to 1.
void ReadColor(JsonRecordReader& reader, const char* name, engine::Color& out) {
    const Json* value = reader.Member(name);
    if (!value) return;
    bool ok = value->is_array() && value->size() == 4;
    float channels[4] = {};
    // The size test comes first, so a short array is never indexed, and the loop ends at the first
    // bad channel. With [1, 0.5, 2, 1] it stops at i = 2, and out is still whole because channels
    // are gathered apart from it.
    for (std::size_t i = 0; ok && i < 4; ++i) {
        const Json& channel = (*value)[i];
        ok = channel.is_number() && channel.get<double>() >= 0.0 && channel.get<double>() <= 1.0;
        if (ok) channels[i] = channel.get<float>();
    }
    if (!ok) {
        reader.Warn(name,
                    "is not [red, green, blue, alpha] with each from 0 to 1; kept " + engine::ToString(out));
        return;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
}

UIThemes::Theme ReadTheme(const Json& object, const std::string& where) {
    // Starting from the default theme lets a member that is absent or refused keep its default
    // value.
    UIThemes::Theme theme = UIThemes::DefaultTheme();
    JsonRecordReader reader(object, where);
    reader.Read("Name", theme.Name);
    ReadColor(reader, "MainColor", theme.Colors.MainColor);
    ReadColor(reader, "SecondaryColor", theme.Colors.SecondaryColor);
    ReadColor(reader, "TextColor", theme.Colors.TextColor);
    ReadColor(reader, "SecondaryTextColor", theme.Colors.SecondaryTextColor);
    reader.ReportUnknownMembers();
    return theme;
}

}  // namespace

UIThemes::Theme UIThemes::DefaultTheme() {
    return {"Classic",
            {{0.2f, 0.45f, 0.8f, 1.0f},
             {0.1f, 0.16f, 0.3f, 1.0f},
             engine::Color::white(),
             engine::Color::white()}};
}

std::optional<UIThemes> UIThemes::FromJson(std::string_view text, std::string_view source) {
    auto parsed = JsonRecordReader::ParseRecord(text, kKind, source);
    if (!parsed) return std::nullopt;
    UIThemes record;
    JsonRecordReader reader(*parsed, std::string(source));
    if (const Json* list = reader.Member("Themes")) {
        if (!list->is_array()) {
            reader.Warn("Themes", "is not an array; the default theme alone");
        } else {
            for (std::size_t i = 0; i < list->size(); ++i) {
                const std::string where = reader.where() + ".Themes[" + std::to_string(i) + "]";
                if (!(*list)[i].is_object()) {
                    JsonRecordReader::Warn(where, "", "not an object; kept as the default theme");
                    record.Themes.push_back(DefaultTheme());
                    continue;
                }
                record.Themes.push_back(ReadTheme((*list)[i], where));
            }
        }
    }
    reader.ReportUnknownMembers();
    // Covers a missing list, one that is not an array and an empty one, so a returned record has
    // at least one theme.
    if (record.Themes.empty()) record.Themes.push_back(DefaultTheme());
    return record;
}

UIThemes& UIThemes::Instance() {
    if (!instance) {
        if (const engine::Resource* resource = JsonRecordReader::JsonResource(kResourceName))
            if (auto record = FromJson(resource->text, kResourceName))
                instance = std::make_unique<UIThemes>(std::move(*record));
        if (!instance) {
            instance = std::make_unique<UIThemes>();
            instance->Themes.push_back(DefaultTheme());
        }
    }
    return *instance;
}

int UIThemes::getThemeCount() {
    return static_cast<int>(Instance().Themes.size());
}

void UIThemes::ResetClassState() {
    // Destroys the record, so references taken from Instance() before this end here; the next
    // Instance() call loads again.
    instance.reset();
}

ENGINE_REFLECT(UIThemes) {
    ENGINE_METHOD(getThemeCount);
    ENGINE_RESET(&UIThemes::ResetClassState);
}

}  // namespace zunk
