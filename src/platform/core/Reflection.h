#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/FieldCodec.h"

namespace engine {

class Object;

// A field readable and settable by name as text.
struct FieldInfo {
    std::string name;
    bool isStatic = false;
    std::function<std::string(const Object*)> get;
    std::function<bool(Object*, std::string_view)> set;
};

// What a call by name produced: a text form of the returned value and, for coroutine methods,
// the coroutine for the caller to start on the target.
struct MethodResult {
    bool ok = false;
    std::string value;
    Coroutine coroutine;
};

struct MethodInfo {
    std::string name;
    bool isStatic = false;
    bool takesArgument = false;
    // The argument arrives as text and is parsed into the parameter's type.
    std::function<MethodResult(Object*, const std::optional<std::string>&)> call;
};

class Component;
class GameObject;

// The field and method table of one class, built once from its declaration.
class TypeInfo {
public:
    std::string name;
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<void (*)()> resets;
    Component* (*addTo)(GameObject&) = nullptr;  // set for concrete components

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
    bool IsA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
};

// All registered classes by name, filled by the static registrations of ENGINE_REFLECT.
class TypeRegistry {
public:
    static void Register(const TypeInfo& type);
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
    // Returns every class-wide field to its process-start value.
    static void ResetClassState();
};

struct TypeRegistrar {
    explicit TypeRegistrar(const TypeInfo& (*type)()) { TypeRegistry::Register(type()); }
};

namespace detail {

void LogMethodError(std::string_view method, std::string_view problem);

template <class... A>
struct FirstArg {
    using type = void;
};
template <class A0>
struct FirstArg<A0> {
    using type = std::remove_cvref_t<A0>;
};

template <class Fn>
MethodResult Finish(Fn&& fn) {
    MethodResult result;
    using R = std::invoke_result_t<Fn>;
    if constexpr (std::is_void_v<R>) {
        fn();
    } else if constexpr (std::is_same_v<std::remove_cvref_t<R>, Coroutine>) {
        result.coroutine = fn();
    } else if constexpr (HasFieldCodec<std::remove_cvref_t<R>>) {
        result.value = FieldCodec<std::remove_cvref_t<R>>::ToText(fn());
    } else {
        fn();
    }
    result.ok = true;
    return result;
}

template <class P>
bool ParseArgument(const std::optional<std::string>& text, std::string_view method, P& out) {
    if (!text) {
        LogMethodError(method, "needs an argument");
        return false;
    }
    if (!FieldCodec<P>::FromText(*text, out)) {
        LogMethodError(method, "cannot take the argument \"" + *text + "\"");
        return false;
    }
    return true;
}

}  // namespace detail

// Fills a TypeInfo from a class's one declaration table (see ENGINE_REFLECT).
template <class T>
class TypeBuilder {
public:
    using Owner = T;
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class C, class F>
    void Field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        static_assert(HasFieldCodec<F>, "no text form for this field type");
        info_.fields.push_back(FieldInfo{
            name, false,
            [member](const Object* o) { return FieldCodec<F>::ToText(static_cast<const T*>(o)->*member); },
            [member](Object* o, std::string_view text) {
                return FieldCodec<F>::FromText(text, static_cast<T*>(o)->*member);
            }});
    }

    // A field kept behind a getter and a setter, so the owner notices every write.
    template <class C, class Get, class Set>
    void Property(const char* name, Get (C::*get)() const, void (C::*set)(Set)) {
        using F = std::remove_cvref_t<Get>;
        static_assert(std::is_same_v<F, std::remove_cvref_t<Set>>,
                      "the getter and setter disagree on the type");
        static_assert(std::is_base_of_v<C, T>);
        static_assert(HasFieldCodec<F>, "no text form for this field type");
        info_.fields.push_back(FieldInfo{
            name, false,
            [get](const Object* o) { return FieldCodec<F>::ToText((static_cast<const T*>(o)->*get)()); },
            [get, set](Object* o, std::string_view text) {
                T* target = static_cast<T*>(o);
                F value = (target->*get)();
                const bool parsed = FieldCodec<F>::FromText(text, value);
                (target->*set)(value);
                return parsed;
            }});
    }

    template <class F>
    void Field(const char* name, F* variable) {
        static_assert(HasFieldCodec<F>, "no text form for this field type");
        info_.fields.push_back(FieldInfo{
            name, true, [variable](const Object*) { return FieldCodec<F>::ToText(*variable); },
            [variable](Object*, std::string_view text) { return FieldCodec<F>::FromText(text, *variable); }});
    }

