#pragma once
#include <exception>
#include <string_view>

namespace engine {

class Component;

// Logs "Exception in T.what on name: why" for an exception out of a component's code.
void LogComponentException(const Component& c, std::string_view what, const std::exception& e);

// Engine calls into a component never let an exception cross into the engine: it is logged
// and the frame goes on. False when the call threw.
template <class F>
bool GuardedCall(const Component& c, std::string_view what, F&& call) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        LogComponentException(c, what, e);
        return false;
    }
}

}  // namespace engine
