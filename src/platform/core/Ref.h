#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace engine {

// A reference to an object or component that another owner holds. It reads as null once its
// target is destroyed, so a destroyed object is never dereferenced.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : life_(target ? target->Life() : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (!life_ || !life_->target) return nullptr;
        return static_cast<T*>(life_->target);
    }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const { return get() != nullptr; }

    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    void reset() { life_.reset(); }

private:
    T& Checked() const {
        T* target = get();
        if (!target)
            throw NullReferenceError("A reference was used after its object was destroyed or while unset");
        return *target;
    }

    std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
