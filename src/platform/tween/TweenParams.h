#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/services/Math.h"
#include "platform/tween/Ease.h"

namespace engine {

using TweenValue = std::variant<float, bool, Vector3, EaseType, LoopType>;

// The named parameters of a tween ("rotation", "time", "islocal", "easeType", "looptype", ...).
// Names compare without regard to case, as scripts write them either way; setting a name again
// replaces its value.
class TweenParams {
public:
    TweenParams& Set(std::string_view name, TweenValue value);
    // The value under `name`, or null when it is absent.
    const TweenValue* Find(std::string_view name) const;
    const std::vector<std::pair<std::string, TweenValue>>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<std::pair<std::string, TweenValue>> entries_;
};

}  // namespace engine
