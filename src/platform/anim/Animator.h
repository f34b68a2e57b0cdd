#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"

namespace engine {

ENGINE_ENUM(AnimatorParameterType, int, Float = 1, Int = 3, Bool = 4, Trigger = 9)

// One named parameter of an animator.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float floatValue = 0.0f;
    int intValue = 0;
    bool boolValue = false;  // also a trigger's "set"
};

// The parameters an animation controller reads: named bools, integers, floats and triggers
// that scripts set and the animation side reads back. The scene declares them; setting or
// reading an undeclared name, or one of another type, is logged once per name and changes
// nothing (a read gives the type's zero). A trigger stays set until ResetTrigger or until the
// animation side consumes it.
class Animator : public Component {
    ENGINE_COMPONENT(Animator, Component)
public:
    void AddParameter(std::string_view name, AnimatorParameterType type);
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetTrigger(std::string_view name) const;
    // True once for a set trigger, which is then clear.
    bool ConsumeTrigger(std::string_view name);

    // Every parameter as "name=value" in declaration order ("[LookLeft=true, IdleAnimationNo=2]");
    // read and set by name like a field. Setting assigns the listed values of declared parameters.
    const std::string& parameterValues() const { return text_; }
    void SetParameterValues(const std::string& text);

private:
    const AnimatorParameter* Find(std::string_view name, AnimatorParameterType type,
                                  std::string_view caller) const;
    AnimatorParameter* Find(std::string_view name, AnimatorParameterType type, std::string_view caller);
    void Refresh();

    std::vector<AnimatorParameter> parameters_;
    mutable std::vector<std::string> reported_;
    std::string text_ = "[]";
};

}  // namespace engine
