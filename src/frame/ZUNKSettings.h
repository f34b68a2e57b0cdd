#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "frame/ApplicationBrand.h"
#include "platform/core/Reflection.h"

namespace zunk {

// The application's identity and service ids (built-in resource "ZUNK Ids"): package, name,
// version, the ad and analytics ids per platform, and the brand it starts with. Loaded once per
// run on first use; setters (the ad settings documents use them) change the loaded record for the
// rest of the run only. A new record's texts are placeholders equal to their field names.
class ZUNKSettings {
    ENGINE_CLASS(ZUNKSettings)
public:
    static constexpr const char* kResourceName = "ZUNK Ids";
    // The "kind" a resource must name to be read as this record.
    static constexpr const char* kKind = "ZUNKSettings";

    ApplicationBrand Brand;
    std::string ANDROID_PACKAGE = "ANDROID_PACKAGE";
    std::string NAME = "NAME";
    std::string BUNDLE_VERSION = "BUNDLE_VERSION";
    std::string FLURRY_API_ANDROID = "FLURRY_API_ANDROID";
    float AD_SHOW_DELAY = 60.0f;  // s of scaled time between two ads
    std::string UNITY_ADS_ANDROID = "UNITY_ADS_ANDROID";
    std::string UNITY_PROJECT_ID_ANDROID = "UNITY_ADS_ANDROID";
    std::string AD_UNIT_ID_ANDROID = "AD_UNIT_ID_ANDROID";
    std::string AD_UNIT_ID_INTERSTETIAL_ANDROID = "AD_UNIT_ID_INTERSTETIAL_ANDROID";
    std::string VUNGLE_APP_ID_ANDROID = "VUNGLE_APP_ID_ANDROID";
    std::string VUNGLE_PLACEMENT_REFERENCE_ID_ANDROID = "VUNGLE_PLACEMENT_REFERENCE_ID_ANDROID";
    std::string VUNGLE_APP_ID_IOS = "VUNGLE_APP_ID_IOS";
    std::string VUNGLE_PLACEMENT_REFERENCE_ID_IOS = "VUNGLE_PLACEMENT_REFERENCE_ID_IOS";
    std::string ADCOLONY_APP_ID_ANDROID = "ADCOLONY_APP_ID_ANDROID";
    std::string ADCOLONY_APP_ID_IOS = "ADCOLONY_APP_ID_IOS";
    std::string ADCOLONY_APP_ZONE_ID_ANDROID = "ADCOLONY_APP_ZONE_ID_ANDROID";
    std::string ADCOLONY_APP_ZONE_ID_IOS = "ADCOLONY_APP_ZONE_ID_IOS";
    std::string IOS_APP_ID = "IOS_APP_ID";
    std::string FLURRY_API_IOS = "FLURRY_API_IOS";
    std::string UNITY_ADS_IOS = "UNITY_ADS_IOS";
    std::string AD_UNIT_ID_IOS = "AD_UNIT_ID_IOS";
    std::string AD_UNIT_ID_INTERSTETIAL_IOS = "AD_UNIT_ID_INTERSTETIAL_IOS";
    std::string UNITY_PROJECT_ID_IOS = "UNITY_ADS_ANDROID";
    std::string GOOGLE_ANALYTICS_TRACKER_ID_IOS = "GOOGLE_ANALYTICS_TRACKER_ID_IOS";
    std::string GOOGLE_ANALYTICS_TRACKER_ID_ANDROID = "GOOGLE_ANALYTICS_TRACKER_ID_ANDROID";

    // The loaded record: the resource when it is a record of this kind, else the defaults.
    static ZUNKSettings& Instance();
    static bool IsLoaded();

    // The record's own brand: a holder of this reference sees later SetApplicationBrand calls.
    static ApplicationBrand& getBrand();
    // Copies every field of B into the loaded record's brand; the brand object stays the same.
    static void SetApplicationBrand(ApplicationBrand B);

