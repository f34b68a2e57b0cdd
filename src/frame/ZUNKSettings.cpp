/*
 * Keeps one settings record, created on first use, and routes the static getters and setters
 * through it. The first access parses the JSON resource; where that gives no usable record, a
 * default-built one takes its place, so callers get a valid object either way. The text ids come
 * from one macro list that is expanded three times: to read the JSON, to define the accessors and
 * to reflect them. An id added to that list therefore also needs its member and accessor
 * declarations in the header.
 */
#include "frame/ZUNKSettings.h"

#include <utility>

#include "frame/JsonRecordReader.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/services/Resources.h"

// The text ids of the record, in field order (AD_SHOW_DELAY, a number, sits between
// FLURRY_API_ANDROID and UNITY_ADS_ANDROID and is handled on its own).
#define ZUNK_SETTINGS_TEXT_IDS(X)            \
    X(ANDROID_PACKAGE)                       \
    X(NAME)                                  \
    X(BUNDLE_VERSION)                        \
    X(FLURRY_API_ANDROID)                    \
    X(UNITY_ADS_ANDROID)                     \
    X(UNITY_PROJECT_ID_ANDROID)              \
    X(AD_UNIT_ID_ANDROID)                    \
    X(AD_UNIT_ID_INTERSTETIAL_ANDROID)       \
    X(VUNGLE_APP_ID_ANDROID)                 \
    X(VUNGLE_PLACEMENT_REFERENCE_ID_ANDROID) \
    X(VUNGLE_APP_ID_IOS)                     \
    X(VUNGLE_PLACEMENT_REFERENCE_ID_IOS)     \
    X(ADCOLONY_APP_ID_ANDROID)               \
    X(ADCOLONY_APP_ID_IOS)                   \
    X(ADCOLONY_APP_ZONE_ID_ANDROID)          \
    X(ADCOLONY_APP_ZONE_ID_IOS)              \
    X(IOS_APP_ID)                            \
    X(FLURRY_API_IOS)                        \
    X(UNITY_ADS_IOS)                         \
    X(AD_UNIT_ID_IOS)                        \
    X(AD_UNIT_ID_INTERSTETIAL_IOS)           \
    X(UNITY_PROJECT_ID_IOS)                  \
    X(GOOGLE_ANALYTICS_TRACKER_ID_IOS)       \
    X(GOOGLE_ANALYTICS_TRACKER_ID_ANDROID)

namespace zunk {

// Null means not loaded; Instance fills it and ResetClassState empties it.
std::unique_ptr<ZUNKSettings> ZUNKSettings::instance;

namespace {

ApplicationBrand ReadBrand(const nlohmann::json& object, const std::string& where) {
    ApplicationBrand brand;
    JsonRecordReader reader(object, where);
    reader.Read("BrandName", brand.BrandName);
    reader.Read("MoreAppURL_Android", brand.MoreAppURL_Android);
    reader.Read("MoreAppsURL_iOS", brand.MoreAppsURL_iOS);
    reader.Read("FB_URL", brand.FB_URL);
    reader.Read("Twitter_URL", brand.Twitter_URL);
    reader.Read("GPlus_URL", brand.GPlus_URL);
    reader.Read("AppLovinAppID", brand.AppLovinAppID);
    // The reader learns the expected names only from the Read calls, so this has to follow the
    // last of them.
    reader.ReportUnknownMembers();
    return brand;
}

}  // namespace

std::optional<ZUNKSettings> ZUNKSettings::FromJson(std::string_view text, std::string_view source) {
    auto parsed = JsonRecordReader::ParseRecord(text, kKind, source);
    if (!parsed) return std::nullopt;
    ZUNKSettings record;
    JsonRecordReader reader(*parsed, std::string(source));
    if (const auto* brand = reader.Member("Brand")) {
        if (brand->is_object()) {
            // The nested reader gets its own path for log lines: source "ZUNK Ids" becomes "ZUNK
            // Ids.Brand".
            record.Brand = ReadBrand(*brand, std::string(source) + ".Brand");
        } else {
            reader.Warn("Brand", "is not an object; kept the empty brand");
        }
    }
    reader.Read("AD_SHOW_DELAY", record.AD_SHOW_DELAY);
// The id serves as both JSON key and member name: NAME becomes reader.Read("NAME", record.NAME).
// Renaming a member therefore changes the key expected in the resource.
#define ZUNK_READ_ID(field) reader.Read(#field, record.field);
    ZUNK_SETTINGS_TEXT_IDS(ZUNK_READ_ID)
#undef ZUNK_READ_ID
    reader.ReportUnknownMembers();
    return record;
}

ZUNKSettings& ZUNKSettings::Instance() {
    if (!instance) {
        if (const engine::Resource* resource = JsonRecordReader::JsonResource(kResourceName))
            if (auto record = FromJson(resource->text, kResourceName))
                instance = std::make_unique<ZUNKSettings>(std::move(*record));
        // Reached when there is no resource or FromJson turned its text down. The defaults are
        // stored like a loaded record, so IsLoaded becomes true and the resource is not tried
        // again until ResetClassState.
        if (!instance) instance = std::make_unique<ZUNKSettings>();
    }
    return *instance;
}

// Only looks at the pointer; unlike the getters it does not trigger the load.
bool ZUNKSettings::IsLoaded() {
    return instance != nullptr;
}

ApplicationBrand& ZUNKSettings::getBrand() {
    return Instance().Brand;
}

void ZUNKSettings::SetApplicationBrand(ApplicationBrand B) {
    // A whole-record copy, so a field added to the brand later is never left behind.
    Instance().Brand = std::move(B);
}

float ZUNKSettings::getAD_SHOW_DELAY() {
    return Instance().AD_SHOW_DELAY;
}
void ZUNKSettings::SetAD_SHOW_DELAY(float id) {
    Instance().AD_SHOW_DELAY = id;
}

// Getters return a copy, so a caller's string does not follow later changes. Setters also go
// through Instance: setting one id on an unloaded record first loads the resource, then replaces
// that one field.
#define ZUNK_DEFINE_ID(field)                       \
    std::string ZUNKSettings::get##field() {        \
        return Instance().field;                    \
    }                                               \
    void ZUNKSettings::Set##field(std::string id) { \
        Instance().field = std::move(id);           \
    }
ZUNK_SETTINGS_TEXT_IDS(ZUNK_DEFINE_ID)
#undef ZUNK_DEFINE_ID

void ZUNKSettings::DirtyEditor() {}

void ZUNKSettings::ResetClassState() {
    instance.reset();
}

// The brand accessors are not registered here; only the single-value ones can be reached by name.
ENGINE_REFLECT(ZUNKSettings) {
    ENGINE_METHOD(IsLoaded);
    ENGINE_METHOD(getAD_SHOW_DELAY);
    ENGINE_METHOD(SetAD_SHOW_DELAY);
#define ZUNK_REFLECT_ID(field) \
    ENGINE_METHOD(get##field); \
    ENGINE_METHOD(Set##field);
    ZUNK_SETTINGS_TEXT_IDS(ZUNK_REFLECT_ID)
#undef ZUNK_REFLECT_ID
    ENGINE_METHOD(DirtyEditor);
    ENGINE_RESET(&ZUNKSettings::ResetClassState);
}

}  // namespace zunk
