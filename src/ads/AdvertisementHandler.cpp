#include "ads/AdvertisementHandler.h"

#include "frame/PublisherLinks.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "ads/AdInitializer.h"
#include "ads/PublisherConfig.h"
#include "frame/ZUNKSettings.h"
#include "platform/core/FieldCodec.h"
#include "platform/services/Application.h"
#include "platform/services/Ascii.h"
#include "platform/services/FileRead.h"
#include "platform/services/Log.h"
#include "platform/services/Utf8.h"
#include "platform/web/WebRequest.h"

namespace zunk {

std::unique_ptr<AdvertisementHandler> AdvertisementHandler::instance;

namespace {

using engine::Log;
using engine::QuoteForLog;

// Bumped by every reset: a server read started before it must not touch the handler after it.
unsigned g_generation = 0;

// Comments and processing instructions are kept so the "only elements here" rule can see them.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;

// A rule of the document was broken. Thrown only inside the parse below and caught where it
// starts, so it never leaves this file.
struct RuleBroken {
    std::string what;
};

[[noreturn]] void Fail(std::string what) {
    throw RuleBroken{std::move(what)};
}

bool IsAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Numbers may stand between line breaks in a pretty-printed document.
std::string_view TrimXmlSpace(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Inlined name comparison: the walks below compare every element's name.
template <std::size_t N>
bool Is(const char* name, const char (&literal)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (name[i] != literal[i]) return false;
    return true;
}

std::string Quote(const char* name) {
    return "<" + QuoteForLog(name) + ">";
}

const char* KindOf(pugi::xml_node_type type) {
    switch (type) {
        case pugi::node_pcdata:
            return "text";
        case pugi::node_cdata:
            return "a CDATA section";
        case pugi::node_comment:
            return "a comment";
        case pugi::node_pi:
            return "a processing instruction";
        default:
            return "a non-element node";
    }
}

void RequireElementsOnly(pugi::xml_node node) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() != pugi::node_element)
            Fail(std::string(KindOf(child.type())) + " inside " + Quote(node.name()) +
                 ", where only elements may stand");
}

std::string RequiredAttribute(pugi::xml_node node, const char* attribute) {
    pugi::xml_attribute a = node.attribute(attribute);
    if (!a) Fail(Quote(node.name()) + " has no attribute " + attribute);
    return a.value();
}

pugi::xml_node RequiredChild(pugi::xml_node node, const char* name) {
    pugi::xml_node child = node.child(name);
    if (!child) Fail(Quote(node.name()) + " has no child " + Quote(name));
    return child;
}

// The concatenated text of every text node below `node`.
std::string InnerText(pugi::xml_node node) {
    pugi::xml_node first = node.first_child();
    if (first && !first.next_sibling() &&
        (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata))
        return first.value();
    std::string text;
    for (pugi::xml_node n = first; n;) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != node && !n.next_sibling()) n = n.parent();
        if (!n || n == node) break;
        n = n.next_sibling();
    }
    return text;
}

// `what` names the number in the failure message; it is only built when the number is bad.
template <class What>
int ParseInteger(std::string_view text, What&& what) {
    int value = 0;
    if (!engine::FieldCodec<int>::FromText(TrimXmlSpace(text), value))
        Fail(std::string(what()) + " \"" + QuoteForLog(text) + "\" is not an integer");
    return value;
}
int ParseInteger(std::string_view text, const char* what) {
    return ParseInteger(text, [what] { return what; });
}

float ParseDecimal(std::string_view text, const char* what) {
    auto value = engine::ParseFloat(TrimXmlSpace(text));
    if (!value) Fail(std::string(what) + " \"" + QuoteForLog(text) + "\" is not a decimal number");
    return *value;
}

// The text of a child that holds one text node, without a copy; any other shape goes the long way.
std::string_view TextOf(pugi::xml_node node, std::string& scratch) {
    pugi::xml_node first = node.first_child();
    if (first && !first.next_sibling() && first.type() == pugi::node_pcdata) return first.value();
    scratch = InnerText(node);
    return scratch;
}

// The first element with this tag below `node` (document order), or an empty node.
pugi::xml_node FirstDescendant(pugi::xml_node node, const char* name) {
    for (pugi::xml_node n = node.first_child(); n;) {
        if (n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0) return n;
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != node && !n.next_sibling()) n = n.parent();
        if (!n || n == node) break;
        n = n.next_sibling();
    }
    return {};
}