    static std::string getANDROID_PACKAGE();
    static std::string getNAME();
    static std::string getBUNDLE_VERSION();
    static std::string getFLURRY_API_ANDROID();
    static float getAD_SHOW_DELAY();
    static std::string getUNITY_ADS_ANDROID();
    static std::string getUNITY_PROJECT_ID_ANDROID();
    static std::string getAD_UNIT_ID_ANDROID();
    static std::string getAD_UNIT_ID_INTERSTETIAL_ANDROID();
    static std::string getVUNGLE_APP_ID_ANDROID();
    static std::string getVUNGLE_PLACEMENT_REFERENCE_ID_ANDROID();
    static std::string getVUNGLE_APP_ID_IOS();
    static std::string getVUNGLE_PLACEMENT_REFERENCE_ID_IOS();
    static std::string getADCOLONY_APP_ID_ANDROID();
    static std::string getADCOLONY_APP_ID_IOS();
    static std::string getADCOLONY_APP_ZONE_ID_ANDROID();
    static std::string getADCOLONY_APP_ZONE_ID_IOS();
    static std::string getIOS_APP_ID();
    static std::string getFLURRY_API_IOS();
    static std::string getUNITY_ADS_IOS();
    static std::string getAD_UNIT_ID_IOS();
    static std::string getAD_UNIT_ID_INTERSTETIAL_IOS();
    static std::string getUNITY_PROJECT_ID_IOS();
    static std::string getGOOGLE_ANALYTICS_TRACKER_ID_IOS();
    static std::string getGOOGLE_ANALYTICS_TRACKER_ID_ANDROID();

    static void SetANDROID_PACKAGE(std::string id);
    static void SetNAME(std::string id);
    static void SetBUNDLE_VERSION(std::string id);
    static void SetFLURRY_API_ANDROID(std::string id);
    static void SetAD_SHOW_DELAY(float id);
    static void SetUNITY_ADS_ANDROID(std::string id);
    static void SetUNITY_PROJECT_ID_ANDROID(std::string id);
    static void SetAD_UNIT_ID_ANDROID(std::string id);
    static void SetAD_UNIT_ID_INTERSTETIAL_ANDROID(std::string id);
    static void SetVUNGLE_APP_ID_ANDROID(std::string id);
    static void SetVUNGLE_PLACEMENT_REFERENCE_ID_ANDROID(std::string id);
    static void SetVUNGLE_APP_ID_IOS(std::string id);
    static void SetVUNGLE_PLACEMENT_REFERENCE_ID_IOS(std::string id);
    static void SetADCOLONY_APP_ID_ANDROID(std::string id);
    static void SetADCOLONY_APP_ID_IOS(std::string id);
    static void SetADCOLONY_APP_ZONE_ID_ANDROID(std::string id);
    static void SetADCOLONY_APP_ZONE_ID_IOS(std::string id);
    static void SetIOS_APP_ID(std::string id);
    static void SetFLURRY_API_IOS(std::string id);
    static void SetUNITY_ADS_IOS(std::string id);
    static void SetAD_UNIT_ID_IOS(std::string id);
    static void SetAD_UNIT_ID_INTERSTETIAL_IOS(std::string id);
    static void SetUNITY_PROJECT_ID_IOS(std::string id);
    static void SetGOOGLE_ANALYTICS_TRACKER_ID_IOS(std::string id);
    static void SetGOOGLE_ANALYTICS_TRACKER_ID_ANDROID(std::string id);

    // Authoring hook; nothing to do at run time.
    static void DirtyEditor();

    // Reads a record from a resource's JSON text: an object whose "kind" (or "type") is kKind.
    // Missing members keep their defaults; a member of the wrong type is logged and skipped.
    // nullopt (logged) when the text is not such a record. `source` names it in log lines.
    static std::optional<ZUNKSettings> FromJson(std::string_view text, std::string_view source);

    // Back to "not loaded": the next use loads the resource again. A brand reference taken
    // before is no longer valid afterwards.
    static void ResetClassState();

private:
    static std::unique_ptr<ZUNKSettings> instance;
};

}  // namespace zunk
