#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// A list of purchasable entries whose children are the entries, each with a toggle.
class ContentHandler : public engine::Component {
    ENGINE_COMPONENT(ContentHandler, engine::Component)
public:
    // Turns on the entry of the stored choice and brings the list to it.
    virtual void InitContent() = 0;
    // After `o`, an entry of the list, was bought: it becomes the stored choice.
    virtual void RefreshAfterPurchase(engine::Ref<engine::GameObject> o) = 0;
    // After a dialog closed without a purchase: the entry of the stored choice is on again.
    virtual void RefreshIgnorePurchase() = 0;
};

}  // namespace zunk