// Every element of the tags the settings look up anywhere, gathered in one walk.
struct TagIndex {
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
        for (pugi::xml_node n = doc.first_child(); n;) {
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

// The network ids a document can set, in the order of their log line.
struct IdSlot {
    const char* network;
    const char* key;
    void (*apply)(std::string);
};
const std::array<IdSlot, 8> kIdSlots = {{
    {"UnityAd", "UnityAds", &ZUNKSettings::SetUNITY_ADS_ANDROID},
    {"Admob", "AdmobAdUnitBannerID", &ZUNKSettings::SetAD_UNIT_ID_ANDROID},
    {"Admob", "AdmobAdUnitInterstetialID", &ZUNKSettings::SetAD_UNIT_ID_INTERSTETIAL_ANDROID},
    {"AdColony", "AdColonyAppID", &ZUNKSettings::SetADCOLONY_APP_ID_ANDROID},
    {"AdColony", "AdColonyAppZoneID", &ZUNKSettings::SetADCOLONY_APP_ZONE_ID_ANDROID},
    {"Vungle", "VungleAppIDs", &ZUNKSettings::SetVUNGLE_APP_ID_ANDROID},
    {"Vungle", "VunglePlacementReferenceID", &ZUNKSettings::SetVUNGLE_PLACEMENT_REFERENCE_ID_ANDROID},
    {"Flurry", "FlurryAPI", &ZUNKSettings::SetFLURRY_API_ANDROID},
}};

// Everything one settings document says, parsed and checked before any of it is applied.
struct ParsedSettings {
    std::string brandName;
    std::string adShowDelayText;
    std::optional<float> adShowDelay;
    std::optional<float> delayPerIconAd;
    std::optional<std::vector<IconAd>> icons;
    std::vector<AdvertisementEvent> events;
    std::vector<AdvertisementType> failureStack;
    std::array<std::optional<std::string>, kIdSlots.size()> ids;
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

std::vector<AdvertisementType> DefaultFailureStack() {
    using T = AdvertisementType;
    return {T::Vungle, T::UnityAd, T::AppLovin, T::AdColony, T::Admob};
}

// The value of the child `Value` of the first <AdvertisementIDName Name="key"> among the
// children of `block`.
std::optional<std::string> IdValueIn(pugi::xml_node block, const char* key) {
    for (pugi::xml_node n = block.child("AdvertisementIDName"); n; n = n.next_sibling("AdvertisementIDName"))
        if (std::strcmp(n.attribute("Name").value(), key) == 0) return InnerText(n.child("Value"));
    return std::nullopt;
}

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

AdvertisementEvent ParseEvent(pugi::xml_node element, std::vector<std::string>& notes) {
    AdvertisementEvent event;
    event.RawName = RequiredAttribute(element, "Name");
    event.DefinedName = AdvertisementHandler::GetAdEventType(event.RawName);
    // One pass over the children: the large documents are mostly these.
    bool skipSeen = false;
    long long end = 0;
    std::string scratch;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) RequireElementsOnly(element);  // fails with the reason
        const char* name = child.name();
        if (Is(name, "AdvertisementType")) {
            AdvertisementInfo info;
            info.RawType = RequiredAttribute(child, "Name");
            info.Type = AdvertisementHandler::GetAdType(info.RawType);
            info.Percentage = ParseInteger(TextOf(RequiredChild(child, "Percentage"), scratch), [&] {
                return "<Percentage> of " + QuoteForLog(info.RawType) + " in event " + QuoteForLog(event.RawName);
            });
            // A negative share would shift the draw ranges of every entry after it.
            if (info.Percentage < 0)
                Fail("<Percentage> of " + QuoteForLog(info.RawType) + " in event " + QuoteForLog(event.RawName) +
                     " is negative (" + std::to_string(info.Percentage) + ")");
            end += info.Percentage;
            if (end > INT_MAX || end < INT_MIN)
                Fail("the percentages of event " + QuoteForLog(event.RawName) + " leave the 32-bit range");
            event.Advertisements.push_back(std::move(info));
        } else if (!skipSeen && Is(name, "SkipCount")) {
            skipSeen = true;
            event.SkipCount = ParseInteger(TextOf(child, scratch),
                                           [&] { return "<SkipCount> of event " + QuoteForLog(event.RawName); });
            if (event.SkipCount < 0)
                Fail("<SkipCount> of event " + QuoteForLog(event.RawName) + " is negative (" +
                     std::to_string(event.SkipCount) + ")");
        }
    }
    notes.push_back("I Am Event Of Name " + QuoteForLog(event.RawName) + " Skip Count " +
                    std::to_string(event.SkipCount));
    event.RefreshAdvertisementRandomRangeLimits();
    return event;
}

void ParseFailureStack(const TagIndex& index, ParsedSettings& out) {
    std::size_t count = 0;
    for (pugi::xml_node stack : index.failureStacks) {
        RequireElementsOnly(stack);
        for (pugi::xml_node c = stack.first_child(); c; c = c.next_sibling()) ++count;
    }
    if (count == 0) {
        out.failureStack = DefaultFailureStack();
        return;
    }
    out.notes.push_back("Reading Failure Stack From Online File");
    out.failureStack.assign(count, AdvertisementType::NONE);
    std::size_t i = 0;
    for (pugi::xml_node stack : index.failureStacks)
        for (pugi::xml_node t = stack.child("AdvertisementType"); t; t = t.next_sibling("AdvertisementType"))
            out.failureStack[i++] = AdvertisementHandler::GetAdType(RequiredAttribute(t, "Name"));
}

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
                for (pugi::xml_node entry = id.child("AdvertisementIDName"); entry;
                     entry = entry.next_sibling("AdvertisementIDName")) {
                    RequiredAttribute(entry, "Name");
                    RequiredChild(entry, "Value");
                }
                for (std::size_t s = 0; s < kIdSlots.size(); ++s) {
                    if (network != kIdSlots[s].network) continue;
                    if (auto value = IdValueIn(id, kIdSlots[s].key)) out.ids[s] = std::move(*value);
                }
                if (network == "Vungle") {
                    out.notes.push_back("Setting Vungle App ID VungleAppIDs|" +
                                        QuoteForLog(IdValueIn(id, "VungleAppIDs").value_or("")) + "|");
                    out.notes.push_back("Setting Vungle App ID VunglePlacementReferenceID |" +
                                        QuoteForLog(IdValueIn(id, "VunglePlacementReferenceID").value_or("")) +
                                        "|");
                }
            }
        }
    }
    if (!out.adShowDelayText.empty())
        out.adShowDelay = ParseDecimal(out.adShowDelayText, "<AdShowDelay> Value");
}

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
                Fail("<UpdateVersionDialogue> SkipCount is negative (" + std::to_string(update.skipCount) + ")");
            update.text = InnerText(RequiredChild(d, "Text"));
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

