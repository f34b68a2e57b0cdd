/*
 * Turns the XML text of the ad settings and of the brand file into checked values.
 * ParseDocumentText builds the document, then ParseSettings indexes its tags in one walk and lets
 * the section parsers fill a ParsedSettings, while ReadBrands picks out a brand. The helpers
 * report a broken rule by throwing RuleBroken, which the public functions catch and return as
 * text. Log lines are gathered as notes along the way. The check functions run the same path and
 * keep only the problem.
 */
#include "ads/AdSettingsDocument.h"

#include <climits>
#include <cstring>
#include <utility>

#include "ads/AdSettingsRules.h"
#include "ads/AdvertisementHandler.h"
#include "frame/ZUNKSettings.h"
#include "platform/services/Log.h"
#include "platform/services/Utf8.h"

namespace zunk::adsettings {

using engine::QuoteForLog;

// The position of a row is the index of its value in ParsedSettings::ids, so reordering rows here
// reorders that array too. A new row needs kIdSlotCount raised with it: a higher count without a
// row would leave null pointers, which ParseIds would then compare with.
const std::array<IdSlot, kIdSlotCount> kIdSlots = {{
    {"UnityAd", "UnityAds", &ZUNKSettings::SetUNITY_ADS_ANDROID},
    {"Admob", "AdmobAdUnitBannerID", &ZUNKSettings::SetAD_UNIT_ID_ANDROID},
    {"Admob", "AdmobAdUnitInterstetialID", &ZUNKSettings::SetAD_UNIT_ID_INTERSTETIAL_ANDROID},
    {"AdColony", "AdColonyAppID", &ZUNKSettings::SetADCOLONY_APP_ID_ANDROID},
    {"AdColony", "AdColonyAppZoneID", &ZUNKSettings::SetADCOLONY_APP_ZONE_ID_ANDROID},
    {"Vungle", "VungleAppIDs", &ZUNKSettings::SetVUNGLE_APP_ID_ANDROID},
    {"Vungle", "VunglePlacementReferenceID", &ZUNKSettings::SetVUNGLE_PLACEMENT_REFERENCE_ID_ANDROID},
    {"Flurry", "FlurryAPI", &ZUNKSettings::SetFLURRY_API_ANDROID},
}};

namespace {

// Comments and processing instructions are kept so the "only elements here" rule can see them.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;

// Every element of the tags the settings look up anywhere, gathered in one walk.
struct TagIndex {
    // The single nodes keep the first element of their tag in document order; the vectors keep all
    // of them, at whatever depth they occur.
    pugi::xml_node applicationBrandName;
    pugi::xml_node adShowDelay;
    pugi::xml_node advertisementIcons;
    std::vector<pugi::xml_node> advertisements;
    std::vector<pugi::xml_node> failureStacks;
    std::vector<pugi::xml_node> idBlocks;
    std::vector<pugi::xml_node> updateDialogues;
    std::vector<pugi::xml_node> informationDialogues;
    std::vector<pugi::xml_node> privacyDialogues;

