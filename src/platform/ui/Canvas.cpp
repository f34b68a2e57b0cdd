#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"

namespace engine {

ENGINE_REFLECT(Canvas) {
    ENGINE_FIELD(sortingOrder);
    ENGINE_FIELD(referenceResolution);
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

}  // namespace engine