// Whether a document read from a text must hold settings (see ParseSettings).
enum class Require { Anything, Settings };

// Steps 1 to 9 of a load, into `out`, with nothing applied. The broken rule when there is one.
// With Require::Settings a document without an ad event, an id block and a delay is refused too:
// an error page a proxy answers with, or any stray XML, must never pass for settings.
std::optional<std::string> ParseSettings(const pugi::xml_document& doc, ParsedSettings& out,
                                         Require require = Require::Anything) {
    try {
        TagIndex index(doc);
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
        out.rulesKept = true;
        if (require == Require::Settings && !out.holdsSettings)
            Fail("no <Advertisement>, no <AdvertisementIDs> and no <AdShowDelay>: not an ad settings document");
        return std::nullopt;
    } catch (const RuleBroken& broken) {
        return broken.what;
    }
}

// Text to document. A text that is not UTF-8 is not well-formed, whatever the parser makes of it.
std::optional<std::string> ParseDocumentText(std::string_view text, pugi::xml_document& doc) {
    doc.reset();
    if (!engine::IsValidUtf8(text)) {
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t n = engine::Utf8SequenceLength(text.substr(at));
            if (n == 0) break;
            at += n;
        }
        return "not well-formed: the text is not UTF-8 (a broken byte at " + std::to_string(at) + ")";
    }
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), kParseOptions);
    if (!result) {
        doc.reset();
        return std::string("not well-formed XML (") + result.description() + " at byte " +
               std::to_string(result.offset) + ")";
    }
    return std::nullopt;
}

