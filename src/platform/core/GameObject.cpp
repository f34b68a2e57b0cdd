/*
 * Implements scene objects: their reflected fields and methods, component lookup, messages, and
 * searches by name, path or tag. Creation, activation, attachment and destruction are handed to
 * the current Runtime, whose object list the global searches also walk. Component lookups skip
 * destroyed components, which can stay in components_ until their memory is released.
 */
#include "platform/core/GameObject.h"

#include <array>

#include "platform/core/Runtime.h"
#include "platform/services/Log.h"

namespace engine {

namespace {
void SetActiveByName(GameObject& go, bool active) {
    go.SetActive(active);
}
}  // namespace

const TypeInfo& GameObject::StaticType() {
    // Built once, on the first call, and shared from then on. FindObjectForField compares the
    // address of this object, so there must be a single instance.
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = "GameObject";
        t.fields.push_back(FieldInfo{"tag", false,
                                     [](const Object* o) { return static_cast<const GameObject*>(o)->tag; },
                                     [](Object* o, std::string_view text) {
                                         static_cast<GameObject*>(o)->tag = std::string(text);
                                         return true;
                                     }});
        t.fields.push_back(FieldInfo{"activeSelf", false,
                                     [](const Object* o) {
                                         return FieldCodec<bool>::ToText(
                                             static_cast<const GameObject*>(o)->activeSelf());
                                     },
                                     [](Object* o, std::string_view text) {
                                         bool active = false;
                                         if (!FieldCodec<bool>::FromText(text, active)) return false;
                                         // Goes through SetActive instead of writing the flag, so
                                         // that the runtime carries out the change just as for a
                                         // direct call.
                                         static_cast<GameObject*>(o)->SetActive(active);
                                         return true;
                                     }});
        t.methods.push_back(
            MethodInfo{"SetActive", false, true, [](Object* o, const std::optional<std::string>& arg) {
                           bool active = false;
                           // If the argument can't be parsed, the object is left as it is and a
                           // default MethodResult is returned.
                           if (!detail::ParseArgument(arg, "GameObject.SetActive", active))
                               return MethodResult{};
                           SetActiveByName(*static_cast<GameObject*>(o), active);
                           return MethodResult{true, {}, {}};
                       }});
        return t;
    }();
    return info;
}
// Registers the type during static initialisation, so nothing has to call it by hand.
static const TypeRegistrar gameObjectRegistrar(&GameObject::StaticType);

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Runtime::Current().CreateObject(std::move(name), parent);
}

void GameObject::SetActive(bool active) {
    Runtime::Current().SetObjectActive(*this, active);
}

void GameObject::Attach(std::unique_ptr<Component> component, unsigned char phases) {
    Runtime::Current().Attach(*this, std::move(component), phases);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    // BuildType sets addTo only for concrete, default-constructible components other than
    // Transform, so an abstract base type ends up here.
    if (!type.addTo) {
        Log::Error("Cannot add a component of type " + type.name + " to " + name);
        return nullptr;
    }
    return type.addTo(*this);
}

// Returns the first match in components_ order. IsA also accepts derived types, so asking for a
// base type finds its subclasses.
Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (!c->IsDestroyed() && c->attachedType().IsA(type)) return c.get();
    return nullptr;
}

Component* GameObject::GetComponentInChildren(const TypeInfo& type, bool includeInactive) const {
    // An inactive object ends the search for its whole subtree, since its descendants can't be
    // active in the hierarchy either.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (Component* c = GetComponent(type)) return c;
    for (Transform* child : transform_->children())
        if (Component* c = child->gameObject().GetComponentInChildren(type, includeInactive)) return c;
    return nullptr;
}

// Visits objects in the same order as GetComponentInChildren but gathers every match, appending to
// out without clearing it first.
void GameObject::CollectInChildren(const TypeInfo& type, bool includeInactive,
                                   std::vector<Component*>& out) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (!c->IsDestroyed() && c->attachedType().IsA(type)) out.push_back(c.get());
    for (Transform* child : transform_->children())
        child->gameObject().CollectInChildren(type, includeInactive, out);
}