    template <class C, class R, class... A>
    void Method(const char* name, R (C::*fn)(A...)) {
        static_assert(std::is_base_of_v<C, T>);
        AddMethod<A...>(name, false, [fn](Object* o, auto&... a) { return (static_cast<T*>(o)->*fn)(a...); });
    }
    template <class C, class R, class... A>
    void Method(const char* name, R (C::*fn)(A...) const) {
        static_assert(std::is_base_of_v<C, T>);
        AddMethod<A...>(name, false, [fn](Object* o, auto&... a) { return (static_cast<T*>(o)->*fn)(a...); });
    }
    template <class R, class... A>
    void Method(const char* name, R (*fn)(A...)) {
        AddMethod<A...>(name, true, [fn](Object*, auto&... a) { return fn(a...); });
    }

    // A class-wide operation registered as object-bound: reached through an object (a button
    // binding, a message), with no wrapper body of its own.
    template <class R, class... A>
    void BoundMethod(const char* name, R (*fn)(A...)) {
        AddMethod<A...>(name, false, [fn](Object*, auto&... a) { return fn(a...); });
    }

    void Reset(void (*fn)()) { info_.resets.push_back(fn); }

private:
    template <class... A, class Invoke>
    void AddMethod(const char* name, bool isStatic, Invoke invoke) {
        static_assert(sizeof...(A) <= 1, "methods called by name take at most one argument");
        std::string full = info_.name + "." + name;
        info_.methods.push_back(
            MethodInfo{name, isStatic, sizeof...(A) == 1,
                       [invoke, full](Object* o, const std::optional<std::string>& arg) -> MethodResult {
                           if constexpr (sizeof...(A) == 0) {
                               return detail::Finish([&]() -> decltype(auto) { return invoke(o); });
                           } else {
                               using P = typename detail::FirstArg<A...>::type;
                               static_assert(HasFieldCodec<P>, "no text form for this parameter type");
                               P value{};
                               if (!detail::ParseArgument(arg, full, value)) return {};
                               return detail::Finish([&]() -> decltype(auto) { return invoke(o, value); });
                           }
                       }});
    }

    TypeInfo& info_;
};

// Defined in GameObject.h, where components can be added.
template <class T>
TypeInfo BuildType(const char* name, void (*describe)(TypeBuilder<T>&));

}  // namespace engine

// In the body of a component class: declares its field and method table.
#define ENGINE_COMPONENT(T, BaseT)                       \
public:                                                  \
    using Super = BaseT;                                 \
    static const ::engine::TypeInfo& StaticType();       \
    const ::engine::TypeInfo& GetType() const override { \
        return StaticType();                             \
    }                                                    \
                                                         \
private:

// In the body of a plain class whose class-wide fields and operations are reachable by name.
#define ENGINE_CLASS(T)                            \
public:                                            \
    static const ::engine::TypeInfo& StaticType(); \
                                                   \
private:

// In the source file: the class's one declaration table, followed by a block of
// ENGINE_FIELD / ENGINE_METHOD / ENGINE_RESET lines. The names come from the identifiers.
#define ENGINE_REFLECT(T)                                                                       \
    static void EngineDescribe_##T(::engine::TypeBuilder<T>& b);                                \
    const ::engine::TypeInfo& T::StaticType() {                                                 \
        static const ::engine::TypeInfo info = ::engine::BuildType<T>(#T, &EngineDescribe_##T); \
        return info;                                                                            \
    }                                                                                           \
    static const ::engine::TypeRegistrar engineRegistrar_##T(&T::StaticType);                   \
    static void EngineDescribe_##T([[maybe_unused]] ::engine::TypeBuilder<T>& b)

#define ENGINE_FIELD(name) b.Field(#name, &std::remove_reference_t<decltype(b)>::Owner::name)
#define ENGINE_METHOD(name) b.Method(#name, &std::remove_reference_t<decltype(b)>::Owner::name)
// The object-bound twin "<name>NonStatic" of the class-wide operation `name`.
#define ENGINE_NONSTATIC_TWIN(name) \
    b.BoundMethod(#name "NonStatic", &std::remove_reference_t<decltype(b)>::Owner::name)
// An object-bound entry `name` that runs the class-wide operation `fn`, of this class or another.
#define ENGINE_BOUND_METHOD(name, fn) b.BoundMethod(#name, fn)
// A class-wide reset to process-start values, run at start-up, by tests and on restart.
#define ENGINE_RESET(fn) b.Reset(fn)