// A local source of the chain, read and checked in full: the reason it cannot be used, if any
// (empty for a file that is simply not there). A source that is missing, not a regular file,
// unreadable, not well-formed or breaks a rule is passed over, so a bad file on disk never keeps
// the server read from running.
std::optional<std::string> ReadLocalSettings(const std::string& path, pugi::xml_document& doc,
                                             ParsedSettings& out) {
    if (path.empty()) return std::string();  // the refused identifier is logged where the path is made
    engine::FileText file = engine::ReadRegularFile(path, PublisherConfig::MaxDocumentBytes());
    if (file.status == engine::FileReadStatus::Missing) return std::string();
    if (!file.ok()) return QuoteForLog(file.error, 512);
    if (auto problem = ParseDocumentText(file.text, doc)) return *problem;
    if (auto problem = ParseSettings(doc, out, Require::Settings)) return *problem;
    return std::nullopt;
}

bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes `data` to `path` so that a crash at any moment leaves either the old file or the new
// one, complete: a temporary file in the same folder, flushed to disk, renamed over the old one.
std::optional<std::string> WriteFileAtomically(const std::string& path, const std::string& data) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    fs::create_directories(target.parent_path(), ec);
    std::string temp = path + ".tmp.XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return std::string("cannot create a temporary file: ") + std::strerror(errno);
    auto fail = [&](const char* step) {
        std::string why = std::string(step) + ": " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return why;
    };
    if (!WriteAll(fd, data)) return fail("cannot write");
    if (::fsync(fd) != 0) return fail("cannot flush");
    if (::close(fd) != 0) {
        fd = -1;
        return fail("cannot close");
    }
    fd = -1;
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot rename");
    // The rename itself lasts once the folder is flushed.
    int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

// A writer that died between creating its temporary file and the rename left that file behind.
void RemoveStaleTemporaryFiles(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const std::string prefix = target.filename().string() + ".tmp.";
    std::error_code ec;
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
            stale.push_back(it->path());
    }
    for (const fs::path& file : stale) fs::remove(file, ec);
}

std::string PercentEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (IsAlnum(static_cast<char>(c)) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

engine::WebRequestOptions RequestOptions() {
    engine::WebRequestOptions options;
    options.connectTimeoutSeconds = PublisherConfig::ConnectTimeoutSeconds();
    options.timeoutSeconds = PublisherConfig::TotalTimeoutSeconds();
    options.maxBodyBytes = PublisherConfig::MaxDocumentBytes();
    return options;
}

// The last <Brand> named `name` among the children of <Brands>; with no name, every brand is read
// (and checked) and none is selected. Throws RuleBroken.
std::optional<ApplicationBrand> SelectBrand(pugi::xml_node brands, const std::string* name) {
    RequireElementsOnly(brands);
    std::optional<ApplicationBrand> selected;
    for (pugi::xml_node brand = brands.child("Brand"); brand; brand = brand.next_sibling("Brand")) {
        std::string brandName = RequiredAttribute(brand, "Name");
        if (name && brandName != *name) continue;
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
        if (name) selected = std::move(b);  // the last match wins
    }
    return selected;
}

// Writes a checked document into the handler and the class-wide fields it feeds, logging the
// loader's lines on the way.
void ApplySettings(AdvertisementHandler& handler, ParsedSettings& s) {
    for (const std::string& note : s.notes) Log::Info(note);
    handler.ApplicationBrandNameSTR = std::move(s.brandName);
    if (s.delayPerIconAd) AdInitializer::DelayPerIconAd = *s.delayPerIconAd;
    if (s.icons) AdInitializer::Icons = std::move(*s.icons);
    handler.AdEvents = std::move(s.events);
    handler.FailureStack = std::move(s.failureStack);

    std::string idLine;
    for (std::size_t i = 0; i < kIdSlots.size(); ++i) {
        const std::optional<std::string>& id = s.ids[i];
        if (id && !id->empty()) kIdSlots[i].apply(*id);
        if (i > 0) idLine += " | ";
        if (id) idLine += QuoteForLog(*id);
    }
    if (s.adShowDelay) ZUNKSettings::SetAD_SHOW_DELAY(*s.adShowDelay);

    // Set by a load, never cleared: a later document without a dialogue keeps the earlier one.
    if (s.update) {
        AdInitializer::ShouldShowUpdateDialogue = true;
        AdInitializer::UpdateDialogueSkipCount = s.update->skipCount;
        AdInitializer::UpdateDialogueText = std::move(s.update->text);
        AdInitializer::UpdateDialogueVersion = s.update->version;
    }
    if (s.information) {
        AdInitializer::ShouldShowInformationDialogue = true;
        AdInitializer::InformationDialogueHeading = std::move(s.information->heading);
        AdInitializer::InformationDialogueText = std::move(s.information->text);
        AdInitializer::InformationDialogueVersion = s.information->version;
    }
    if (s.privacy) {
        AdInitializer::ShouldShowPrivacyDialogue = true;
        AdInitializer::PrivacyDialogueText = std::move(s.privacy->text);
        AdInitializer::PrivacyDialogueURL = std::move(s.privacy->url);
    }

    Log::Info("Failure Stack Will Be");
    for (AdvertisementType type : handler.FailureStack) Log::Info(NameOf(type));
    Log::Info(idLine);
}

}  // namespace

