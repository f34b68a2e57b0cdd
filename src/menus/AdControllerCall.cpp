/*
 * Finds a class by its registered name and uses its methods and a static field through reflection.
 * When the class is not registered, the lookup logs what was wanted and both functions return
 * false.
 */
#include "menus/AdControllerCall.h"

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/services/Log.h"

namespace zunk {
namespace {

constexpr std::string_view kControllerClass = "AdInitializer";

const engine::TypeInfo* ControllerType(std::string_view wanted) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(kControllerClass);
    if (!type)
        engine::Log::Error("Menu: there is no ad controller class in this build; " + std::string(wanted) +
                           " is skipped");
    return type;
}

}  // namespace

bool CallAdController(std::string_view operation, const std::optional<std::string>& argument) {
    const engine::TypeInfo* type = ControllerType(operation);
    return type && engine::CallClassMethod(*type, operation, argument).ok;
}

bool AdControllerInitialized() {
    const engine::TypeInfo* type = ControllerType("initialized");
    if (!type) return false;
    const engine::FieldInfo* field = type->FindField("initialized");
    // The getter is given no object, so the field has to be static; its value arrives as text.
    return field && field->isStatic && field->get(nullptr) == "true";
}

}  // namespace zunk
