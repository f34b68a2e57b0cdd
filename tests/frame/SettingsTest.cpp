/*
 * Checks the two settings records, ZUNKGameplaySettings and ZUNKSettings, from JSON resource to
 * getter, and then FrameRate and PersistentSingleton. A record is read on first use and stays
 * loaded until class-wide state is reset, so tests write their resource first and open a
 * LogCapture before the first getter, since complaints appear during that read. An unusable
 * resource falls back to the defaults with a log line, while bad members fall back one at a time.
 * A setter's value lasts until the next reset.
 */
#include <fstream>

#include "FrameFixture.h"
#include "frame/FrameRate.h"
#include "frame/PersistentSingleton.h"
#include "frame/ZUNKGameplaySettings.h"
#include "frame/ZUNKSettings.h"
#include "platform/core/Component.h"
#include "platform/core/SceneManager.h"
#include "platform/services/QualitySettings.h"
#include "platform/services/Resources.h"

using namespace engine;
using zunk::ZUNKGameplaySettings;
using zunk::ZUNKSettings;

namespace {

// The frame fixture plus a data folder of its own whose Resources the test writes.
class SettingsTest : public FrameTest {
protected:
    void SetUp() override {
        // The base SetUp comes first because it sets dataDir. Changing the data path after Boot
        // still works, as neither record has been read by then.
        FrameTest::SetUp();
        assets = dataDir / "assets";
        std::filesystem::create_directories(assets / "Resources");
        Application::SetDataPath(assets);
    }
    void TearDown() override { FrameTest::TearDown(); }
    // The temporary stream closes at the end of its statement, so the text is written out before
    // the cache is cleared. Without the clearing, a later load could return the text cached from
    // an earlier write. A record already loaded is not affected.
    void WriteResource(const std::string& file, const std::string& text) {
        std::ofstream(assets / "Resources" / file) << text;
        Resources::ClearCache();
    }
    std::filesystem::path assets;
};

// Calls a class method by name with its argument as text and returns the result as text, which
// lets one loop cover the whole list of ids. EXPECT is used because ASSERT returns without a value
// and so does not compile in a function that returns a string.
std::string Called(const TypeInfo& type, const std::string& method,
                   const std::optional<std::string>& argument = std::nullopt) {
    MethodResult result = CallClassMethod(type, method, argument);
    EXPECT_TRUE(result.ok) << type.name << "." << method;
    return result.value;
}

// Every id of ZUNKSettings that has a text getter and setter, in field order.
const char* const kTextIds[] = {
    "ANDROID_PACKAGE",
    "NAME",
    "BUNDLE_VERSION",
    "FLURRY_API_ANDROID",
    "UNITY_ADS_ANDROID",
    "UNITY_PROJECT_ID_ANDROID",
    "AD_UNIT_ID_ANDROID",
    "AD_UNIT_ID_INTERSTETIAL_ANDROID",
    "VUNGLE_APP_ID_ANDROID",
    "VUNGLE_PLACEMENT_REFERENCE_ID_ANDROID",
    "VUNGLE_APP_ID_IOS",
    "VUNGLE_PLACEMENT_REFERENCE_ID_IOS",
    "ADCOLONY_APP_ID_ANDROID",
    "ADCOLONY_APP_ID_IOS",
    "ADCOLONY_APP_ZONE_ID_ANDROID",
    "ADCOLONY_APP_ZONE_ID_IOS",
    "IOS_APP_ID",
    "FLURRY_API_IOS",
    "UNITY_ADS_IOS",
    "AD_UNIT_ID_IOS",
    "AD_UNIT_ID_INTERSTETIAL_IOS",
    "UNITY_PROJECT_ID_IOS",
    "GOOGLE_ANALYTICS_TRACKER_ID_IOS",
    "GOOGLE_ANALYTICS_TRACKER_ID_ANDROID",
};

// The first getter loads the record if nothing has yet, so a caller that wants the log lines must
// already hold a LogCapture. The reason passed in is attached to failures.
void ExpectGameplayDefaults(const std::string& why) {
    SCOPED_TRACE(why);
    EXPECT_EQ(ZUNKGameplaySettings::getTargetFrameRate(), 60);
    EXPECT_EQ(ZUNKGameplaySettings::getvSyncType(), 0);
    EXPECT_EQ(ZUNKGameplaySettings::getTotalNoOfLevels(), 10);
    EXPECT_FALSE(ZUNKGameplaySettings::getDailyRewardsAllowed());
    EXPECT_FALSE(ZUNKGameplaySettings::getAlwaysShowDailyRewardOnStart());
    EXPECT_FLOAT_EQ(ZUNKGameplaySettings::getHoursToCheckBeforeNextReward(), 24.0f);
    EXPECT_EQ(ZUNKGameplaySettings::getMAIN_MENU_NAME(), "MainMenu");
    EXPECT_EQ(ZUNKGameplaySettings::getButtonsTypeInLevelSelectionIndex(), 0);
    EXPECT_EQ(ZUNKGameplaySettings::Instance().ButtonsTypeInLevelSelection,
              zunk::SelectionScreenButtonsType::SimpleButtons);
    EXPECT_TRUE(ZUNKGameplaySettings::getProducts().empty());
}

void ExpectIdDefaults(const std::string& why) {
    SCOPED_TRACE(why);
    for (const char* id : kTextIds) {
        std::string expected = id;
        // An id's default is its own name, except that both Unity project ids default to
        // UNITY_ADS_ANDROID.
        if (expected == "UNITY_PROJECT_ID_ANDROID" || expected == "UNITY_PROJECT_ID_IOS")
            expected = "UNITY_ADS_ANDROID";
        EXPECT_EQ(Called(ZUNKSettings::StaticType(), std::string("get") + id), expected) << id;
    }
    EXPECT_FLOAT_EQ(ZUNKSettings::getAD_SHOW_DELAY(), 60.0f);
    EXPECT_EQ(ZUNKSettings::getBrand(), zunk::ApplicationBrand{});
}

TEST_F(SettingsTest, WithoutResourcesBothRecordsHoldTheirDefaults) {
    LogCapture log;
    ExpectGameplayDefaults("no GameplaySettings resource");
    ExpectIdDefaults("no ZUNK Ids resource");
    EXPECT_EQ(log.CountErrors(), 0) << "a missing resource is not an error";
}

TEST_F(SettingsTest, AResourceOfAnotherKindCountsAsMissing) {
    struct Case {
        const char* name;
        const char* file;
        const char* text;
        const char* logged;
    };
    // Where the text sets TotalLevels it says 3, so a record read in spite of its wrong form would
    // show 3 instead of the default 10.
    const Case cases[] = {
        {"the other record's kind", "GameplaySettings.json", R"({"kind": "ZUNKSettings", "TotalLevels": 3})",
         "is a \"ZUNKSettings\" record"},
        {"no kind at all", "GameplaySettings.json", R"({"TotalLevels": 3, "DailyRewards": true})",
         "names no record kind"},
        {"a kind that is not a text", "GameplaySettings.json", R"({"kind": 7, "TotalLevels": 3})",
         "names no record kind"},
        {"a list, not an object", "GameplaySettings.json", R"([{"kind": "ZUNKGameplaySettings"}])",
         "is not a JSON object"},
        {"broken JSON", "GameplaySettings.json", R"({"kind": "ZUNKGameplaySettings", "TotalLevels": )",
         "is not valid JSON"},
        {"an empty file", "GameplaySettings.json", "", "is not valid JSON"},
        {"another file format", "GameplaySettings.xml", "<ZUNKGameplaySettings TotalLevels=\"3\"/>",
         "is a .xml file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied because the last case writes an .xml file, and a .json left by the
        // case before it could be found in its place.
        std::filesystem::remove_all(assets / "Resources");
        std::filesystem::create_directories(assets / "Resources");
        WriteResource(c.file, c.text);
        // The second record gets the wrong kind in each round; its NAME of Wrong must not come
        // through.
        WriteResource("ZUNK Ids.json", std::string(R"({"kind": "ZUNKGameplaySettings", "NAME": "Wrong"})"));
        // Puts both records back to not loaded; otherwise the values of the first round would
        // answer in the later ones.
        TypeRegistry::ResetClassState();
        LogCapture log;
        ExpectGameplayDefaults(c.name);
        EXPECT_TRUE(log.Contains(c.logged)) << "expected a line with: " << c.logged;
        EXPECT_TRUE(log.Contains("Settings resource \"GameplaySettings\""));
        EXPECT_EQ(ZUNKSettings::getNAME(), "NAME");
        EXPECT_TRUE(log.Contains("Settings resource \"ZUNK Ids\" is a \"ZUNKGameplaySettings\" record"));
    }
}

// The library copies and compares documents recursively; a hostile nesting must be refused
// before it is built.
TEST_F(SettingsTest, AResourceNestedTooDeepIsRefusedAndTheDefaultsStand) {
    // This makes 200000 nested lists against a limit of 64, used once inside a member and once as
    // the whole document. The second is reported for its depth and not for being no object, so
    // depth is checked before the form.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    WriteResource("GameplaySettings.json", R"({"kind": "ZUNKGameplaySettings", "Products": )" + deep + "}");
    WriteResource("ZUNK Ids.json", deep);
    LogCapture log;
    ExpectGameplayDefaults("deep GameplaySettings");
    ExpectIdDefaults("deep ZUNK Ids");
    EXPECT_TRUE(log.Contains(
        "Settings resource \"GameplaySettings\" is nested deeper than 64 levels; using the defaults"));
    EXPECT_TRUE(
        log.Contains("Settings resource \"ZUNK Ids\" is nested deeper than 64 levels; using the defaults"));
}

TEST_F(SettingsTest, AResourceOfTheRightKindIsReadMemberByMember) {
    // An enum may be written as a name or a number: HalfOfRefreshRate reads as 2, and 1 reads as
    // ScrollableButtons. 4000000000 is a valid JSON number but above the largest int, 2147483647.
    WriteResource("GameplaySettings.json", R"({
        "kind": "ZUNKGameplaySettings",
        "Products": [
            {"ProductId": 0, "ProductName": "Nitro", "Consumeable": true, "AmmountToAddWhenPurchased": 3,
             "PurchaseWithCoins": true, "PriceInCoins": 500},
            "not an item",
            {"ProductId": 2, "ProductName": "Paint", "PurchaseWithDiamonds": true, "PriceInDiamonds": "many"}
        ],
        "vSync": "HalfOfRefreshRate",
        "TargetFrameRate": 30,
        "TotalLevels": 4000000000,
        "ButtonsTypeInLevelSelection": 1,
        "ButtonsTypeInLevelSelectionIndex": 2,
        "HoursToCheckBeforeNextReward": 12.5,
        "DailyRewards": "yes",
        "MAIN_MENU_NAME": "MainMenu_TB",
        "Colour": "red"
    })");
    LogCapture log;
    ZUNKGameplaySettings& s = ZUNKGameplaySettings::Instance();
    EXPECT_EQ(s.vSync, zunk::vSyncCountType::HalfOfRefreshRate);
    EXPECT_EQ(ZUNKGameplaySettings::getvSyncType(), 2);
    EXPECT_EQ(s.TargetFrameRate, 30);
    EXPECT_EQ(s.ButtonsTypeInLevelSelection, zunk::SelectionScreenButtonsType::ScrollableButtons);
    EXPECT_EQ(s.ButtonsTypeInLevelSelectionIndex, 2);
    EXPECT_FLOAT_EQ(s.HoursToCheckBeforeNextReward, 12.5f);
    EXPECT_EQ(s.MAIN_MENU_NAME, "MainMenu_TB");
    // Bad values keep the defaults and are named in the log; the rest of the record still counts.
    EXPECT_EQ(s.TotalLevels, 10);
    EXPECT_TRUE(log.Contains("member \"TotalLevels\" is not a whole number in range; kept 10"));
    EXPECT_FALSE(s.DailyRewards);
    EXPECT_TRUE(log.Contains("member \"DailyRewards\" is not true or false"));
    EXPECT_TRUE(log.Contains("unknown member \"Colour\""));

    ASSERT_EQ(s.Products.size(), 3u) << "a broken item keeps its place so later ids stay at their positions";
    EXPECT_EQ(s.Products[0].ProductName, "Nitro");
    EXPECT_TRUE(s.Products[0].Consumeable);
    EXPECT_EQ(s.Products[0].AmmountToAddWhenPurchased, 3);
    EXPECT_EQ(s.Products[0].PriceInCoins, 500);
    // The text in the second place becomes an item whose id is its position, 1.
    EXPECT_EQ(s.Products[1].ProductId, 1);
    EXPECT_TRUE(log.Contains("GameplaySettings.Products[1]: not an object"));
    EXPECT_EQ(s.Products[2].ProductName, "Paint");
    EXPECT_EQ(s.Products[2].PriceInDiamonds, 0);
    EXPECT_TRUE(log.Contains("GameplaySettings.Products[2]: member \"PriceInDiamonds\""));
    // Complaints about members are logged below error level, so a partly faulty record does not
    // count as an error.
    EXPECT_EQ(log.CountErrors(), 0);
}

TEST_F(SettingsTest, TheShippedResourcesDescribeThisGameWithoutAComplaint) {
    // Undoes the fixture's data path, so the game's own resources are read and not the test's
    // empty folder.
    Application::SetDataPath({});
    Resources::ClearCache();
    LogCapture log;
    const auto& products = ZUNKGameplaySettings::getProducts();
    EXPECT_EQ(ZUNKGameplaySettings::getTotalNoOfLevels(), 17);
    EXPECT_TRUE(ZUNKGameplaySettings::getDailyRewardsAllowed());
    ASSERT_GE(products.size(), 3u);
    for (std::size_t i = 0; i < products.size(); ++i) {
        SCOPED_TRACE(products[i].ProductName);
        EXPECT_EQ(products[i].ProductId, static_cast<int>(i));
        EXPECT_FALSE(products[i].ProductName.empty());
        EXPECT_TRUE(products[i].PurchaseWithCoins || products[i].PurchaseWithDiamonds);
        if (products[i].PurchaseWithCoins) {
            EXPECT_GT(products[i].PriceInCoins, 0);
        }
        if (products[i].PurchaseWithDiamonds) {
            EXPECT_GT(products[i].PriceInDiamonds, 0);
        }
    }
    EXPECT_EQ(ZUNKSettings::getANDROID_PACKAGE(), "com.zunkgames.zunkdrive");
    EXPECT_EQ(ZUNKSettings::getNAME(), "ZUNK Drive");
    EXPECT_FALSE(ZUNKSettings::getBUNDLE_VERSION().empty());
    EXPECT_NE(ZUNKSettings::getBUNDLE_VERSION(), "BUNDLE_VERSION");
    const zunk::ApplicationBrand& brand = ZUNKSettings::getBrand();
    EXPECT_EQ(brand.BrandName, "ZUNK Games");
    for (const std::string* link : {&brand.MoreAppURL_Android, &brand.MoreAppsURL_iOS, &brand.FB_URL,
                                    &brand.Twitter_URL, &brand.GPlus_URL})
        EXPECT_TRUE(link->starts_with("https://")) << *link;
    // Every id is authored: none is left at its placeholder.
    for (const char* id : kTextIds) {
        // A value equal to its id, or to UNITY_ADS_ANDROID for the two Unity project ids, is the
        // default and means that the resource did not supply the member.
        std::string value = Called(ZUNKSettings::StaticType(), std::string("get") + id);
        EXPECT_NE(value, id);
        EXPECT_NE(value, "UNITY_ADS_ANDROID") << id;
        EXPECT_FALSE(value.empty()) << id;
    }
    EXPECT_GT(ZUNKSettings::getAD_SHOW_DELAY(), 0.0f);
    // Any line fails here, not only errors. The message part runs only when the check fails, so
    // front() is not called on an empty list.
    EXPECT_EQ(log.Lines().size(), 0u) << "no member is misspelt or mistyped: " << log.Lines().front().text;
}

TEST_F(SettingsTest, EachGetterAndSetterByNameReachesItsOwnField) {
    // Distinct values everywhere, so a getter wired to a neighbouring field shows.
    for (const char* id : kTextIds)
        Called(ZUNKSettings::StaticType(), std::string("Set") + id, std::string("v-") + id);
    Called(ZUNKSettings::StaticType(), "SetAD_SHOW_DELAY", "7.5");
    // If the getter and setter of one id both used a neighbour's field, reading straight after
    // writing would pass; writing the whole list first makes the two collide.
    for (const char* id : kTextIds)
        EXPECT_EQ(Called(ZUNKSettings::StaticType(), std::string("get") + id), std::string("v-") + id);
    EXPECT_EQ(Called(ZUNKSettings::StaticType(), "getAD_SHOW_DELAY"), "7.5");
    // Read from the field itself, since two ids whose fields were swapped in both getter and
    // setter would still pass the loops above.
    EXPECT_EQ(ZUNKSettings::Instance().VUNGLE_PLACEMENT_REFERENCE_ID_IOS,
              "v-VUNGLE_PLACEMENT_REFERENCE_ID_IOS");

    Called(ZUNKGameplaySettings::StaticType(), "SetMAIN_MENU_NAME", "MainMenu_TB");
    Called(ZUNKGameplaySettings::StaticType(), "SetSelectionScreenButtonsType", "CustomIndex");
    EXPECT_EQ(Called(ZUNKGameplaySettings::StaticType(), "getMAIN_MENU_NAME"), "MainMenu_TB");
    EXPECT_EQ(ZUNKGameplaySettings::Instance().ButtonsTypeInLevelSelection,
              zunk::SelectionScreenButtonsType::CustomIndex);
}

TEST_F(SettingsTest, RecordsLoadOncePerRunAndSettersLastForTheRunOnly) {
    WriteResource("ZUNK Ids.json", R"({"kind": "ZUNKSettings", "ANDROID_PACKAGE": "com.example.first"})");
    // IsLoaded only reports; the getter on the next line is what reads the file.
    EXPECT_FALSE(ZUNKSettings::IsLoaded());
    EXPECT_EQ(ZUNKSettings::getANDROID_PACKAGE(), "com.example.first");
    EXPECT_TRUE(ZUNKSettings::IsLoaded());
    ZUNKSettings::SetANDROID_PACKAGE("com.example.changed");
    // WriteResource also clears the resource cache, so the old value seen next comes from the
    // loaded record.
    WriteResource("ZUNK Ids.json", R"({"kind": "ZUNKSettings", "ANDROID_PACKAGE": "com.example.second"})");
    EXPECT_EQ(ZUNKSettings::getANDROID_PACKAGE(), "com.example.changed")
        << "loaded once; the file is not re-read";

    Restart();  // class-wide state back to "not loaded"
    EXPECT_FALSE(ZUNKSettings::IsLoaded());
    EXPECT_EQ(ZUNKSettings::getANDROID_PACKAGE(), "com.example.second");
}

TEST_F(SettingsTest, GetProductsFillsInCountsStoredOnAnEarlierRun) {
    WriteResource("GameplaySettings.json", R"({"kind": "ZUNKGameplaySettings", "Products": [
        {"ProductId": 0, "ProductName": "A", "Consumeable": true},
        {"ProductId": 1, "ProductName": "B", "Consumeable": true},
        {"ProductId": 2, "ProductName": "C", "Consumeable": true, "PurchasedCount": 99}]})");
    // A stored count of 7 competes with 99 in the resource: Instance shows 99, and getProducts
    // replaces it with 7 and gives 0 to an item without a stored key.
    PlayerPrefs::SetInt("Product2", 7);
    rt->Step();  // committed at the frame's end
    Restart();
    EXPECT_EQ(ZUNKGameplaySettings::Instance().Products[2].PurchasedCount, 99)
        << "the record alone is not refreshed";
    std::vector<zunk::ProductInfo>& products = ZUNKGameplaySettings::getProducts();
    EXPECT_EQ(products[2].PurchasedCount, 7);
    EXPECT_EQ(products[0].PurchasedCount, 0);

    // The list is the record's own: a reward paid through it is seen by the next reader.
    products[1].UpdatePurchase();
    // Changed without touching the record: getProducts reads the store again when called, so the
    // next call gives 8. Item 1 still reads 1 because UpdatePurchase stored its count as well as
    // raising the field.
    PlayerPrefs::SetInt("Product2", 8);
    EXPECT_EQ(ZUNKGameplaySettings::getProducts()[1].PurchasedCount, 1);
    EXPECT_EQ(ZUNKGameplaySettings::getProducts()[2].PurchasedCount, 8);
}