    explicit TagIndex(const pugi::xml_document& doc) {
        // Depth-first walk without recursion, so deep nesting costs no call stack. For
        // <a><b/><c/></a> it visits a, b and c, then climbs from c through a to the document node,
        // finds no sibling on the way and ends with a null node.
        for (pugi::xml_node n = doc.first_child(); n;) {
            // Processing instructions are kept by the parse options and have names as well, so the
            // type is checked before the name.
            if (n.type() == pugi::node_element) Note(n);
            if (n.first_child()) {
                n = n.first_child();
                continue;
            }
            while (n && !n.next_sibling()) n = n.parent();
            if (!n) break;
            n = n.next_sibling();
        }
    }

private:
    // The first letter picks the few tags worth comparing, which spares most string comparisons
    // for other elements. A new tag must go under the case of its own first letter, or it is never
    // matched.
    void Note(pugi::xml_node n) {
        const char* name = n.name();
        switch (name[0]) {
            case 'A':
                if (Is(name, "Advertisement"))
                    advertisements.push_back(n);
                else if (Is(name, "AdvertisementIDs"))
                    idBlocks.push_back(n);
                else if (!applicationBrandName && Is(name, "ApplicationBrandName"))
                    applicationBrandName = n;
                else if (!adShowDelay && Is(name, "AdShowDelay"))
                    adShowDelay = n;
                else if (!advertisementIcons && Is(name, "AdvertisementIcons"))
                    advertisementIcons = n;
                break;
            case 'F':
                if (Is(name, "FailureStack")) failureStacks.push_back(n);
                break;
            case 'U':
                if (Is(name, "UpdateVersionDialogue")) updateDialogues.push_back(n);
                break;
            case 'I':
                if (Is(name, "InformationDialogue")) informationDialogues.push_back(n);
                break;
            case 'P':
                if (Is(name, "PrivacyDialogue")) privacyDialogues.push_back(n);
                break;
            default:
                break;
        }
    }
};

// The order used when the document lists no failure stack entries.
std::vector<AdvertisementType> DefaultFailureStack() {
    using T = AdvertisementType;
    return {T::Vungle, T::UnityAd, T::AppLovin, T::AdColony, T::Admob};
}

// The value of the child `Value` of the first <AdvertisementIDName Name="key"> among the
// children of `block`.
std::optional<std::string> IdValueIn(pugi::xml_node block, const char* key) {
    // A missing Name attribute reads as an empty string in pugixml, so strcmp never gets a null
    // pointer from it. Among entries with the same key the first one wins.
    for (pugi::xml_node n = block.child("AdvertisementIDName"); n; n = n.next_sibling("AdvertisementIDName"))
        if (std::strcmp(n.attribute("Name").value(), key) == 0) return InnerText(n.child("Value"));
    return std::nullopt;
}

// Reads the delay and the icon list. If <DelayPerAd> or <Icons> occurs more than once, the last
// one replaces the earlier; if one is absent, its optional in `out` stays unset.
void ParseIcons(pugi::xml_node icons, ParsedSettings& out) {
    out.notes.push_back("Using Ads From XML");
    RequireElementsOnly(icons);
    for (pugi::xml_node child = icons.first_child(); child; child = child.next_sibling()) {
        if (Is(child.name(), "DelayPerAd")) {
            float delay = ParseDecimal(RequiredAttribute(child, "Value"), "<DelayPerAd> Value");
            out.notes.push_back("Delay " + engine::FormatFloat(delay));
            out.delayPerIconAd = delay;
        } else if (Is(child.name(), "Icons")) {
            RequireElementsOnly(child);
            std::vector<IconAd> list;
            // Each child of <Icons> becomes one entry whatever its tag is, and its two URLs may
            // sit at any depth below it. An absent URL element leaves the field as constructed.
            for (pugi::xml_node item = child.first_child(); item; item = item.next_sibling()) {
                IconAd icon;
                if (pugi::xml_node n = FirstDescendant(item, "Icon"))
                    icon.IconURL = RequiredAttribute(n, "Value");
                if (pugi::xml_node n = FirstDescendant(item, "PlayStoreURL"))
                    icon.PlayStoreURL = RequiredAttribute(n, "Value");
                out.notes.push_back("Icon " + QuoteForLog(icon.IconURL));
                out.notes.push_back("URL " + QuoteForLog(icon.PlayStoreURL));
                list.push_back(std::move(icon));
            }
            out.icons = std::move(list);
        }
    }
}

// Builds one event: the name, the weighted networks in document order and the skip count. The raw
// names are kept beside the enum values so that messages can quote what the document says.
AdvertisementEvent ParseEvent(pugi::xml_node element, std::vector<std::string>& notes) {
    AdvertisementEvent event;
    event.RawName = RequiredAttribute(element, "Name");
    event.DefinedName = AdvertisementHandler::GetAdEventType(event.RawName);
    // One pass over the children: the large documents are mostly these.
    bool skipSeen = false;
    // Wider than int, so the sum can pass the limit and be tested afterwards. With 2147483647
    // followed by 1 it reaches 2147483648 and the event is refused.
    long long end = 0;
    std::string scratch;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        // RequireElementsOnly goes through the children itself, so it is called only once a bad
        // node has turned up. Indentation does not trigger it, because parse_default drops text
        // that is only whitespace; a comment does.
        if (child.type() != pugi::node_element) RequireElementsOnly(element);  // fails with the reason
        const char* name = child.name();
        if (Is(name, "AdvertisementType")) {
            AdvertisementInfo info;
            info.RawType = RequiredAttribute(child, "Name");
            info.Type = AdvertisementHandler::GetAdType(info.RawType);
            // The label is a lambda, so its string is built only if ParseInteger asks for it and
            // not for every entry of a large document.
            info.Percentage = ParseInteger(TextOf(RequiredChild(child, "Percentage"), scratch), [&] {
                return "<Percentage> of " + QuoteForLog(info.RawType) + " in event " +
                       QuoteForLog(event.RawName);
            });
            // A negative share would shift the draw ranges of every entry after it.
            if (info.Percentage < 0)
                Fail("<Percentage> of " + QuoteForLog(info.RawType) + " in event " +
                     QuoteForLog(event.RawName) + " is negative (" + std::to_string(info.Percentage) + ")");
            // Tested after each addition, so the running sum stays within a step of the int range
            // and cannot overflow itself.
            end += info.Percentage;
            if (end > INT_MAX || end < INT_MIN)
                Fail("the percentages of event " + QuoteForLog(event.RawName) + " leave the 32-bit range");
            event.Advertisements.push_back(std::move(info));
        } else if (!skipSeen && Is(name, "SkipCount")) {
            // Only the first <SkipCount> counts; later ones are passed over without being parsed.
            skipSeen = true;
            event.SkipCount = ParseInteger(
                TextOf(child, scratch), [&] { return "<SkipCount> of event " + QuoteForLog(event.RawName); });
            if (event.SkipCount < 0)
                Fail("<SkipCount> of event " + QuoteForLog(event.RawName) + " is negative (" +
                     std::to_string(event.SkipCount) + ")");
        }
    }
    notes.push_back("I Am Event Of Name " + QuoteForLog(event.RawName) + " Skip Count " +
                    std::to_string(event.SkipCount));
    // Runs after the loop because the draw ranges depend on the complete list of percentages.
    event.RefreshAdvertisementRandomRangeLimits();
    return event;
}

// Joins all <FailureStack> elements into one list in document order. The first pass checks the
// stacks and counts their children, the second fills in the types.
void ParseFailureStack(const TagIndex& index, ParsedSettings& out) {
    std::size_t count = 0;
    for (pugi::xml_node stack : index.failureStacks) {
        RequireElementsOnly(stack);
        for (pugi::xml_node c = stack.first_child(); c; c = c.next_sibling()) ++count;
    }
    // Covers both a document without a stack and one whose stacks are all empty.
    if (count == 0) {
        out.failureStack = DefaultFailureStack();
        return;
    }
    out.notes.push_back("Reading Failure Stack From Online File");
    // The list is sized by all children, but only <AdvertisementType> children fill it, so `i`
    // cannot run past the end. A stack with two of them and one other element gives three slots,
    // the last still NONE.
    out.failureStack.assign(count, AdvertisementType::NONE);
    std::size_t i = 0;
    for (pugi::xml_node stack : index.failureStacks)
        for (pugi::xml_node t = stack.child("AdvertisementType"); t; t = t.next_sibling("AdvertisementType"))
            out.failureStack[i++] = AdvertisementHandler::GetAdType(RequiredAttribute(t, "Name"));
}

// Fills `ids` from the id blocks and parses the ad delay. A slot the document does not mention
// stays unset, which tells it apart from one given with a value.
void ParseIds(const TagIndex& index, ParsedSettings& out) {
    out.notes.push_back("Trying To Read Ad Ids");
    if (index.idBlocks.empty()) {
        out.notes.push_back("Using Hard Coded Ads " + std::to_string(0));
    } else {
        out.notes.push_back("Using Ads From XML");
        for (pugi::xml_node block : index.idBlocks) {
            RequireElementsOnly(block);
            for (pugi::xml_node id = block.child("AdvertisementID"); id;
                 id = id.next_sibling("AdvertisementID")) {
                RequireElementsOnly(id);
                std::string network = RequiredAttribute(id, "Name");
                // The results are discarded: the loop is there so that an incomplete entry is
                // refused even if its key matches no slot.
                for (pugi::xml_node entry = id.child("AdvertisementIDName"); entry;
                     entry = entry.next_sibling("AdvertisementIDName")) {
                    RequiredAttribute(entry, "Name");
                    RequiredChild(entry, "Value");
                }
                // One network can own several rows, as Admob does with banner and interstitial, so
                // the search goes on after a match. When a later block names the same key, its
                // value overwrites the earlier one.
                for (std::size_t s = 0; s < kIdSlots.size(); ++s) {
                    if (network != kIdSlots[s].network) continue;
                    if (auto value = IdValueIn(id, kIdSlots[s].key)) out.ids[s] = std::move(*value);
                }
                if (network == "Vungle") {
                    out.notes.push_back("Setting Vungle App ID VungleAppIDs|" +
                                        QuoteForLog(IdValueIn(id, "VungleAppIDs").value_or("")) + "|");
                    out.notes.push_back(
                        "Setting Vungle App ID VunglePlacementReferenceID |" +
                        QuoteForLog(IdValueIn(id, "VunglePlacementReferenceID").value_or("")) + "|");
                }
            }
        }
    }
    if (!out.adShowDelayText.empty())
        out.adShowDelay = ParseDecimal(out.adShowDelayText, "<AdShowDelay> Value");
}

// Handles the update, information and privacy dialogues. Each is built in a local first and moved
// into `out` at the end, and when a tag is repeated the later values replace the earlier ones.
void ParseDialogues(const TagIndex& index, ParsedSettings& out) {
    if (!index.updateDialogues.empty()) {
        out.notes.push_back("Using UpdateDialogue From XML");
        bool found = false;
        ParsedSettings::Update update{};
        for (pugi::xml_node d : index.updateDialogues) {
            RequireElementsOnly(d);
            update.skipCount =
                ParseInteger(InnerText(RequiredChild(d, "SkipCount")), "<UpdateVersionDialogue> SkipCount");
            if (update.skipCount < 0)
                Fail("<UpdateVersionDialogue> SkipCount is negative (" + std::to_string(update.skipCount) +
                     ")");
            update.text = InnerText(RequiredChild(d, "Text"));
            // The version comes from <LiveVersion>, the last one winning. If no update dialogue
            // has one, `found` stays false and out.update is left unset.
            for (pugi::xml_node live = d.child("LiveVersion"); live;
                 live = live.next_sibling("LiveVersion")) {
                update.version = ParseDecimal(RequiredAttribute(live, "Value"), "<LiveVersion> Value");
                found = true;
            }
        }
        if (found) {
            out.notes.push_back("Setting Ad Initializer ");
            out.update = std::move(update);
        }
    }
    if (!index.informationDialogues.empty()) {
        out.notes.push_back("Using Information Dialogue From XML");
        ParsedSettings::Information info{};
        // The three children are required in each dialogue, also in those whose values are
        // overwritten by the next.
        for (pugi::xml_node d : index.informationDialogues) {
            info.text = InnerText(RequiredChild(d, "Text"));
            info.heading = InnerText(RequiredChild(d, "Heading"));
            info.version =
                ParseDecimal(InnerText(RequiredChild(d, "InformationVersion")), "<InformationVersion>");
        }
        out.information = std::move(info);
    }
    if (!index.privacyDialogues.empty()) {
        out.notes.push_back("Using Privacy Dialogue From XML");
        ParsedSettings::Privacy privacy{};
        for (pugi::xml_node d : index.privacyDialogues) {
            privacy.text = InnerText(RequiredChild(d, "Text"));
            privacy.url = InnerText(RequiredChild(d, "PrivacyURL"));
        }
        out.privacy = std::move(privacy);
    }
}

// The last <Brand> named `name` among the children of <Brands>; with no name, every brand is read
// (and checked) and none is selected.
std::optional<ApplicationBrand> SelectBrand(pugi::xml_node brands, const std::string* name) {
    RequireElementsOnly(brands);
    std::optional<ApplicationBrand> selected;
    for (pugi::xml_node brand = brands.child("Brand"); brand; brand = brand.next_sibling("Brand")) {
        std::string brandName = RequiredAttribute(brand, "Name");
        // The Name attribute is demanded before this test, so a nameless brand breaks the rule
        // even when another brand is asked for. The fields of a brand that does not match are not
        // read.
        if (name && brandName != *name) continue;
        // An absent element gives an empty string, while one that is present must carry a Value.
        // The search covers all depths below the brand.
        auto value = [&](const char* element) -> std::string {
            pugi::xml_node n = FirstDescendant(brand, element);
            return n ? RequiredAttribute(n, "Value") : std::string();
        };
        ApplicationBrand b;
        b.BrandName = std::move(brandName);
        b.MoreAppURL_Android = value("MoreAppURL_Android");
        b.MoreAppsURL_iOS = value("MoreAppsURL_iOS");
        b.FB_URL = value("FB_URL");
        b.Twitter_URL = value("Twitter_URL");
        b.GPlus_URL = value("GPlus_URL");
        b.AppLovinAppID = value("AppLovinAppID");
        // Without a name the finished brand is dropped here; building it has already run the
        // checks on its fields.
        if (name) selected = std::move(b);  // the last match wins
    }
    return selected;
}

}  // namespace