// ---- creation and the local chain ----

AdvertisementHandler* AdvertisementHandler::GetInstance() {
    if (!instance) {
        Log::Info("Creating Ads Handler Instance");
        auto handler = std::make_unique<AdvertisementHandler>();
        if (!handler->Loaded()) {
            Log::Error("The local ad settings could not be loaded; the next use tries again");
            return nullptr;
        }
        instance = std::move(handler);
    }
    Log::Info("returning instance");
    return instance.get();
}

AdvertisementHandler::AdvertisementHandler() {
    loaded_ = RunLocalChain();
}

bool AdvertisementHandler::RunLocalChain() {
    Log::Info("Advertisement Handler Constructor");
    PersistanceStoragePath = engine::Application::persistentDataPath().string();
    pugi::xml_document doc;
    ParsedSettings settings;

    std::string local = GetAdSettingsPersistanceSotorageLocalFilePath();
    if (!local.empty()) RemoveStaleTemporaryFiles(local);
    Log::Info("Trying to Read Persistance Storage " + QuoteForLog(local, 512));
    std::optional<std::string> problem = ReadLocalSettings(local, doc, settings);
    if (!problem) Log::Info("Read File Done");
    if (problem) {
        if (!problem->empty()) Log::Warning("Ad settings local copy not used: " + *problem);
        Log::Error("No File Found At Persistance Storage... Trying To Save Assets File To Storage");
        std::string asset = GetAdSettingsAssetsFilePath();
        Log::Info("Trying to Read " + QuoteForLog(asset, 512));
        settings = ParsedSettings{};
        problem = ReadLocalSettings(asset, doc, settings);
        if (!problem) {
            // Only a packed copy that passed every rule becomes the local copy: a bad one would
            // otherwise fail every start from then on.
            std::ostringstream saved;
            doc.save(saved);
            ReplaceLocalXMLFileWithFileData(saved.str());
            Log::Info("Read File Done");
        } else {
            if (!problem->empty()) Log::Warning("Packed ad settings not used: " + *problem);
        }
    }
    if (problem) {
        Log::Error("No File Found At Assets As Well... Trying To Save Hard Coded XML To Storage");
        ReplaceLocalXMLFileWithFileData(GetFileXMLData());
        // This run starts without events; the next start reads the built-in text.
        doc.reset();
        settings = ParsedSettings{};
        if (auto empty = ParseSettings(doc, settings)) return false;
    }
    Log::Info("Offline File With Data is :( Still Working");
    ApplySettings(*this, settings);
    Log::Info("Loading Of All Files Done");
    return true;
}

// ---- the event choice ----

AdvertisementEvent* AdvertisementHandler::GetAdvertisementEventWithType(AdvertisementEventType type) {
    for (AdvertisementEvent& event : AdEvents)
        if (event.DefinedName == type) return &event;
    return nullptr;
}

AdvertisementType AdvertisementHandler::GetAdTypeToShowAtAdEvent(AdvertisementEventType type) {
    const std::string name = NameOf(type);
    Log::Info("Get Ad Type " + name);
    if (AdvertisementEvent* event = GetAdvertisementEventWithType(type))
        return event->GetRandomAdTypeShownThisTime();
    Log::Info("No Ad Event With Type " + name + " Added. Please Ad One(If Required)");
    return AdvertisementType::NONE;
}

