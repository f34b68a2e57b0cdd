/*
 * Passes the stored scene name to the loader at Start; without a loader the name is not even read.
 */
#include "frame/LoadCustomSceneOnStart.h"

#include "platform/prefs/PlayerPrefs.h"

namespace zunk {

void LoadCustomSceneOnStart::Start() {
    if (auto* loader = Loader.get())
        loader->DemoSceneLoadAsync(engine::PlayerPrefs::GetString("ZUNKSceneToLoadName"));
}

ENGINE_REFLECT(LoadCustomSceneOnStart) {
    ENGINE_FIELD(Loader);
}

}  // namespace zunk
