/*
 * Lists the fields that can be reached by name; a layout group reads them when measuring its
 * children.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/core/GameObject.h"

namespace engine {

ENGINE_REFLECT(LayoutElement) {
    ENGINE_FIELD(ignoreLayout);
    ENGINE_FIELD(minWidth);
    ENGINE_FIELD(minHeight);
    ENGINE_FIELD(preferredWidth);
    ENGINE_FIELD(preferredHeight);
    ENGINE_FIELD(flexibleWidth);
    ENGINE_FIELD(flexibleHeight);
}

}  // namespace engine