TEST_F(SettingsTest, RefreshProductIdsNumbersItemsByPosition) {
    ZUNKGameplaySettings record;
    record.Products.resize(4);
    // The 9 and the -1 are out of step with their positions; both are replaced, giving 0, 1, 2, 3.
    record.Products[0].ProductId = 9;
    record.Products[3].ProductId = -1;
    record.RefreshProductIds();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(record.Products[static_cast<std::size_t>(i)].ProductId, i);
}

TEST_F(SettingsTest, SetApplicationBrandIsSeenThroughAReferenceHeldBefore) {
    WriteResource("ZUNK Ids.json", R"({"kind": "ZUNKSettings",
        "Brand": {"BrandName": "Old", "FB_URL": "https://facebook.com/old", "AppLovinAppID": "old-key"}})");
    const zunk::ApplicationBrand* selected = &ZUNKSettings::getBrand();  // what the ad controller holds
    ASSERT_EQ(selected->BrandName, "Old");

    zunk::ApplicationBrand next{"ZUNK Games",
                                "https://play.google.com/store/apps/developer?id=ZUNK",
                                "https://apps.apple.com/developer/zunk",
                                "https://facebook.com/zunk",
                                "https://twitter.com/zunk",
                                "https://youtube.com/@zunk",
                                "new-key"};
    ZUNKSettings::SetApplicationBrand(next);
    // SetApplicationBrand must copy into the existing object. Putting another object in its place
    // would leave the holder of an earlier reference with the old brand or a dangling pointer.
    EXPECT_EQ(&ZUNKSettings::getBrand(), selected) << "the brand object stays the same";
    EXPECT_EQ(*selected, next);

    // Every field is copied, an empty one included.
    zunk::ApplicationBrand other;
    // Only the name is set, so a setter that skipped empty fields would leave the previous links
    // and key in place.
    other.BrandName = "Other";
    ZUNKSettings::SetApplicationBrand(other);
    EXPECT_EQ(selected->BrandName, "Other");
    EXPECT_EQ(selected->FB_URL, "");
    EXPECT_EQ(selected->AppLovinAppID, "");
}

