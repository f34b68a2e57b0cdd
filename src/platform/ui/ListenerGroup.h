#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "platform/ui/Event.h"

namespace engine {

// Runtime listeners added to several events that leave them together, so a subscriber keeps no
// listener ids of its own. Clear removes them all; nothing is removed on destruction, since a
// class-wide group may outlive the events it listens to.
class ListenerGroup {
public:
    ListenerGroup() = default;
    ListenerGroup(const ListenerGroup&) = delete;
    ListenerGroup& operator=(const ListenerGroup&) = delete;

    template <class... Args, class F>
    void Add(Event<Args...>& event, F&& listener) {
        const int id = event.AddListener(std::forward<F>(listener));
        if (id != 0) removers_.push_back([&event, id] { event.RemoveListener(id); });
    }

    void Clear() {
        std::vector<std::function<void()>> removers = std::move(removers_);
        removers_.clear();
        for (const auto& remove : removers) remove();
    }

    bool empty() const { return removers_.empty(); }

private:
    std::vector<std::function<void()>> removers_;
};

}  // namespace engine