void GameObject::SendMessage(std::string_view method, std::optional<std::string> argument) {
    // The receivers are chosen before any is called (a call may add or destroy components);
    // an object has few of them, so they are gathered without an allocation.
    struct Receiver {
        // A Ref and not a raw pointer, so a receiver destroyed by an earlier call reads as null
        // below and is skipped.
        Ref<Component> component;
        const MethodInfo* method;
    };
    constexpr std::size_t kInline = 8;
    std::array<Receiver, kInline> inlined;
    std::vector<Receiver> more;
    std::size_t count = 0;
    for (const auto& c : components_) {
        if (c->IsDestroyed()) continue;
        const MethodInfo* info = c->GetType().FindMethod(method);
        if (!info) continue;
        if (count < kInline)
            inlined[count] = {c.get(), info};
        else
            more.push_back({c.get(), info});
        ++count;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // The first eight receivers sit in the array and later ones in the vector: with ten,
        // indices 8 and 9 are more[0] and more[1].
        const Receiver& receiver = i < kInline ? inlined[i] : more[i - kInline];
        if (Component* c = receiver.component.get()) CallMethod(*c, *receiver.method, argument);
    }
}

namespace {

// An object by name, or by a path "a/b/c": an object c whose parent is b, whose parent is a.
// The path may start anywhere in the hierarchy; a leading '/' pins its first part to a root.
GameObject* FindObject(std::string_view path, bool activeOnly) {
    bool fromRoot = !path.empty() && path.front() == '/';
    if (fromRoot) path.remove_prefix(1);
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        auto slash = path.find('/', start);
        // For the last part slash is npos, which makes the length huge; substr cuts it off at the
        // end of the path.
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // Refuses an empty path, "/", "a//b" and "a/", each of which yields an empty part.
    for (auto part : parts)
        if (part.empty()) return nullptr;
    GameObject* found = nullptr;
    Runtime::Current().ForEachObject([&](GameObject& go) {
        // The walk isn't stopped at a match, so the check of found makes the remaining visits
        // return at once and keeps the first hit.
        if (found || go.name != parts.back() || (activeOnly && !go.activeInHierarchy())) return;
        const Transform* t = &go.transform();
        // Climbs from the candidate while stepping back through the parts: for "a/b/c" the object
        // is c, then its parent must be b (i = 1) and the next parent a (i = 0).
        for (std::size_t i = parts.size() - 1; i-- > 0;) {
            t = t->parent();
            if (!t || t->gameObject().name != parts[i]) return;
        }
        // t now stands at the object matching the first part, so "/a/b" rejects a b whose a has a
        // parent itself.
        if (fromRoot && t->parent()) return;
        found = &go;
    });
    return found;
}

}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    return FindObject(nameOrPath, true);
}

GameObject* GameObject::FindIncludingInactive(std::string_view nameOrPath) {
    // Two passes, so that an active object wins even when an inactive one of the same name comes
    // earlier in the runtime's list.
    if (GameObject* go = FindObject(nameOrPath, true)) return go;
    return FindObject(nameOrPath, false);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    Runtime::Current().ForEachObject([&](GameObject& go) {
        if (!found && go.activeInHierarchy() && go.tag == tag) found = &go;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    Runtime::Current().ForEachObject([&](GameObject& go) {
        if (go.activeInHierarchy() && go.tag == tag) found.push_back(&go);
    });
    return found;
}

namespace detail {
Object* FindObjectForField(std::string_view name, const TypeInfo& type) {
    // Inactive objects count as well. Only the first object with this name is considered: if it
    // lacks the component, the result is null even when a namesake has one.
    GameObject* go = FindObject(name, false);
    if (!go) return nullptr;
    // A GameObject isn't one of its own components, so GetComponent could not find it.
    if (&type == &GameObject::StaticType()) return go;
    return go->GetComponent(type);
}
}  // namespace detail

// Null is ignored here and in the three functions below, so callers need not check first.
void Destroy(Object* object) {
    if (object) Runtime::Current().RequestDestroy(*object, 0.0);
}
void Destroy(Object* object, float delaySeconds) {
    if (object) Runtime::Current().RequestDestroy(*object, delaySeconds);
}
void DestroyImmediate(Object* object) {
    if (object) Runtime::Current().DestroyNow(*object);
}
void DontDestroyOnLoad(GameObject* object) {
    if (object) Runtime::Current().MarkPersistent(*object);
}

}  // namespace engine
