#pragma once
#include "platform/core/Component.h"

namespace zunk {

class ProductInfo;

// What shows one item on the store screen (the store's cell component). The frame knows a cell
// only this far, so an item can refresh its cell without the frame depending on the store.
class ProductCell : public engine::Component {
    ENGINE_COMPONENT(ProductCell, engine::Component)
public:
    virtual void ShowItem(const ProductInfo& item) = 0;
};

}  // namespace zunk
