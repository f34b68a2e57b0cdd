#pragma once
#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Ref.h"
#include "platform/services/Log.h"

namespace engine {

// A listener bound by name, the way content files and templates declare it: the target, the
// method to call on it by name and, optionally, a fixed argument in its text form.
struct PersistentListener {
    Ref<Object> target;
    std::string method;
    std::optional<std::string> argument;
};

// The listeners of one event of a widget (a click, a new value). Persistent listeners are called
// first, in the order they were added, then runtime listeners.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Returns the id that removes the listener again; 0 when the listener is empty.
    int AddListener(Listener listener) {
        if (!listener) {
            Log::Warning("An empty event listener was not added");
            return 0;
        }
        int id = nextId_++;
        listeners_.push_back({id, std::move(listener)});
        return id;
    }
    bool RemoveListener(int id) {
        auto it =
            std::find_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.id == id; });
        if (it == listeners_.end()) return false;
        listeners_.erase(it);
        return true;
    }
    // Runtime listeners only; the persistent ones belong to the content.
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    // Without a fixed argument the event passes its own (for events that have one) as text.
    int AddPersistentListener(Object* target, std::string method,
                              std::optional<std::string> argument = std::nullopt) {
        if (!target)
            Log::Warning("The persistent listener " + method + " has no target; it will never be called");
        persistent_.push_back(
            PersistentListener{Ref<Object>(target), std::move(method), std::move(argument)});
        return static_cast<int>(persistent_.size()) - 1;
    }
    bool RemovePersistentListener(int index) {
        if (!ValidIndex(index, "RemovePersistentListener")) return false;
        persistent_.erase(persistent_.begin() + index);
        return true;
    }
    void RemoveAllPersistentListeners() { persistent_.clear(); }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    // Null when the index is out of range.
    const PersistentListener* GetPersistentListener(int index) const {
        return ValidIndex(index, "GetPersistentListener") ? &persistent_[static_cast<std::size_t>(index)]
                                                          : nullptr;
    }
    // Null once the target is destroyed.
    Object* GetPersistentTarget(int index) const {
        const PersistentListener* p = GetPersistentListener(index);
        return p ? p->target.get() : nullptr;
    }
    std::string GetPersistentMethodName(int index) const {
        const PersistentListener* p = GetPersistentListener(index);
        return p ? p->method : std::string();
    }

    void Invoke(const Args&... args) {
        // Listeners may add or remove listeners while the event runs; this call uses the lists
        // as they were when it began.
        const std::vector<PersistentListener> persistent = persistent_;
        const std::vector<Entry> runtime = listeners_;
        const std::optional<std::string> own = TextOf(args...);
        for (const auto& p : persistent) {
            Object* target = p.target.get();
            if (!target) continue;  // destroyed since it was bound
            CallMethod(*target, p.method, p.argument ? p.argument : own);
        }
        for (const auto& entry : runtime) {
            try {
                entry.fn(args...);
            } catch (const std::exception& e) {
                Log::Error(std::string("Exception in an event listener: ") + e.what());
            }
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };

    bool ValidIndex(int index, const char* what) const {
        if (index >= 0 && index < GetPersistentEventCount()) return true;
        Log::Error(std::string(what) + ": no persistent listener at index " + std::to_string(index));
        return false;
    }

    static std::optional<std::string> TextOf() { return std::nullopt; }
    template <class A>
    static std::optional<std::string> TextOf(const A& value) {
        if constexpr (HasFieldCodec<std::remove_cvref_t<A>>) {
            return FieldCodec<std::remove_cvref_t<A>>::ToText(value);
        } else {
            return std::nullopt;
        }
    }
    // Events with several arguments pass none by name.
    template <class A, class B, class... Rest>
    static std::optional<std::string> TextOf(const A&, const B&, const Rest&...) {
        return std::nullopt;
    }

    std::vector<PersistentListener> persistent_;
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
