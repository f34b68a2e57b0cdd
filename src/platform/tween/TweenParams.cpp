/*
 * Holds tween parameters in a list searched from the front.
 */
#include "platform/tween/TweenParams.h"

#include "platform/services/Ascii.h"

namespace engine {

TweenParams& TweenParams::Set(std::string_view name, TweenValue value) {
    for (auto& [key, held] : entries_)
        if (ascii::EqualsIgnoreCase(key, name)) {
            // Replacing keeps the entry's place and the spelling first used.
            held = std::move(value);
            return *this;
        }
    entries_.emplace_back(std::string(name), std::move(value));
    return *this;
}

// The pointer aims into entries_, so adding another name may invalidate it.
const TweenValue* TweenParams::Find(std::string_view name) const {
    for (const auto& [key, held] : entries_)
        if (ascii::EqualsIgnoreCase(key, name)) return &held;
    return nullptr;
}

}  // namespace engine