bool AdvertisementHandler::TestExistanceIconAdAtAdEvent(AdvertisementEventType type) {
    AdvertisementEvent* event = GetAdvertisementEventWithType(type);
    return event && event->TestExistenceOfAdvertisement(AdvertisementType::IconAd);
}

// ---- loading ----

bool AdvertisementHandler::ReadFileFromXMLData(const std::string& data) {
    return ReadSettingsText(data) == TextRead::Loaded;
}

AdvertisementHandler::TextRead AdvertisementHandler::ReadSettingsText(const std::string& data) {
    pugi::xml_document doc;
    ParsedSettings settings;
    std::optional<std::string> problem = ParseDocumentText(data, doc);
    const bool wellFormed = !problem;
    if (!problem) problem = ParseSettings(doc, settings, Require::Settings);
    if (problem) {
        for (const std::string& note : settings.notes) Log::Info(note);
        Log::Error("Ad settings text refused, the settings and the local copy stay as they were: " + *problem);
        return wellFormed && settings.rulesKept ? TextRead::NotSettings : TextRead::Refused;
    }
    ApplySettings(*this, settings);
    ReplaceLocalXMLFileWithFileData(data);
    return TextRead::Loaded;
}

bool AdvertisementHandler::ReplaceLocalXMLFileWithFileData(const std::string& serverdata) {
    Log::Info("File write Start");
    std::string path = GetAdSettingsPersistanceSotorageLocalFilePath();
    if (path.empty()) return false;
    if (auto error = WriteFileAtomically(path, serverdata)) {
        Log::Error("Cannot write the ad settings local copy " + QuoteForLog(path) + ": " + *error);
        return false;
    }
    Log::Info("File written.");
    return true;
}

bool AdvertisementHandler::LoadAdsSettingsFromXMLDocument(const pugi::xml_document& newXml) {
    ParsedSettings settings;
    if (auto problem = ParseSettings(newXml, settings)) {
        for (const std::string& note : settings.notes) Log::Info(note);
        Log::Error("Ad settings document refused, the settings stay as they were: " + *problem);
        return false;
    }
    ApplySettings(*this, settings);
    return true;
}

bool AdvertisementHandler::LoadBrandSettingsFromXMLDocument(const pugi::xml_document& newXml,
                                                            const std::string& BrandSTR) {
    std::optional<ApplicationBrand> selected;
    try {
        pugi::xml_node brands = FirstDescendant(newXml, "Brands");
        if (!brands) {
            Log::Warning("The brand file has no <Brands> element; the brand stays as it was");
            return true;
        }
        selected = SelectBrand(brands, &BrandSTR);
    } catch (const RuleBroken& broken) {
        Log::Error("Brand file refused, the brand stays as it was: " + broken.what);
        return false;
    }
    if (!selected) {
        Log::Info("No Brand Named " + QuoteForLog(BrandSTR) + " In The Brand File");
        return true;
    }
    const ApplicationBrand& b = *selected;
    Log::Info("Found Brand");
    if (AdInitializer::SelectedBrand) *AdInitializer::SelectedBrand = b;
    ZUNKSettings::SetApplicationBrand(b);
    Log::Info("Brand Settings From Server | " + QuoteForLog(b.MoreAppURL_Android) + " | " +
              QuoteForLog(b.MoreAppsURL_iOS) + " | " + QuoteForLog(b.FB_URL) + " | " + QuoteForLog(b.Twitter_URL) +
              " | " + QuoteForLog(b.GPlus_URL) + " | " + QuoteForLog(b.AppLovinAppID));
    return true;
}

// ---- checks without loading ----

std::vector<std::string> AdvertisementHandler::CheckDocumentText(std::string_view text) {
    pugi::xml_document doc;
    if (auto problem = ParseDocumentText(text, doc)) return {*problem};
    ParsedSettings settings;
    if (auto problem = ParseSettings(doc, settings, Require::Settings)) return {*problem};
    return {};
}

std::vector<std::string> AdvertisementHandler::CheckBrandFileText(std::string_view text) {
    pugi::xml_document doc;
    if (auto problem = ParseDocumentText(text, doc)) return {*problem};
    try {
        if (pugi::xml_node brands = FirstDescendant(doc, "Brands")) SelectBrand(brands, nullptr);
    } catch (const RuleBroken& broken) {
        return {broken.what};
    }
    return {};
}

