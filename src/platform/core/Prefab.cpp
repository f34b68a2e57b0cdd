/*
 * Keeps a table of templates by name and turns a template into a live object tree. Instantiate
 * runs the template's factory between BeginBuild and EndBuild, so the new objects wake together
 * once the outermost build ends, and it returns null when the template is empty or its factory
 * throws. The field codec uses the same table to turn a name in text back into a template.
 */
#include "platform/core/Prefab.h"

#include <map>

#include "platform/core/Runtime.h"
#include "platform/services/Log.h"

namespace engine {
namespace {
std::map<std::string, Prefab, std::less<>>& Registry() {
    static std::map<std::string, Prefab, std::less<>> registry;
    return registry;
}
}  // namespace

void Prefab::Register(const Prefab& prefab) {
    Registry()[prefab.name()] = prefab;
}

const Prefab* Prefab::Find(std::string_view name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : &it->second;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate was given an empty template");
        return nullptr;
    }
    Runtime& rt = Runtime::Current();
    rt.BeginBuild();
    GameObject* root = nullptr;
    try {
        root = prefab.build_();
        // The parent is set before EndBuild, so the parent link already exists when the tree's
        // Awake calls run.
        if (root && parent) root->transform().SetParent(parent, false);
    } catch (const std::exception& e) {
        Log::Error("Exception while building template " + prefab.name() + ": " + e.what());
    }
    rt.EndBuild();
    return root;
}

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    GameObject* root = Instantiate(prefab, parent);
    if (root) {
        root->transform().SetPosition(position);
        root->transform().SetRotation(rotation);
    }
    return root;
}

// Blank text or "null" gives an empty template and succeeds; an unknown name fails and leaves
// `out` as it was.
bool FieldCodec<Prefab>::FromText(std::string_view text, Prefab& out) {
    text = TrimText(text);
    if (text.empty() || text == "null") {
        out = Prefab();
        return true;
    }
    const Prefab* found = Prefab::Find(text);
    if (!found) return false;
    out = *found;
    return true;
}

}  // namespace engine
