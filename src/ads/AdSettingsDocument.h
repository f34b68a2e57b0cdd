#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "ads/AdvertisementEvent.h"
#include "ads/AdvertisementTypes.h"
#include "frame/ApplicationBrand.h"

// The ad settings document and the brand file, from text to checked values. Nothing here touches
// a setting, a file or the log: the loader applies what a parse returns.
namespace zunk::adsettings {

// The network ids a document can set, in the order of their log line.
struct IdSlot {
    const char* network;
    const char* key;
    void (*apply)(std::string);
};
inline constexpr std::size_t kIdSlotCount = 8;
extern const std::array<IdSlot, kIdSlotCount> kIdSlots;

// Everything one settings document says, parsed and checked before any of it is applied.
struct ParsedSettings {
    std::string brandName;
    std::string adShowDelayText;
    std::optional<float> adShowDelay;
    std::optional<float> delayPerIconAd;
    std::optional<std::vector<IconAd>> icons;
    std::vector<AdvertisementEvent> events;
    std::vector<AdvertisementType> failureStack;
    std::array<std::optional<std::string>, kIdSlotCount> ids;
    struct Update {
        int skipCount;
        std::string text;
        float version;
    };
    struct Information {
        std::string heading;
        std::string text;
        float version;
    };
    struct Privacy {
        std::string text;
        std::string url;
    };
    std::optional<Update> update;
    std::optional<Information> information;
    std::optional<Privacy> privacy;
    // An ad event, an id block or a delay: what makes a text a settings document at all.
    bool holdsSettings = false;
    // Every rule of the format was kept (the text may still hold no settings).
    bool rulesKept = false;
    // The loader's log lines, written when the document is applied (a check writes none).
    std::vector<std::string> notes;
};

// Whether a document read from a text must hold settings (see ParseSettings).
enum class Require { Anything, Settings };

// Steps 1 to 9 of a load, into `out`, with nothing applied. The broken rule when there is one.
// With Require::Settings a document without an ad event, an id block and a delay is refused too:
// an error page a proxy answers with, or any stray XML, must never pass for settings.
std::optional<std::string> ParseSettings(const pugi::xml_document& doc, ParsedSettings& out,
                                         Require require = Require::Anything);

// Text to document. A text that is not UTF-8 is not well-formed, whatever the parser makes of it.
std::optional<std::string> ParseDocumentText(std::string_view text, pugi::xml_document& doc);

// What a brand file says about one brand.
struct BrandRead {
    bool hasBrands = false;                 // the file has a <Brands> element
    std::optional<ApplicationBrand> brand;  // the last <Brand> of the name asked for
    std::optional<std::string> problem;     // the broken rule; nothing is selected then
};
// With no name every brand is read (and checked) and none is selected.
BrandRead ReadBrands(const pugi::xml_document& doc, const std::string* name);

// The problems a load of this text would stop at (at most one), empty when it would load.
std::vector<std::string> CheckSettingsText(std::string_view text);
std::vector<std::string> CheckBrandText(std::string_view text);

// The text of the child <Value> of the first <AdvertisementIDName Name="key"> among `nodes`.
std::optional<std::string> IdValueAmong(const std::vector<pugi::xml_node>& nodes, const char* key);
int CountAdvertisementTypeElements(const std::vector<pugi::xml_node>& nodes);

}  // namespace zunk::adsettings
