#pragma once
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/FieldCodec.h"

namespace engine {

// A field whose every write, in code (`slider->value = 3`) and by name through the field table,
// goes through its owner's setter, so a value that arrives from a content file obeys the same
// limits as one set in code. The owner's setter keeps the accepted value with Store.
template <class Owner, class T>
class Property {
public:
    using Setter = void (Owner::*)(T);

    Property(Owner* owner, Setter setter, T initial = T{})
        : owner_(owner), setter_(setter), value_(std::move(initial)) {}
    // The owner pointer is fixed at construction; a copy would write to the wrong owner.
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    Property& operator=(T value) {
        (owner_->*setter_)(std::move(value));
        return *this;
    }

    const T& get() const { return value_; }
    operator const T&() const { return value_; }
    const T* operator->() const { return &value_; }

    friend std::ostream& operator<<(std::ostream& out, const Property& p) requires HasFieldCodec<T> {
        return out << FieldCodec<T>::ToText(p.value_);
    }

private:
    friend Owner;
    void Store(T value) { value_ = std::move(value); }

    Owner* owner_;
    Setter setter_;
    T value_;
};

template <class Owner, class T>
struct FieldCodec<Property<Owner, T>, std::enable_if_t<HasFieldCodec<T>>> {
    static std::string ToText(const Property<Owner, T>& p) { return FieldCodec<T>::ToText(p.get()); }
    static bool FromText(std::string_view text, Property<Owner, T>& out) {
        T value{};
        if (!FieldCodec<T>::FromText(text, value)) return false;
        out = std::move(value);
        return true;
    }
};

}  // namespace engine
