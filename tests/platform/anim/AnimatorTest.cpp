/*
 * Checks that an Animator keeps typed parameters, which must be declared with AddParameter before
 * a setter can change them. The fixture declares one of each type on an object named "Driver", a
 * name the log lines repeat. Values are reached through the typed calls, through the reflected
 * text field and through methods called by name, and all three work on the same state. No frames
 * are run, since each change shows at once.
 */
#include "platform/anim/Animator.h"

#include <gtest/gtest.h>

#include "platform/core/EngineReset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/services/Log.h"

namespace engine {
namespace {

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngineState(ProcessStart::NewDevice);
        animator = GameObject::Create("Driver")->AddComponent<Animator>();
        animator->AddParameter("Chosen", AnimatorParameterType::Bool);
        animator->AddParameter("IdleAnimationNo", AnimatorParameterType::Int);
        animator->AddParameter("Blend", AnimatorParameterType::Float);
        animator->AddParameter("Wave", AnimatorParameterType::Trigger);
    }
    void TearDown() override { ResetEngineState(ProcessStart::NewDevice); }

    Runtime rt;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersHoldTheirValuesAndShowAsAField) {
    animator->SetBool("Chosen", true);
    animator->SetInteger("IdleAnimationNo", 2);
    animator->SetFloat("Blend", 0.5f);
    animator->SetTrigger("Wave");
    EXPECT_TRUE(animator->GetBool("Chosen"));
    EXPECT_EQ(animator->GetInteger("IdleAnimationNo"), 2);
    EXPECT_EQ(animator->GetFloat("Blend"), 0.5f);
    const FieldInfo* field = Animator::StaticType().FindField("parameterValues");
    ASSERT_NE(field, nullptr);
    // The text lists the parameters in the order SetUp declared them, and a pending trigger reads
    // as true.
    EXPECT_EQ(field->get(animator), "[Chosen=true, IdleAnimationNo=2, Blend=0.5, Wave=true]");
    EXPECT_TRUE(animator->ConsumeTrigger("Wave"));
    EXPECT_FALSE(animator->ConsumeTrigger("Wave")) << "a trigger fires once";

    // Entries are matched by name, not by position: these come in another order and leave out
    // Blend and Wave.
    EXPECT_TRUE(field->set(animator, "[IdleAnimationNo=4, Chosen=false]"));
    EXPECT_EQ(animator->GetInteger("IdleAnimationNo"), 4);
    EXPECT_FALSE(animator->GetBool("Chosen"));
    CallMethod(*animator, "SetTrigger", std::string("Wave"));
    EXPECT_TRUE(animator->GetTrigger("Wave"));
    CallMethod(*animator, "ResetTrigger", std::string("Wave"));
    EXPECT_FALSE(animator->GetTrigger("Wave"));
}

TEST_F(AnimatorTest, UndeclaredOrMistypedNamesChangeNothingAndAreLoggedOnce) {
    LogCapture log;
    animator->SetBool("LookLeft", true);
    animator->SetBool("LookLeft", true);
    EXPECT_FALSE(animator->GetBool("LookLeft"));
    animator->SetInteger("Chosen", 3);  // a bool, not an integer
    EXPECT_FALSE(animator->GetBool("Chosen"));
    // NaN is refused, so the parameter keeps its initial 0.
    animator->SetFloat("Blend", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(animator->GetFloat("Blend"), 0.0f);
    // Two sets and one get used the undeclared name, yet it is logged once.
    EXPECT_EQ(log.Count("\"LookLeft\""), 1) << "one line per name";
    EXPECT_TRUE(log.Contains("Animator on Driver"));
    EXPECT_TRUE(log.Contains("no Int parameter \"Chosen\""));
    EXPECT_EQ(log.CountErrors(), 1) << "the NaN";
}

}  // namespace
}  // namespace engine
