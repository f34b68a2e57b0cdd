/*
 * Builds the gameplay settings from a JSON resource and serves them from one shared record. The
 * first call to Instance, directly or through a getter or setter, runs FromJson, which reads the
 * products, has ProductInfo::CheckList correct them and then reads the remaining members. If that
 * yields nothing, a default record takes its place. Setters change only the record in memory, and
 * ResetClassState drops it together with those changes.
 */
#include "frame/ZUNKGameplaySettings.h"

#include "frame/JsonRecordReader.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/services/Resources.h"

namespace zunk {

// Null until first use. It owns the record, so references obtained from Instance or getProducts
// dangle once it is reset.
std::unique_ptr<ZUNKGameplaySettings> ZUNKGameplaySettings::instance;

namespace {

// Absent members keep the ProductInfo defaults. An entry at position 2 without a ProductId
// therefore has id 0: ReadProducts warns about the position, and CheckList stops its sale if an
// earlier item has id 0 too.
ProductInfo ReadProduct(const nlohmann::json& object, const std::string& where) {
    ProductInfo item;
    JsonRecordReader reader(object, where);
    reader.Read("ProductId", item.ProductId);
    reader.Read("ProductName", item.ProductName);
    reader.Read("Consumeable", item.Consumeable);
    reader.Read("AmmountToAddWhenPurchased", item.AmmountToAddWhenPurchased);
    // The owned count lives in the preference store; an authored one is only a starting cache.
    reader.Read("PurchasedCount", item.PurchasedCount);
    reader.Read("PurchaseWithCoins", item.PurchaseWithCoins);
    reader.Read("PurchaseWithDiamonds", item.PurchaseWithDiamonds);
    reader.Read("PriceInCoins", item.PriceInCoins);
    reader.Read("PriceInDiamonds", item.PriceInDiamonds);
    reader.ReportUnknownMembers();
    return item;
}

void ReadProducts(JsonRecordReader& reader, std::vector<ProductInfo>& products) {
    const nlohmann::json* list = reader.Member("Products");
    // Without a usable list the settings still load, with no products.
    if (!list) return;
    if (!list->is_array()) {
        reader.Warn("Products", "is not an array; no products");
        return;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string where = reader.where() + ".Products[" + std::to_string(i) + "]";
        const nlohmann::json& entry = (*list)[i];
        if (!entry.is_object()) {
            // Kept as an empty item so the positions of the items after it, their ids, stay put.
            JsonRecordReader::Warn(where, "", "not an object; kept as an empty item");
            ProductInfo empty;
            // Left at the default 0, the id would clash with that of the first item. The blank
            // name later makes CheckList mark this entry as not sold.
            empty.ProductId = static_cast<int>(i);
            products.push_back(empty);
            continue;
        }
        ProductInfo item = ReadProduct(entry, where);
        // The mismatch is only reported and the authored id stays, since it forms the preference
        // key: an entry at position 2 with id 7 keeps its count under "Product7".
        if (item.ProductId != static_cast<int>(i))
            JsonRecordReader::Warn(where, "",
                                   "ProductId " + std::to_string(item.ProductId) +
                                       " differs from its position; ids should equal positions");
        products.push_back(std::move(item));
    }
}

}  // namespace

std::optional<ZUNKGameplaySettings> ZUNKGameplaySettings::FromJson(std::string_view text,
                                                                   std::string_view source) {
    auto parsed = JsonRecordReader::ParseRecord(text, kKind, source);
    if (!parsed) return std::nullopt;
    ZUNKGameplaySettings record;
    JsonRecordReader reader(*parsed, std::string(source));
    ReadProducts(reader, record.Products);
    // Needs the complete list, as duplicate ids show only by comparing items, and runs before the
    // record is handed out.
    ProductInfo::CheckList(record.Products, source);
    reader.Read("vSync", record.vSync);
    reader.Read("TargetFrameRate", record.TargetFrameRate);
    reader.Read("TotalLevels", record.TotalLevels);
    reader.Read("ButtonsTypeInLevelSelection", record.ButtonsTypeInLevelSelection);
    reader.Read("ButtonsTypeInLevelSelectionIndex", record.ButtonsTypeInLevelSelectionIndex);
    reader.Read("AlwaysShowDailyRewardOnStart", record.AlwaysShowDailyRewardOnStart);
    reader.Read("HoursToCheckBeforeNextReward", record.HoursToCheckBeforeNextReward);
    reader.Read("DailyRewards", record.DailyRewards);
    reader.Read("MAIN_MENU_NAME", record.MAIN_MENU_NAME);
    reader.ReportUnknownMembers();
    return record;
}

ZUNKGameplaySettings& ZUNKGameplaySettings::Instance() {
    if (!instance) {
        if (const engine::Resource* resource = JsonRecordReader::JsonResource(kResourceName))
            if (auto record = FromJson(resource->text, kResourceName))
                instance = std::make_unique<ZUNKGameplaySettings>(std::move(*record));
        // The defaults are stored like a loaded record, so a missing or unusable resource is not
        // tried again on every call, only after a reset.
        if (!instance) instance = std::make_unique<ZUNKGameplaySettings>();
    }
    return *instance;
}

bool ZUNKGameplaySettings::IsLoaded() {
    // Asks without triggering a load, and is also true when the record holds only the defaults.
    return instance != nullptr;
}

std::vector<ProductInfo>& ZUNKGameplaySettings::getProducts() {
    std::vector<ProductInfo>& products = Instance().Products;
    // Counts may have been stored since the last call through another copy of an item, so the
    // cached ones are not relied on.
    for (ProductInfo& item : products) item.RefreshPurchasedCount();
    return products;
}

int ZUNKGameplaySettings::getTargetFrameRate() {
    return Instance().TargetFrameRate;
}
int ZUNKGameplaySettings::getTotalNoOfLevels() {
    return Instance().TotalLevels;
}
int ZUNKGameplaySettings::getvSyncType() {
    // Callers get the enum's underlying number, so renumbering vSyncCountType would change what
    // they receive.
    return static_cast<int>(Instance().vSync);
}
int ZUNKGameplaySettings::getButtonsTypeInLevelSelectionIndex() {
    return Instance().ButtonsTypeInLevelSelectionIndex;
}
bool ZUNKGameplaySettings::getAlwaysShowDailyRewardOnStart() {
    return Instance().AlwaysShowDailyRewardOnStart;
}
float ZUNKGameplaySettings::getHoursToCheckBeforeNextReward() {
    return Instance().HoursToCheckBeforeNextReward;
}
bool ZUNKGameplaySettings::getDailyRewardsAllowed() {
    return Instance().DailyRewards;
}
std::string ZUNKGameplaySettings::getMAIN_MENU_NAME() {
    return Instance().MAIN_MENU_NAME;
}

void ZUNKGameplaySettings::SetSelectionScreenButtonsType(SelectionScreenButtonsType t) {
    // Loads the record first if needed. ButtonsTypeInLevelSelectionIndex is a separate setting and
    // is not adjusted to match.
    Instance().ButtonsTypeInLevelSelection = t;
}
void ZUNKGameplaySettings::SetMAIN_MENU_NAME(std::string id) {
    Instance().MAIN_MENU_NAME = std::move(id);
}

void ZUNKGameplaySettings::RefreshProductIds() {
    // A changed id also changes the item's preference key, while PurchasedCount still holds the
    // number read under the old one until it is refreshed.
    for (std::size_t i = 0; i < Products.size(); ++i) Products[i].ProductId = static_cast<int>(i);
}

void ZUNKGameplaySettings::DirtyEditor() {}

void ZUNKGameplaySettings::ResetClassState() {
    // The setters' changes are lost here too, as they were never written back to the resource.
    instance.reset();
}

ENGINE_REFLECT(ZUNKGameplaySettings) {
    ENGINE_METHOD(IsLoaded);
    ENGINE_METHOD(getTargetFrameRate);
    ENGINE_METHOD(getTotalNoOfLevels);
    ENGINE_METHOD(getvSyncType);
    ENGINE_METHOD(getButtonsTypeInLevelSelectionIndex);
    ENGINE_METHOD(getAlwaysShowDailyRewardOnStart);
    ENGINE_METHOD(getHoursToCheckBeforeNextReward);
    ENGINE_METHOD(getDailyRewardsAllowed);
    ENGINE_METHOD(getMAIN_MENU_NAME);
    ENGINE_METHOD(SetSelectionScreenButtonsType);
    ENGINE_METHOD(SetMAIN_MENU_NAME);
    ENGINE_METHOD(DirtyEditor);
    // Lets the engine's reset clear the static record, so settings changed earlier do not carry
    // over.
    ENGINE_RESET(&ZUNKGameplaySettings::ResetClassState);
}

}  // namespace zunk
