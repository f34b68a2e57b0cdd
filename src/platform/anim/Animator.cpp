/*
 * Holds an animator's named, typed parameters in a flat list, together with a text form of the
 * whole list. The typed setters and getters look their parameter up through Find, which wants both
 * name and type to match. Whatever changes a value finishes with Refresh, so parameterValues can
 * return the stored text without building it. SetParameterValues goes the other way and parses
 * such a text back into the declared parameters.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/services/Log.h"

namespace engine {

ENGINE_REFLECT(Animator) {
    b.Property("parameterValues", &Animator::parameterValues, &Animator::SetParameterValues);
    ENGINE_METHOD(SetTrigger);
    ENGINE_METHOD(ResetTrigger);
}

namespace {

// Only the field that belongs to the type is printed; the other value fields are ignored. The
// final return covers a type value outside the enum.
std::string ValueText(const AnimatorParameter& p) {
    switch (p.type) {
        case AnimatorParameterType::Float:
            return FieldCodec<float>::ToText(p.floatValue);
        case AnimatorParameterType::Int:
            return std::to_string(p.intValue);
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger:
            return p.boolValue ? "true" : "false";
    }
    return {};
}

}  // namespace

// Declaring a name again keeps its place in the list but takes the new type and zeroes the value,
// even when the type is unchanged: an Int holding 5 reads 0 afterwards.
void Animator::AddParameter(std::string_view name, AnimatorParameterType type) {
    for (AnimatorParameter& p : parameters_)
        if (p.name == name) {
            p = AnimatorParameter{p.name, type};
            Refresh();
            return;
        }
    // Growing the vector may move its elements, so a pointer obtained from Find must not be kept
    // across this call.
    parameters_.push_back(AnimatorParameter{std::string(name), type});
    Refresh();
}

// Shares the const lookup. Casting const away is legal here because this overload only runs on a
// non-const Animator.
AnimatorParameter* Animator::Find(std::string_view name, AnimatorParameterType type,
                                  std::string_view caller) {
    return const_cast<AnimatorParameter*>(std::as_const(*this).Find(name, type, caller));
}

const AnimatorParameter* Animator::Find(std::string_view name, AnimatorParameterType type,
                                        std::string_view caller) const {
    for (const AnimatorParameter& p : parameters_)
        if (p.name == name && p.type == type) return &p;
    // Misses are remembered by name alone, so after GetBool has reported "Walk", a SetInteger on a
    // missing "Walk" stays silent. The list is mutable so that the const getters can add to it.
    if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
        reported_.emplace_back(name);
        const std::string owner = gameObject().name;
        Log::Warning("Animator on " + owner + ": " + std::string(caller) + ": no " +
                     FieldCodec<AnimatorParameterType>::ToText(type) + " parameter \"" + std::string(name) +
                     "\"");
    }
    return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (AnimatorParameter* p = Find(name, AnimatorParameterType::Bool, "SetBool")) {
        p->boolValue = value;
        Refresh();
    }
}

bool Animator::GetBool(std::string_view name) const {
    const AnimatorParameter* p = Find(name, AnimatorParameterType::Bool, "GetBool");
    return p && p->boolValue;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (AnimatorParameter* p = Find(name, AnimatorParameterType::Int, "SetInteger")) {
        p->intValue = value;
        Refresh();
    }
}

int Animator::GetInteger(std::string_view name) const {
    const AnimatorParameter* p = Find(name, AnimatorParameterType::Int, "GetInteger");
    return p ? p->intValue : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    // Checked before the lookup, so a NaN or infinity is logged on each call, whether or not the
    // name is declared.
    if (!std::isfinite(value)) {
        Log::Error("Animator on " + gameObject().name + ": SetFloat: \"" + std::string(name) +
                   "\" needs a finite number");
        return;
    }
    if (AnimatorParameter* p = Find(name, AnimatorParameterType::Float, "SetFloat")) {
        p->floatValue = value;
        Refresh();
    }
}

float Animator::GetFloat(std::string_view name) const {
    const AnimatorParameter* p = Find(name, AnimatorParameterType::Float, "GetFloat");
    return p ? p->floatValue : 0.0f;
}

void Animator::SetTrigger(const std::string& name) {
    if (AnimatorParameter* p = Find(name, AnimatorParameterType::Trigger, "SetTrigger")) {
        p->boolValue = true;
        Refresh();
    }
}

void Animator::ResetTrigger(const std::string& name) {
    if (AnimatorParameter* p = Find(name, AnimatorParameterType::Trigger, "ResetTrigger")) {
        p->boolValue = false;
        Refresh();
    }
}

bool Animator::GetTrigger(std::string_view name) const {
    const AnimatorParameter* p = Find(name, AnimatorParameterType::Trigger, "GetTrigger");
    return p && p->boolValue;
}

// Reads and clears in one step. Two SetTrigger calls before the first consume still yield a single
// true.
bool Animator::ConsumeTrigger(std::string_view name) {
    AnimatorParameter* p = Find(name, AnimatorParameterType::Trigger, "ConsumeTrigger");
    if (!p || !p->boolValue) return false;
    p->boolValue = false;
    Refresh();
    return true;
}

// Works item by item: a bad item is logged and skipped while the others still apply, and
// parameters not listed keep their values. With a Bool Walk and an Int Idle, "[Walk=true, Idle=x]"
// sets Walk and logs an error for Idle.
void Animator::SetParameterValues(const std::string& text) {
    auto items = detail::SplitListText(text);
    if (!items) {
        Log::Error("Animator on " + gameObject().name + ": \"" + text + "\" is not a [name=value, ...] list");
        return;
    }
    for (const std::string& item : *items) {
        const std::size_t equals = item.find('=');
        // The split is at the first '='. Without one, equals is npos, so the whole item becomes
        // the name and the value stays empty.
        const std::string name(TrimText(std::string_view(item).substr(0, equals)));
        const std::string_view value =
            equals == std::string::npos ? "" : std::string_view(item).substr(equals + 1);
        // Matches by name only, since the declared type then chooses the parser. Going around Find
        // also means an unknown name is logged each time, not once.
        auto it = std::find_if(parameters_.begin(), parameters_.end(),
                               [&](const AnimatorParameter& p) { return p.name == name; });
        bool ok = it != parameters_.end();
        if (ok) {
            switch (it->type) {
                case AnimatorParameterType::Float:
                    ok = FieldCodec<float>::FromText(value, it->floatValue);
                    break;
                case AnimatorParameterType::Int:
                    ok = FieldCodec<int>::FromText(value, it->intValue);
                    break;
                case AnimatorParameterType::Bool:
                case AnimatorParameterType::Trigger:
                    ok = FieldCodec<bool>::FromText(value, it->boolValue);
                    break;
            }
        }
        // Reached both for an undeclared name and for a value its type cannot parse.
        if (!ok) Log::Error("Animator on " + gameObject().name + ": cannot set \"" + item + "\"");
    }
    // The loop writes the fields directly, so the text is rebuilt once here for all items
    // together.
    Refresh();
}

// Rebuilds the text from scratch. The separator goes before each entry but the first, and an empty
// list gives "[]", the same as the member's initial value.
void Animator::Refresh() {
    text_ = "[";
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        text_ += (i ? ", " : "") + parameters_[i].name + "=" + ValueText(parameters_[i]);
    text_ += "]";
}

}  // namespace engine