// Expects a fresh `out`: events and notes are appended, and optionals without a matching tag are
// not cleared. After a broken rule `out` holds whatever was read up to then, so the returned
// problem has to be looked at before the values are used.
std::optional<std::string> ParseSettings(const pugi::xml_document& doc, ParsedSettings& out,
                                         Require require) {
    try {
        TagIndex index(doc);
        // Worked out before the section parsers run, so it is set even if one of them fails.
        out.holdsSettings = !index.advertisements.empty() || !index.idBlocks.empty() || index.adShowDelay;
        if (index.applicationBrandName)
            out.brandName = RequiredAttribute(index.applicationBrandName, "Value");
        if (index.adShowDelay) out.adShowDelayText = RequiredAttribute(index.adShowDelay, "Value");
        if (index.advertisementIcons) ParseIcons(index.advertisementIcons, out);
        out.events.reserve(index.advertisements.size());
        for (pugi::xml_node e : index.advertisements) out.events.push_back(ParseEvent(e, out.notes));
        ParseFailureStack(index, out);
        ParseIds(index, out);
        ParseDialogues(index, out);
        // Set ahead of the Require test, so a document refused just for holding no settings can
        // still be told from one that breaks the format.
        out.rulesKept = true;
        if (require == Require::Settings && !out.holdsSettings)
            Fail(
                "no <Advertisement>, no <AdvertisementIDs> and no <AdShowDelay>: not an ad settings "
                "document");
        return std::nullopt;
    } catch (const RuleBroken& broken) {
        return broken.what;
    }
}

