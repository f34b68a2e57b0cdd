/*
 * Prints the game's scenes and the reflected types as plain text. The scene list registers the
 * scenes itself before asking for their names, so it needs no booted app; the type list walks the
 * registry and sorts each type into component or not by its base chain.
 */
#include "game/Catalog.h"

#include <ostream>

#include "game/scenes/GameScenes.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"

namespace zunk {

void PrintSceneCatalog(std::ostream& out) {
    RegisterGameScenes();
    for (const std::string& name : engine::SceneManager::Names())
        out << name << (name == kStartScene ? " (start scene)" : "") << "\n";
}

void PrintTypeCatalog(std::ostream& out) {
    for (const engine::TypeInfo* type : engine::TypeRegistry::All()) {
        out << type->name;
        if (type->IsA(engine::Component::StaticType())) {
            out << " (component";
            // Goes from the direct base up to the root: a type whose base is B, itself based on A,
            // prints " : B : A".
            for (const engine::TypeInfo* base = type->base; base; base = base->base)
                out << " : " << base->name;
            out << ")";
        } else {
            out << " (class-wide operations)";
        }
        out << "\n";
        for (const engine::FieldInfo& field : type->fields)
            out << "  field " << field.name << (field.isStatic ? " (class-wide)" : "") << "\n";
        for (const engine::MethodInfo& method : type->methods)
            out << "  method " << method.name << (method.takesArgument ? " ARG" : "")
                << (method.isStatic ? " (class-wide)" : "") << "\n";
    }
}

}  // namespace zunk
