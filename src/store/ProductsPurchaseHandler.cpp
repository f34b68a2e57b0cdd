/*
 * Builds the store's cells at start and turns their button clicks into purchases. Start makes a
 * cell for each usable display entry, links it to the settings' item it shows, and binds its
 * buttons by method name with the item's id as text. A click comes back through one of the two
 * purchase methods, which look the item up again by that id.
 */
#include "store/ProductsPurchaseHandler.h"

#include <string>

#include "frame/ProductInfo.h"
#include "frame/ZUNKGameplaySettings.h"
#include "menus/RatingSystem.h"
#include "platform/services/Log.h"
#include "store/ProductUI.h"

namespace zunk {

void ProductsPurchaseHandler::Start() {
    // The settings' own items, so rewards paid while the screen shows refresh its cells too.
    std::vector<ProductInfo>& items = ZUNKGameplaySettings::getProducts();
    if (!ProductUICell) {
        engine::Log::Error("ProductsPurchaseHandler: no cell template; the store shows no items");
        return;
    }
    engine::Transform* parent = ProducUIParent ? &ProducUIParent->transform() : nullptr;
    for (const ProductDisplay& shown : Products) {
        // The entry's ProductId serves as an index here: with 4 items, 0 to 3 pass, while -1 and 4
        // are logged and skipped without stopping the rest.
        if (shown.ProductId < 0 || shown.ProductId >= static_cast<int>(items.size())) {
            engine::Log::Error("ProductsPurchaseHandler: item " + std::to_string(shown.ProductId) +
                               " is not in the settings' list of " + std::to_string(items.size()) +
                               " items; it is not shown");
            continue;
        }
        engine::GameObject* cellObject = engine::Instantiate(ProductUICell, parent);
        auto* cell = cellObject ? cellObject->GetComponentInChildren<ProductUI>(true) : nullptr;
        if (!cell) {
            engine::Log::Error("ProductsPurchaseHandler: the cell template " + ProductUICell.name() +
                               " has no ProductUI; item " + std::to_string(shown.ProductId) +
                               " is not shown");
            // A copy without a ProductUI is taken out again, or an unlinked cell would stay on the
            // screen.
            if (cellObject) engine::Destroy(cellObject);
            continue;
        }
        ProductInfo& info = items[static_cast<std::size_t>(shown.ProductId)];
        // Named after its item, so each cell's buttons have a path of their own.
        cellObject->name = "ProductCell" + std::to_string(info.ProductId);
        // The item gets its cell before the two refreshes, so that they have one to work with.
        info.Product = cell;
        info.RefreshPurchasedCount();
        info.RefreshUI();
        // The listeners carry the item's own id as text: the coin button of item 3 passes "3".
        const std::string id = std::to_string(info.ProductId);
        if (cell->CoinPurchaseButton)
            cell->CoinPurchaseButton->onClick.AddPersistentListener(
                this, "PurchaseProductWithCoinsWithProductId", id);
        if (cell->DiamondPurchaseButton)
            cell->DiamondPurchaseButton->onClick.AddPersistentListener(
                this, "PurchaseProductWithDiamondsWithProductId", id);
        if (cell->Icon) cell->Icon->sprite = shown.Icon;
    }
}

void ProductsPurchaseHandler::PurchaseProductWithCoinsWithProductId(int ind) {
    // The id is tested first, so no other item is tried, and the event is reported only after a
    // purchase that succeeded.
    for (ProductInfo& item : ZUNKGameplaySettings::Instance().Products)
        if (item.ProductId == ind && item.TryPurchaseWithCoins())
            RatingSystem::ReportEvent("AnyCoinPurchase");
}

void ProductsPurchaseHandler::PurchaseProductWithDiamondsWithProductId(int ind) {
    for (ProductInfo& item : ZUNKGameplaySettings::Instance().Products)
        if (item.ProductId == ind) item.TryPurchaseWithDiamonds();
}

ENGINE_REFLECT(ProductsPurchaseHandler) {
    ENGINE_FIELD(ProducUIParent);
    ENGINE_FIELD(ProductUICell);
    // Start passes these method names as strings, so a rename has to change both places.
    ENGINE_METHOD(PurchaseProductWithCoinsWithProductId);
    ENGINE_METHOD(PurchaseProductWithDiamondsWithProductId);
}

}  // namespace zunk
