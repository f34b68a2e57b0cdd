/*
 * Registers the two test components' fields and methods by name and defines the coroutine that
 * counts frames.
 */
#include "CoreTestTypes.h"

namespace coretest {

int Probe::created = 0;

// Raises counter once as it starts, then once a frame; it never ends by itself.
engine::Coroutine Probe::Count() {
    for (;;) {
        ++counter;
        co_await engine::NextFrame{};
    }
}

ENGINE_REFLECT(Probe) {
    ENGINE_FIELD(counter);
    ENGINE_FIELD(speed);
    ENGINE_FIELD(label);
    ENGINE_FIELD(flag);
    ENGINE_FIELD(target);
    ENGINE_FIELD(numbers);
    ENGINE_FIELD(created);
    ENGINE_METHOD(Tick);
    ENGINE_METHOD(Add);
    ENGINE_METHOD(SetLabel);
    ENGINE_METHOD(Twice);
    ENGINE_METHOD(Shout);
    ENGINE_METHOD(Count);
    ENGINE_RESET([] { Probe::created = 0; });
}

ENGINE_REFLECT(Passive) {
    ENGINE_METHOD(Tick);
}

}  // namespace coretest
