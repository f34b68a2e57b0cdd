/*
 * Gives one day's cell its "Today" look: the heading is recoloured and renamed, the dialog's glow
 * object moves into the cell, and the reward's parts start to pulse. The dialog may refresh more
 * than once, so repeating the call on a cell must leave it the same.
 */
#include "rewards/DailyRewardUI.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/ScaleUpDown.h"

namespace zunk {

void DailyRewardUI::MarkAsClaim(engine::GameObject* Glow) {
    if (engine::Text* heading = Heading.get()) {
        heading->color = kTodayColor;
        heading->text = "Today";
    }
    if (Glow) {
        Glow->SetActive(true);
        Glow->transform().SetParent(&transform(), false);
        Glow->transform().SetLocalPosition(engine::Vector3(0.0f));
        Glow->transform().SetSiblingIndex(0);  // behind the texts
    }
    // Missing parts are skipped, and a part that already pulses is left alone, so a repeated call
    // does not stack a second ScaleUpDown on it.
    for (engine::Component* part :
         {static_cast<engine::Component*>(Icon.get()), static_cast<engine::Component*>(Name.get()),
          static_cast<engine::Component*>(Ammount.get())})
        if (part && !part->gameObject().GetComponent<ScaleUpDown>())
            part->gameObject().AddComponent<ScaleUpDown>();
}

ENGINE_REFLECT(DailyRewardUI) {
    ENGINE_FIELD(Heading);
    ENGINE_FIELD(Name);
    ENGINE_FIELD(Ammount);
    ENGINE_FIELD(Icon);
    ENGINE_FIELD(Claimed);
    ENGINE_METHOD(MarkAsAlreadyClaimed);
    ENGINE_METHOD(MarkAsToClaimInFuture);
}

}  // namespace zunk
