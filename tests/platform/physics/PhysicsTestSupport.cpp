#include "PhysicsTestSupport.h"

namespace phystest {

ENGINE_REFLECT(Recorder) {}

}  // namespace phystest
