#pragma once
#include "platform/core/Component.h"

namespace zunk {

// The back button of the "ProductPurchase" scene: back to the scene stored under "ProductBackScene".
class ProductSceneHandler : public engine::Component {
    ENGINE_COMPONENT(ProductSceneHandler, engine::Component)
public:
    static constexpr const char* kBackSceneKey = "ProductBackScene";

    void StoreBackPressed();
};

}  // namespace zunk
