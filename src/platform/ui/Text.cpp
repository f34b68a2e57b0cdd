/*
 * Registers the label's own fields with reflection under their member names.
 */
#include "platform/ui/Text.h"

#include "platform/core/GameObject.h"

namespace engine {

ENGINE_REFLECT(Text) {
    ENGINE_FIELD(text);
    ENGINE_FIELD(font);
    ENGINE_FIELD(fontSize);
    ENGINE_FIELD(fontStyle);
    ENGINE_FIELD(alignment);
}

}  // namespace engine