// ---- server reads ----

engine::Coroutine AdvertisementHandler::LoadAdvertisementSettingsOnline() {
    const unsigned generation = g_generation;
    Log::Info("Requesting For Online File");
    const std::string package = PackageIdentifier();
    std::string url;
    std::shared_ptr<engine::WebRequest> request;
    bool packageRead = false;
    if (IsPlainPackageIdentifier(package)) {
        url = PackageDocumentURL(package);
        request = engine::WebRequest::Get(url, RequestOptions());
        co_await request;
        if (generation != g_generation) co_return;
        if (!request->error().empty()) {
            Log::Info("Ad settings request " + QuoteForLog(url) + " failed: " + QuoteForLog(request->error()));
        } else {
            Log::Info("Tring To Read From" + QuoteForLog(url));
            Log::Info(QuoteForLog(request->text()));
            // A page that holds no settings at all (a proxy's error page) counts as no answer.
            const TextRead read = ReadSettingsText(request->text());
            if (read == TextRead::Refused) co_return;
            packageRead = read == TextRead::Loaded;
        }
    } else {
        Log::Error("Package identifier \"" + QuoteForLog(package) + "\" refused for the server read");
    }

    if (!packageRead) {
        const std::string defaultUrl = DefaultDocumentURL(CurrentBrandName());
        Log::Info("No Ads File With Package Name Found  Trying To Read Default XML File With Path " +
                  QuoteForLog(defaultUrl));
        std::shared_ptr<engine::WebRequest> fallback = engine::WebRequest::Get(defaultUrl, RequestOptions());
        co_await fallback;
        if (generation != g_generation) co_return;
        if (!fallback->error().empty()) {
            Log::Info("Ad settings request " + QuoteForLog(defaultUrl) + " failed: " +
                      QuoteForLog(fallback->error()));
            Log::Error("Error Retrieving Server Ads File");
        } else {
            Log::Info(QuoteForLog(fallback->text()));
            const TextRead read = ReadSettingsText(fallback->text());
            if (read == TextRead::Refused) co_return;
            if (read == TextRead::NotSettings) Log::Error("Error Retrieving Server Ads File");
        }
    }
    Log::Info("Ad settings read done");
    AdInitializer::AdFileDidLoaded();
}

engine::Coroutine AdvertisementHandler::GetBrandDetailOnline(std::string BrandSTR) {
    const unsigned generation = g_generation;
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(BrandFileURL(), RequestOptions());
    co_await request;
    if (generation != g_generation) co_return;
    if (!request->error().empty()) {
        Log::Info("Brand file request " + QuoteForLog(request->url()) + " failed: " +
                  QuoteForLog(request->error()));
        Log::Warning("Error Reading Brand File Online");
    } else {
        pugi::xml_document doc;
        if (auto problem = ParseDocumentText(request->text(), doc))
            Log::Error("Brand file is " + *problem + "; the brand stays as it was");
        else
            LoadBrandSettingsFromXMLDocument(doc, BrandSTR);
    }
    Log::Info("Brand read done");
    AdInitializer::InitializeAndLoadAllAds();
}

// ---- node-list helpers ----

std::optional<std::string> AdvertisementHandler::GetNamedTagFromNodeList(
    const std::vector<pugi::xml_node>& List, const char* key) {
    if (List.empty()) return std::string();
    pugi::xml_attribute a = List.front().attribute(key);
    if (!a) return std::nullopt;
    return std::string(a.value());
}

std::optional<std::string> AdvertisementHandler::GetValueFromInnerNode(
    const std::vector<pugi::xml_node>& list, const char* key) {
    for (pugi::xml_node n : list)
        if (Is(n.name(), "AdvertisementIDName") && std::strcmp(n.attribute("Name").value(), key) == 0)
            return InnerText(n.child("Value"));
    return std::nullopt;
}

int AdvertisementHandler::GetAdvertisementTypeNodesCountInNodes(
    const std::vector<pugi::xml_node>& AdvertisementTypeNodeList) {
    int count = 0;
    for (pugi::xml_node n : AdvertisementTypeNodeList)
        if (n.type() == pugi::node_element && Is(n.name(), "AdvertisementType")) ++count;
    return count;
}

