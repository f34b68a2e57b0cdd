#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/ProductInfo.h"
#include "frame/SelectionScreenButtonsType.h"
#include "frame/vSyncCountType.h"
#include "platform/core/Reflection.h"

namespace zunk {

// The gameplay settings authored with the game (built-in resource "GameplaySettings"): products,
// frame rate, level count, level-selection style, daily-reward rules and the main menu scene.
// Loaded once per run on first use; setters change the loaded record for the rest of the run.
class ZUNKGameplaySettings {
    ENGINE_CLASS(ZUNKGameplaySettings)
public:
    static constexpr const char* kResourceName = "GameplaySettings";
    // The "kind" a resource must name to be read as this record.
    static constexpr const char* kKind = "ZUNKGameplaySettings";

    // A new record holds the values used when the resource is missing.
    std::vector<ProductInfo> Products;
    vSyncCountType vSync = vSyncCountType::DontvSync;
    int TargetFrameRate = 60;  // frames per second
    int TotalLevels = 10;
    SelectionScreenButtonsType ButtonsTypeInLevelSelection = SelectionScreenButtonsType::SimpleButtons;
    int ButtonsTypeInLevelSelectionIndex = 0;
    bool AlwaysShowDailyRewardOnStart = false;
    float HoursToCheckBeforeNextReward = 24.0f;  // h
    bool DailyRewards = false;
    std::string MAIN_MENU_NAME = "MainMenu";

    // The loaded record: the resource when it is a record of this kind, else the defaults.
    static ZUNKGameplaySettings& Instance();
    static bool IsLoaded();

    // Every item's owned count is refreshed from the preference store before the list is returned.
    // The items are the record's own, so a purchase through them changes the run's list.
    static std::vector<ProductInfo>& getProducts();
    static int getTargetFrameRate();
    static int getTotalNoOfLevels();
    static int getvSyncType();
    static int getButtonsTypeInLevelSelectionIndex();
    static bool getAlwaysShowDailyRewardOnStart();
    static float getHoursToCheckBeforeNextReward();
    static bool getDailyRewardsAllowed();
    static std::string getMAIN_MENU_NAME();

    static void SetSelectionScreenButtonsType(SelectionScreenButtonsType t);
    static void SetMAIN_MENU_NAME(std::string id);

    // Item ids become their positions in Products (authoring).
    void RefreshProductIds();
    // Authoring hook; nothing to do at run time.
    static void DirtyEditor();

    // Reads a record from a resource's JSON text: an object whose "kind" (or "type") is kKind.
    // Missing members keep their defaults; a member of the wrong type is logged and skipped.
    // nullopt (logged) when the text is not such a record. `source` names it in log lines.
    static std::optional<ZUNKGameplaySettings> FromJson(std::string_view text, std::string_view source);

    // Back to "not loaded": the next use loads the resource again.
    static void ResetClassState();

private:
    static std::unique_ptr<ZUNKGameplaySettings> instance;
};

}  // namespace zunk