std::optional<std::string> ParseDocumentText(std::string_view text, pugi::xml_document& doc) {
    // Clears the old content first, so a failed parse cannot leave the previous document in place.
    doc.reset();
    if (!engine::IsValidUtf8(text)) {
        std::size_t at = 0;
        // Steps over whole sequences until one has length 0, which makes `at` the offset of the
        // first broken one. If two plain ASCII characters come before it, the message says 2.
        while (at < text.size()) {
            std::size_t n = engine::Utf8SequenceLength(text.substr(at));
            if (n == 0) break;
            at += n;
        }
        return "not well-formed: the text is not UTF-8 (a broken byte at " + std::to_string(at) + ")";
    }
    // load_buffer parses a copy of its own, so `text` need not outlive the document.
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), kParseOptions);
    if (!result) {
        doc.reset();
        return std::string("not well-formed XML (") + result.description() + " at byte " +
               std::to_string(result.offset) + ")";
    }
    return std::nullopt;
}

// Looks for <Brands> at any depth and hands it to SelectBrand. A file without that element is no
// problem here; it returns with hasBrands false and no brand.
BrandRead ReadBrands(const pugi::xml_document& doc, const std::string* name) {
    BrandRead read;
    try {
        pugi::xml_node brands = FirstDescendant(doc, "Brands");
        // Recorded before the brands are read, so it stays true when one of them breaks a rule.
        read.hasBrands = static_cast<bool>(brands);
        if (brands) read.brand = SelectBrand(brands, name);
    } catch (const RuleBroken& broken) {
        read.brand.reset();
        read.problem = broken.what;
    }
    return read;
}

