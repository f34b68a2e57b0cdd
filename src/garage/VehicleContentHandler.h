#pragma once
#include "garage/ContentHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

namespace zunk {

class CarSelectionMenu;
class LockController;

// The car selection panel's list of vehicles: its children are the entries in vehicle-number
// order, each with a toggle (bound to VehicleSelect) and a LockController. Entry n sits at the
// middle of the list's view when the list's anchored x is (n - 1.5) * -200.
class VehicleContentHandler : public ContentHandler {
    ENGINE_COMPONENT(VehicleContentHandler, ContentHandler)
public:
    static constexpr float kEntrySpacing = 200.0f;  // canvas units from one entry to the next

    engine::Ref<CarSelectionMenu> sMenu;
    engine::Ref<engine::RectTransform> T;

    void Start() override;

    void InitContent() override;
    // Bound to each entry's toggle. Only an entry being turned on is a pick; the one the group
    // turns off meanwhile is not.
    void VehicleSelect(engine::Ref<engine::GameObject> obj);
    void VehicleLockController(engine::Ref<engine::GameObject> obj);
    void RefreshAfterPurchase(engine::Ref<engine::GameObject> o) override;
    void RefreshIgnorePurchase() override;

    // The list's anchored x that brings entry `n` to the middle.
    static float AnchoredXFor(int n) { return (static_cast<float>(n) - 1.5f) * -kEntrySpacing; }

private:
    engine::Toggle* EntryToggle(int index) const;
};

}  // namespace zunk