// ---- paths, names and addresses ----

std::string AdvertisementHandler::PackageIdentifier() {
    return ZUNKSettings::getANDROID_PACKAGE();
}

std::string AdvertisementHandler::CurrentBrandName() {
    if (AdInitializer::SelectedBrand) return AdInitializer::SelectedBrand->BrandName;
    return ZUNKSettings::getBrand().BrandName;
}

bool AdvertisementHandler::IsPlainPackageIdentifier(std::string_view package) {
    return zunk::IsPlainPackageIdentifier(package);
}

std::string AdvertisementHandler::GetAdSettingsPersistanceSotorageLocalFilePath() const {
    const std::string package = PackageIdentifier();
    if (!IsPlainPackageIdentifier(package)) {
        Log::Error("Package identifier \"" + QuoteForLog(package) + "\" refused for building a file path");
        return {};
    }
    return PersistanceStoragePath + "/" + package + ".xml";
}

std::string AdvertisementHandler::GetAdSettingsAssetsFilePath() const {
    const std::string package = PackageIdentifier();
    if (!IsPlainPackageIdentifier(package)) {
        Log::Error("Package identifier \"" + QuoteForLog(package) + "\" refused for building a file path");
        return {};
    }
    return engine::Application::dataPath().string() + "/ZUNKAds/ManualXML/" + package + ".xml";
}

std::string AdvertisementHandler::PackageDocumentURL(std::string_view package) {
    return PublisherConfig::AdSettingsServerURL() + "advertisement_settings/" + std::string(package) + ".xml";
}

std::string AdvertisementHandler::DefaultDocumentURL(std::string_view brandName) {
    return PublisherConfig::AdSettingsServerURL() + "advertisement_settings/Default_" +
           PercentEncode(brandName) + ".xml";
}

std::string AdvertisementHandler::BrandFileURL() {
    return PublisherConfig::AdSettingsServerURL() + "advertisement_settings/ApplicationBrands.xml";
}

std::string AdvertisementHandler::GetFileXMLData() {
    return "<QuillBeads_SERVER><Advertisement Name=\"GameComplete\" "
           "><SkipCount>0</SkipCount><AdvertisementType "
           "Name=\"UnityAd\" ><Percentage>50</Percentage></AdvertisementType><AdvertisementType "
           "Name=\"Admob\" "
           "><Percentage>50</Percentage></AdvertisementType></Advertisement><Advertisement Name=\"GameFail\" "
           "><AdvertisementType Name=\"UnityAd\" "
           "><Percentage>50</Percentage></AdvertisementType><AdvertisementType "
           "Name=\"Admob\" ><Percentage>50</Percentage></AdvertisementType></Advertisement><Advertisement "
           "Name=\"PlayButtonPress\" ><AdvertisementType Name=\"Chartboost\" "
           "><Percentage>100</Percentage></AdvertisementType></Advertisement><Advertisement "
           "Name=\"GameplayHome\" "
           "><AdvertisementType Name=\"UnityAd\" "
           "><Percentage>50</Percentage></AdvertisementType><AdvertisementType "
           "Name=\"Admob\" "
           "><Percentage>50</Percentage></AdvertisementType></Advertisement></QuillBeads_SERVER>";
}

AdvertisementEventType AdvertisementHandler::GetAdEventType(std::string_view AdEventName) {
    AdvertisementEventType type = AdvertisementEventType::Default;
    for (const auto& [name, value] : EngineEnumTable(AdvertisementEventType{}).entries)
        if (engine::ascii::EqualsIgnoreCase(name, AdEventName))
            return static_cast<AdvertisementEventType>(value);
    return type;
}

AdvertisementType AdvertisementHandler::GetAdType(std::string_view AdName) {
    for (const auto& [name, value] : EngineEnumTable(AdvertisementType{}).entries)
        if (engine::ascii::EqualsIgnoreCase(name, AdName)) return static_cast<AdvertisementType>(value);
    return AdvertisementType::Admob;
}

void AdvertisementHandler::ResetClassState() {
    ++g_generation;
    instance.reset();
}

ENGINE_REFLECT(AdvertisementHandler) {
    ENGINE_METHOD(GetInstance);
    ENGINE_RESET(&AdvertisementHandler::ResetClassState);
}

}  // namespace zunk
