/*
 * Keeps the single AdvertisementHandler and fills it with ad settings, first from disk and later
 * from the server. Creation tries the local copy, then the packed copy, and at last saves a
 * built-in text for the next start. A server text replaces the settings and the local copy only
 * after it passes the checks. Settings are parsed into a separate ParsedSettings first and then go
 * through ApplySettings, which writes the handler and static state of AdInitializer and
 * ZUNKSettings. Ad choices are passed on to the matching event. A generation counter stops server
 * reads that outlive a reset.
 */
#include "ads/AdvertisementHandler.h"

#include "frame/PublisherLinks.h"

#include <filesystem>
#include <sstream>
#include <utility>

#include "ads/AdInitializer.h"
#include "ads/AdSettingsDocument.h"
#include "ads/PublisherConfig.h"
#include "frame/ZUNKSettings.h"
#include "platform/core/FieldCodec.h"
#include "platform/services/Application.h"
#include "platform/services/Ascii.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/FileRead.h"
#include "platform/services/Log.h"
#include "platform/web/WebRequest.h"

namespace zunk {

// GetInstance fills it only with a handler that reports Loaded(). ResetClassState frees it, so a
// pointer from GetInstance must not be kept across a reset.
std::unique_ptr<AdvertisementHandler> AdvertisementHandler::instance;

namespace {

using adsettings::kIdSlots;
using adsettings::ParseDocumentText;
using adsettings::ParsedSettings;
using adsettings::ParseSettings;
using adsettings::Require;
using engine::Log;
using engine::QuoteForLog;

// Bumped by every reset: a server read started before it must not touch the handler after it.
unsigned g_generation = 0;

// Plain ASCII ranges: std::isalnum depends on the locale, and the result decides which bytes
// PercentEncode leaves as they are.
bool IsAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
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
    // Three outcomes for the caller: no value means the settings are usable, an empty string means
    // there is nothing to report, and other text is a reason to log.
    return std::nullopt;
}

std::string PercentEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // A space, 0x20, splits into 2 and 0 and becomes %20. The bytes are read as unsigned char,
    // since a negative char would index outside `hex`.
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

// Writes a checked document into the handler and the class-wide fields it feeds, logging the
// loader's lines on the way.
void ApplySettings(AdvertisementHandler& handler, ParsedSettings& s) {
    for (const std::string& note : s.notes) Log::Info(note);
    // The brand name, the event list and the failure stack are overwritten on each load, even with
    // empty values, while an absent icon delay or icon list leaves the earlier one in place. The
    // moves use `s` up, so callers pass settings they no longer need.
    handler.ApplicationBrandNameSTR = std::move(s.brandName);
    if (s.delayPerIconAd) AdInitializer::DelayPerIconAd = *s.delayPerIconAd;
    if (s.icons) AdInitializer::Icons = std::move(*s.icons);
    handler.AdEvents = std::move(s.events);
    handler.FailureStack = std::move(s.failureStack);

    std::string idLine;
    for (std::size_t i = 0; i < kIdSlots.size(); ++i) {
        const std::optional<std::string>& id = s.ids[i];
        // An empty id is logged but not applied, so it does not wipe an earlier one.
        if (id && !id->empty()) kIdSlots[i].apply(*id);
        // The separator is written even for an absent id, so the position in the line tells the
        // slot: for a, none and b the line shows a, two bars with nothing between them, then b.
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
        // Building the handler runs the whole local chain, so the first call reads files and may
        // write one before it returns.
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
    // A writer that died between creating its temporary file and the rename left that file behind.
    if (!local.empty()) engine::RemoveAtomicWriteLeftovers(local);
    Log::Info("Trying to Read Persistance Storage " + QuoteForLog(local, 512));
    std::optional<std::string> problem = ReadLocalSettings(local, doc, settings);
    if (!problem) Log::Info("Read File Done");
    if (problem) {
        if (!problem->empty()) Log::Warning("Ad settings local copy not used: " + *problem);
        Log::Error("No File Found At Persistance Storage... Trying To Save Assets File To Storage");
        std::string asset = GetAdSettingsAssetsFilePath();
        Log::Info("Trying to Read " + QuoteForLog(asset, 512));
        // Drops whatever the failed read left in `settings`, so values from the rejected copy
        // cannot mix with the packed ones.
        settings = ParsedSettings{};
        problem = ReadLocalSettings(asset, doc, settings);
        if (!problem) {
            // Only a packed copy that passed every rule becomes the local copy: a bad one would
            // otherwise fail every start from then on.
            std::ostringstream saved;
            // Saves the parsed document, so the local copy is pugixml's own output and may differ
            // from the packed file in layout.
            doc.save(saved);
            ReplaceLocalXMLFileWithFileData(saved.str());
            Log::Info("Read File Done");
        } else {
            if (!problem->empty()) Log::Warning("Packed ad settings not used: " + *problem);
        }
    }
    if (problem) {
        Log::Error("No File Found At Assets As Well... Trying To Save Hard Coded XML To Storage");
        // The result is ignored: if the text cannot be saved, this run still goes on without
        // events and the next start goes through the chain again.
        ReplaceLocalXMLFileWithFileData(GetFileXMLData());
        // This run starts without events; the next start reads the built-in text.
        doc.reset();
        settings = ParsedSettings{};
        // The empty document is parsed without Require::Settings, since it has no settings to
        // show. A problem even here is the one case where the chain reports failure.
        if (auto empty = ParseSettings(doc, settings)) return false;
    }
    Log::Info("Offline File With Data is :( Still Working");
    ApplySettings(*this, settings);
    Log::Info("Loading Of All Files Done");
    return true;
}

// ---- the event choice ----

AdvertisementEvent* AdvertisementHandler::GetAdvertisementEventWithType(AdvertisementEventType type) {
    // The first match wins, so of two events with the same DefinedName the later one is never
    // chosen. The pointer leads into AdEvents and must not be kept across a load.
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
    // Asks without drawing, so the skip counter stays untouched; an icon entry counts even with a
    // share of 0.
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
    // Remembered because `problem` is reused for the rule check below, and the two kinds of
    // failure must be told apart at the end.
    const bool wellFormed = !problem;
    if (!problem) problem = ParseSettings(doc, settings, Require::Settings);
    if (problem) {
        for (const std::string& note : settings.notes) Log::Info(note);
        Log::Error("Ad settings text refused, the settings and the local copy stay as they were: " +
                   *problem);
        // NotSettings, for a well-formed text with settings.rulesKept still set, lets the server
        // read go on to the default document; Refused, which covers malformed text too, makes it
        // stop.
        return wellFormed && settings.rulesKept ? TextRead::NotSettings : TextRead::Refused;
    }
    ApplySettings(*this, settings);
    // Saved as received, once the settings are in use. A failed write is logged, but the text
    // still counts as Loaded.
    ReplaceLocalXMLFileWithFileData(data);
    return TextRead::Loaded;
}

bool AdvertisementHandler::ReplaceLocalXMLFileWithFileData(const std::string& serverdata) {
    Log::Info("File write Start");
    std::string path = GetAdSettingsPersistanceSotorageLocalFilePath();
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (auto error = engine::WriteFileAtomically(path, serverdata)) {
        Log::Error("Cannot write the ad settings local copy " + QuoteForLog(path) + ": " + *error);
        return false;
    }
    Log::Info("File written.");
    return true;
}

bool AdvertisementHandler::LoadAdsSettingsFromXMLDocument(const pugi::xml_document& newXml) {
    ParsedSettings settings;
    // Unlike ReadSettingsText, this uses the default requirement of ParseSettings and leaves the
    // local copy on disk alone.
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
    adsettings::BrandRead read = adsettings::ReadBrands(newXml, &BrandSTR);
    if (read.problem) {
        Log::Error("Brand file refused, the brand stays as it was: " + *read.problem);
        return false;
    }
    // False is returned for a refused file only: a file without brands, or without this brand, is
    // a valid answer that changes nothing.
    if (!read.hasBrands) {
        Log::Warning("The brand file has no <Brands> element; the brand stays as it was");
        return true;
    }
    if (!read.brand) {
        Log::Info("No Brand Named " + QuoteForLog(BrandSTR) + " In The Brand File");
        return true;
    }
    const ApplicationBrand& b = *read.brand;
    Log::Info("Found Brand");
    // Both places are updated because CurrentBrandName reads SelectedBrand when it is set and
    // ZUNKSettings otherwise. An unset SelectedBrand stays unset.
    if (AdInitializer::SelectedBrand) *AdInitializer::SelectedBrand = b;
    ZUNKSettings::SetApplicationBrand(b);
    Log::Info("Brand Settings From Server | " + QuoteForLog(b.MoreAppURL_Android) + " | " +
              QuoteForLog(b.MoreAppsURL_iOS) + " | " + QuoteForLog(b.FB_URL) + " | " +
              QuoteForLog(b.Twitter_URL) + " | " + QuoteForLog(b.GPlus_URL) + " | " +
              QuoteForLog(b.AppLovinAppID));
    return true;
}

// ---- checks without loading ----

std::vector<std::string> AdvertisementHandler::CheckDocumentText(std::string_view text) {
    return adsettings::CheckSettingsText(text);
}

std::vector<std::string> AdvertisementHandler::CheckBrandFileText(std::string_view text) {
    return adsettings::CheckBrandText(text);
}

// ---- server reads ----

engine::Coroutine AdvertisementHandler::LoadAdvertisementSettingsOnline() {
    // Copied before the first wait and compared after each one: a reset in between destroys the
    // shared handler, so no member may be touched until the numbers are found equal.
    const unsigned generation = g_generation;
    Log::Info("Requesting For Online File");
    const std::string package = PackageIdentifier();
    std::string url;
    std::shared_ptr<engine::WebRequest> request;
    bool packageRead = false;
    // A refused identifier skips the package request; packageRead stays false, so the default
    // document is read instead.
    if (IsPlainPackageIdentifier(package)) {
        url = PackageDocumentURL(package);
        request = engine::WebRequest::Get(url, RequestOptions());
        co_await request;
        if (generation != g_generation) co_return;
        if (!request->error().empty()) {
            Log::Info("Ad settings request " + QuoteForLog(url) +
                      " failed: " + QuoteForLog(request->error()));
        } else {
            Log::Info("Tring To Read From" + QuoteForLog(url));
            Log::Info(QuoteForLog(request->text()));
            // A page that holds no settings at all (a proxy's error page) counts as no answer.
            const TextRead read = ReadSettingsText(request->text());
            // Refused ends the whole read: the default document is not requested and
            // AdFileDidLoaded is not called.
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
            Log::Info("Ad settings request " + QuoteForLog(defaultUrl) +
                      " failed: " + QuoteForLog(fallback->error()));
            Log::Error("Error Retrieving Server Ads File");
        } else {
            Log::Info(QuoteForLog(fallback->text()));
            const TextRead read = ReadSettingsText(fallback->text());
            if (read == TextRead::Refused) co_return;
            if (read == TextRead::NotSettings) Log::Error("Error Retrieving Server Ads File");
        }
    }
    Log::Info("Ad settings read done");
    // Reached with fresh settings and also when both requests failed, in which case the settings
    // loaded earlier stay in use.
    AdInitializer::AdFileDidLoaded();
}

// The name is taken by value so that it lives in the coroutine's own frame; a reference could
// dangle while the request is pending.
engine::Coroutine AdvertisementHandler::GetBrandDetailOnline(std::string BrandSTR) {
    const unsigned generation = g_generation;
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(BrandFileURL(), RequestOptions());
    co_await request;
    if (generation != g_generation) co_return;
    if (!request->error().empty()) {
        Log::Info("Brand file request " + QuoteForLog(request->url()) +
                  " failed: " + QuoteForLog(request->error()));
        Log::Warning("Error Reading Brand File Online");
    } else {
        pugi::xml_document doc;
        if (auto problem = ParseDocumentText(request->text(), doc))
            Log::Error("Brand file is " + *problem + "; the brand stays as it was");
        else
            LoadBrandSettingsFromXMLDocument(doc, BrandSTR);
    }
    Log::Info("Brand read done");
    // Runs whether the brand was read, refused or unreachable, so the ads start with the earlier
    // brand if need be.
    AdInitializer::InitializeAndLoadAllAds();
}

// ---- node-list helpers ----

std::optional<std::string> AdvertisementHandler::GetNamedTagFromNodeList(
    const std::vector<pugi::xml_node>& List, const char* key) {
    // An empty list gives an empty string, while a first node without the attribute gives no
    // value, so callers can tell the two apart. Later nodes are not looked at.
    if (List.empty()) return std::string();
    pugi::xml_attribute a = List.front().attribute(key);
    if (!a) return std::nullopt;
    return std::string(a.value());
}

std::optional<std::string> AdvertisementHandler::GetValueFromInnerNode(
    const std::vector<pugi::xml_node>& list, const char* key) {
    return adsettings::IdValueAmong(list, key);
}

int AdvertisementHandler::GetAdvertisementTypeNodesCountInNodes(
    const std::vector<pugi::xml_node>& AdvertisementTypeNodeList) {
    return adsettings::CountAdvertisementTypeElements(AdvertisementTypeNodeList);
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
    // The zunk:: prefix picks the free function; without it the member would call itself without
    // end.
    return zunk::IsPlainPackageIdentifier(package);
}

std::string AdvertisementHandler::GetAdSettingsPersistanceSotorageLocalFilePath() const {
    const std::string package = PackageIdentifier();
    // The check stands before the identifier becomes a file name. The empty result tells callers
    // to skip the file: ReadLocalSettings treats it as missing and ReplaceLocalXMLFileWithFileData
    // returns false.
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
    // The identifier goes in unescaped, so callers must pass it through IsPlainPackageIdentifier
    // first, as LoadAdvertisementSettingsOnline does.
    return PublisherConfig::AdSettingsServerURL() + "advertisement_settings/" + std::string(package) + ".xml";
}

std::string AdvertisementHandler::DefaultDocumentURL(std::string_view brandName) {
    // The brand name may hold characters that a URL cannot, so it is escaped: the name Two Words
    // asks for Default_Two%20Words.xml.
    return PublisherConfig::AdSettingsServerURL() + "advertisement_settings/Default_" +
           PercentEncode(brandName) + ".xml";
}

std::string AdvertisementHandler::BrandFileURL() {
    return PublisherConfig::AdSettingsServerURL() + "advertisement_settings/ApplicationBrands.xml";
}

// The last resort of the local chain. It has to keep the rules of ParseSettings, or the next start
// would refuse the saved copy and could end up here again. The shares of each of its four events
// add up to 100.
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

// Names are compared without regard to ASCII case, and one that is not in the table gives Default
// rather than an error.
AdvertisementEventType AdvertisementHandler::GetAdEventType(std::string_view AdEventName) {
    AdvertisementEventType type = AdvertisementEventType::Default;
    for (const auto& [name, value] : EngineEnumTable(AdvertisementEventType{}).entries)
        if (engine::ascii::EqualsIgnoreCase(name, AdEventName))
            return static_cast<AdvertisementEventType>(value);
    return type;
}

// An unknown name gives Admob, so a caller that must reject unknown networks has to check the name
// itself.
AdvertisementType AdvertisementHandler::GetAdType(std::string_view AdName) {
    for (const auto& [name, value] : EngineEnumTable(AdvertisementType{}).entries)
        if (engine::ascii::EqualsIgnoreCase(name, AdName)) return static_cast<AdvertisementType>(value);
    return AdvertisementType::Admob;
}

void AdvertisementHandler::ResetClassState() {
    // A pending server read holds the old number and ends at its next check instead of using the
    // destroyed handler.
    ++g_generation;
    instance.reset();
}

ENGINE_REFLECT(AdvertisementHandler) {
    ENGINE_METHOD(GetInstance);
    ENGINE_RESET(&AdvertisementHandler::ResetClassState);
}

}  // namespace zunk
