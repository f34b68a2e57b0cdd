/*
 * Registers the recorder's methods by name so that persistent listeners can call them.
 */
#include "UiTestSupport.h"

namespace uitest {

ENGINE_REFLECT(Recorder) {
    ENGINE_METHOD(Ping);
    ENGINE_METHOD(Take);
    ENGINE_METHOD(TakeInt);
    ENGINE_METHOD(TakeFloat);
    ENGINE_METHOD(TakeBool);
    ENGINE_METHOD(DestroyNamed);
}

}  // namespace uitest
