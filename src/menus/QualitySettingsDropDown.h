#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Dropdown.h"

namespace zunk {

// The graphics quality as a dropdown, kept under "QualityLevel"; a choice applies at once,
// anti-aliasing included.
class QualitySettingsDropDown : public engine::Component {
    ENGINE_COMPONENT(QualitySettingsDropDown, engine::Component)
public:
    engine::Ref<engine::Dropdown> Quality;  // the dropdown on this object, found when it starts

    void Start() override;
    void SetInitialValue();
    void SetValue();
    void ResetToDefault();
};

}  // namespace zunk