TEST_F(SettingsTest, FrameRateAppliesItsChoicesWhenItStarts) {
    auto* fr = GameObject::Create("Frame")->AddComponent<zunk::FrameRate>();
    EXPECT_EQ(fr->vSync, zunk::vSyncCountType::DontvSync);
    EXPECT_EQ(fr->TargetFrameRate, 60);
    // Set after AddComponent and before the first frame: the component applies its fields when it
    // starts, not when it is added. The sync count of 1 set below must be replaced by 2.
    fr->vSync = zunk::vSyncCountType::HalfOfRefreshRate;
    fr->TargetFrameRate = 30;
    QualitySettings::SetVSyncCount(1);
    rt->Step();
    EXPECT_EQ(QualitySettings::vSyncCount(), 2);
    EXPECT_EQ(Application::targetFrameRate(), 30);
}

// Two scenes that each hold a persistent singleton object.
void BuildSingletonScene(const char* object) {
    GameObject::Create(object)->AddComponent<zunk::PersistentSingleton>();
}

TEST_F(SettingsTest, OnlyTheFirstPersistentSingletonSurvives) {
    // The two scenes use different object names so the survivor can be told from the copy.
    SceneManager::Register("SingletonA", [] { BuildSingletonScene("KeeperA"); });
    SceneManager::Register("SingletonB", [] { BuildSingletonScene("CopyB"); });
    LogCapture log;
    SceneManager::LoadScene("SingletonA");
    rt->Step();
    GameObject* keeper = GameObject::Find("KeeperA");
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(zunk::PersistentSingleton::Instance(), keeper->GetComponent<zunk::PersistentSingleton>());

    SceneManager::LoadScene("SingletonB");
    rt->Step();
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "SingletonB");
    EXPECT_EQ(GameObject::Find("KeeperA"), keeper) << "kept across the scene change";
    // The search covers inactive objects too, since a copy that was merely switched off would
    // still exist.
    EXPECT_EQ(GameObject::FindIncludingInactive("CopyB"), nullptr) << "the later copy removed itself";
    // One line after two instances have been created: the copy goes away without logging it.
    EXPECT_EQ(log.Count("This Will Get Called One Time Only, No Matter What Happens"), 1);

    SceneManager::LoadScene("SingletonA");  // back again: its copy goes too
    rt->Step();
    EXPECT_EQ(GameObject::Find("KeeperA"), keeper);
    // One object in total: the keeper outlived both changes and the second KeeperA is gone, which
    // finding it by name alone could not show.
    EXPECT_EQ(rt->Objects().size(), 1u);
}

TEST_F(SettingsTest, PersistentSingletonInstanceCreatesOneWhenThereIsNone) {
    LogCapture log;
    // No scene holds one here, so asking for the instance creates it. The second call returns the
    // same one and logs nothing more.
    zunk::PersistentSingleton* made = zunk::PersistentSingleton::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name, "PersistentSingleton");
    EXPECT_EQ(zunk::PersistentSingleton::Instance(), made);
    EXPECT_EQ(log.Count("This Will Get Called One Time Only"), 1);
    // Loading another scene would destroy an ordinary object; the one created on demand has to
    // persist just like one placed in a scene.
    SceneManager::Register("Empty", [] {});
    SceneManager::LoadScene("Empty");
    rt->Step();
    EXPECT_EQ(zunk::PersistentSingleton::Instance(), made);
}

}  // namespace
