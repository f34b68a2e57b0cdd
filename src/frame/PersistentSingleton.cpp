#include "frame/PersistentSingleton.h"

#include "platform/core/Runtime.h"
#include "platform/services/Log.h"

namespace zunk {

engine::Ref<PersistentSingleton> PersistentSingleton::instance;

PersistentSingleton* PersistentSingleton::Instance() {
    if (!instance) {
        if (auto* found = engine::FindObjectOfType<PersistentSingleton>()) {
            instance = found;
        } else {
            // Awake registers it; during a scene build Awake waits, so take it now as well.
            auto* created =
                engine::GameObject::Create("PersistentSingleton")->AddComponent<PersistentSingleton>();
            if (!instance) instance = created;
        }
    }
    return instance.get();
}

void PersistentSingleton::Awake() {
    // Instance() may have picked this one up before it woke; it still has to be kept.
    if (!instance || instance.get() == this) {
        engine::Log::Info("This Will Get Called One Time Only, No Matter What Happens");
        instance = this;
        engine::DontDestroyOnLoad(&gameObject());
    } else {
        // At once, so a later scene's copy never starts.
        engine::DestroyImmediate(&gameObject());
    }
}

ENGINE_REFLECT(PersistentSingleton) {
    ENGINE_FIELD(instance);
    ENGINE_RESET([] { PersistentSingleton::instance.reset(); });
}

}  // namespace zunk