// Uses Require::Settings, so well-formed XML without any settings is reported as well. The parsed
// values are thrown away with the local.
std::vector<std::string> CheckSettingsText(std::string_view text) {
    pugi::xml_document doc;
    if (auto problem = ParseDocumentText(text, doc)) return {*problem};
    ParsedSettings settings;
    if (auto problem = ParseSettings(doc, settings, Require::Settings)) return {*problem};
    return {};
}

std::vector<std::string> CheckBrandText(std::string_view text) {
    pugi::xml_document doc;
    if (auto problem = ParseDocumentText(text, doc)) return {*problem};
    // The null name makes SelectBrand read all the brands, so a bad one is found whichever brand a
    // load would pick.
    if (auto problem = ReadBrands(doc, nullptr).problem) return {*problem};
    return {};
}

// Works on a list of nodes already gathered, where IdValueIn searches the children of a block.
// Returns nullopt if no entry has the key.
std::optional<std::string> IdValueAmong(const std::vector<pugi::xml_node>& nodes, const char* key) {
    for (pugi::xml_node n : nodes)
        if (Is(n.name(), "AdvertisementIDName") && std::strcmp(n.attribute("Name").value(), key) == 0)
            return InnerText(n.child("Value"));
    return std::nullopt;
}

int CountAdvertisementTypeElements(const std::vector<pugi::xml_node>& nodes) {
    int count = 0;
    // The type test keeps out a processing instruction that happens to have the same name.
    for (pugi::xml_node n : nodes)
        if (n.type() == pugi::node_element && Is(n.name(), "AdvertisementType")) ++count;
    return count;
}

}  // namespace zunk::adsettings
