#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "ads/AdvertisementEvent.h"
#include "ads/AdvertisementTypes.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Reflection.h"

namespace zunk {

// Owns the ad settings document: the events and their draws, the failure order, the brand name.
// One class-wide instance, created on first use, which loads the best local source at once
// (local copy, else the asset copy, else the built-in text). The server reads are coroutines the
// ad controller starts on its own object; they end by calling AdInitializer::AdFileDidLoaded and
// AdInitializer::InitializeAndLoadAllAds.
//
// Every document is parsed and checked in full before anything is applied, so a document that
// breaks a rule leaves the settings loaded before it untouched.
class AdvertisementHandler {
    ENGINE_CLASS(AdvertisementHandler)
public:
    // The one handler. Logs "returning instance" on every successful call. Returns nullptr when
    // the local chain fails (a local or asset copy that is well-formed but breaks a rule): the
    // instance stays empty and the next call tries the chain again. The caller logs
    // "Error Initializing Ads" and starts no server read.
    static AdvertisementHandler* GetInstance();
    static std::unique_ptr<AdvertisementHandler> instance;

    std::string PersistanceStoragePath;
    std::vector<AdvertisementEvent> AdEvents;
    std::vector<AdvertisementType> FailureStack;
    std::string ApplicationBrandNameSTR;

    // ---- server reads: start each with StartCoroutine on the controller's object ----
    // The package's document, else the brand's default document; then AdFileDidLoaded, unless
    // a received document failed to load.
    engine::Coroutine LoadAdvertisementSettingsOnline();
    // The brand file; then InitializeAndLoadAllAds in every case.
    engine::Coroutine GetBrandDetailOnline(std::string BrandSTR);

    // ---- the event choice ----
    AdvertisementEvent* GetAdvertisementEventWithType(AdvertisementEventType type);
    AdvertisementType GetAdTypeToShowAtAdEvent(AdvertisementEventType type);
    bool TestExistanceIconAdAtAdEvent(AdvertisementEventType type);

    // ---- loading ----
    // Parses `data`, loads it, and only then writes it as the local copy. False when the text is
    // not well-formed or breaks a rule (nothing changes then).
    bool ReadFileFromXMLData(const std::string& data);
    // Replaces the local copy atomically (temporary file in the same folder, flushed to disk,
    // then renamed over the old one). False, logged, when it cannot be written.
    bool ReplaceLocalXMLFileWithFileData(const std::string& serverdata);
    // False, logged, when the document breaks a rule; the settings then stay as they were.
    bool LoadAdsSettingsFromXMLDocument(const pugi::xml_document& newXml);
    // Applies the entry of the brand file named BrandSTR. False when the file breaks a rule.
    bool LoadBrandSettingsFromXMLDocument(const pugi::xml_document& newXml, const std::string& BrandSTR);

    // The same checks a load applies to a settings text (UTF-8, well-formed XML, every rule of
    // the format, and holding an ad event, an id block or a delay), with no setting, file or log
    // line touched. The problems found, empty when the text would load; the loader stops at the
    // first broken rule, so there is at most one rule problem.
    static std::vector<std::string> CheckDocumentText(std::string_view text);
    // The same for a brand file, checking every brand as the load checks the one it selects.
    static std::vector<std::string> CheckBrandFileText(std::string_view text);

    // The two local paths; empty when the package identifier is refused for file paths.
    std::string GetAdSettingsPersistanceSotorageLocalFilePath() const;
    std::string GetAdSettingsAssetsFilePath() const;
    // The built-in settings text.
    static std::string GetFileXMLData();

    // Name tables, compared after lowering the letter case. An unknown event name gives
    // Default; an unknown network name gives Admob; "none" gives NONE.
    static AdvertisementEventType GetAdEventType(std::string_view AdEventName);
    static AdvertisementType GetAdType(std::string_view AdName);

    // Node-list helpers of the format. The attribute `key` of the first element of List: empty
    // text for an empty list, nullopt when that element lacks the attribute (a broken rule).
    static std::optional<std::string> GetNamedTagFromNodeList(const std::vector<pugi::xml_node>& List,
                                                              const char* key);
    // Among the <AdvertisementIDName> elements of list, the text of the child <Value> of the first
    // whose Name is key; nullopt when there is none.
    static std::optional<std::string> GetValueFromInnerNode(const std::vector<pugi::xml_node>& list,
                                                            const char* key);
    static int GetAdvertisementTypeNodesCountInNodes(
        const std::vector<pugi::xml_node>& AdvertisementTypeNodeList);

    // Letters, digits, '.' and '_' only (and not empty, not "." or ".."): the only package
    // identifiers that may name a file or a server path.
    static bool IsPlainPackageIdentifier(std::string_view package);

    // The server addresses of the three documents (the brand name is percent-encoded).
    static std::string PackageDocumentURL(std::string_view package);
    static std::string DefaultDocumentURL(std::string_view brandName);
    static std::string BrandFileURL();

    static void ResetClassState();

    // Created by GetInstance; public so tests and tools can hold a handler of their own.
    AdvertisementHandler();
    // Whether the local chain loaded (false: GetInstance drops this handler).
    bool Loaded() const { return loaded_; }

private:
    // How a settings text read from the server ended: loaded (and saved as the local copy), not a
    // settings document at all (counts as no answer), or refused for a broken rule.
    enum class TextRead { Loaded, NotSettings, Refused };
    TextRead ReadSettingsText(const std::string& data);

    bool RunLocalChain();
    static std::string PackageIdentifier();
    static std::string CurrentBrandName();

    bool loaded_ = false;
};

}  // namespace zunk
