/*
 * Each enable makes this object's transform the progress bar's goal, then re-measures the total,
 * which reads the Target just set.
 */
#include "level/SetTargetProgressOnEnable.h"

#include "level/TargetProgress.h"
#include "platform/core/Runtime.h"

namespace zunk {

ENGINE_REFLECT(SetTargetProgressOnEnable) {}

void SetTargetProgressOnEnable::OnEnable() {
    TargetProgress* progress = engine::FindObjectOfType<TargetProgress>();
    if (!progress) return;
    progress->Target = &transform();
    progress->SetInitialDistance();
}

}  // namespace zunk
