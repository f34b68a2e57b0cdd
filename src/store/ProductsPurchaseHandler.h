#pragma once
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "store/ProductDisplay.h"

namespace zunk {

// The store screen: one cell per shown item, built from the cell template when the screen starts,
// its buttons routed to the purchases of the settings' items.
class ProductsPurchaseHandler : public engine::Component {
    ENGINE_COMPONENT(ProductsPurchaseHandler, engine::Component)
public:
    // The items shown, in display order.
    std::vector<ProductDisplay> Products;
    // Spelled as scenes know it.
    engine::Ref<engine::GameObject> ProducUIParent;
    // Carries a ProductUI.
    engine::Prefab ProductUICell;

    void Start() override;

    // Try the purchase of the settings' item with this id; the cells' buttons call them.
    void PurchaseProductWithCoinsWithProductId(int ind);
    void PurchaseProductWithDiamondsWithProductId(int ind);
};

}  // namespace zunk
