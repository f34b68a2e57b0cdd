#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/ProcessReset.h"
#include "level/TextAppearence.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/services/Log.h"
#include "platform/ui/Text.h"

using namespace engine;
using zunk::TextAppearence;

namespace {

// The objective screen as the level controller opens it: hidden in the scene, then shown with the
// objective handed to its typer in the same step.
class TextAppearenceTest : public ::testing::Test {
protected:
    void SetUp() override { zunk::ResetProcessState(engine::ProcessStart::NewDevice); }

    TextAppearence* OpenObjective(const std::string& objective, float delay, bool withText = true) {
        GameObject* screen = GameObject::Create("ObjectiveScreen");
        screen->SetActive(false);
        GameObject* label = GameObject::Create("ObjectiveText", &screen->transform());
        if (withText) widget = label->AddComponent<Text>();
        auto* typer = label->AddComponent<TextAppearence>();
        typer->delay = delay;
        if (widget) widget->text = objective;
        typer->fullText = objective;
        screen->SetActive(true);
        return typer;
    }

    Runtime rt;
    Text* widget = nullptr;
};

std::vector<std::string> AsciiPrefixes(const std::string& text) {
    std::vector<std::string> prefixes;
    for (std::size_t i = 1; i <= text.size(); ++i) prefixes.push_back(text.substr(0, i));
    return prefixes;
}

TEST_F(TextAppearenceTest, ObjectiveIsTypedOneCharacterPerDelayAndEndsWithTheFullText) {
    struct Case {
        const char* name;
        std::string text;
        float delay;
        float scale;
        std::vector<std::string> steps;  // what the widget shows, in order
    };
    const Case cases[] = {
        {"objective", "Reach the garage", 0.1f, 1.0f, AsciiPrefixes("Reach the garage")},
        {"slow", "Go!", 0.5f, 1.0f, AsciiPrefixes("Go!")},
        {"paused game stretches it", "Drive", 0.1f, 0.01f, AsciiPrefixes("Drive")},
        {"characters, not bytes",
         "Çöl yolu",
         0.05f,
         1.0f,
         {"Ç", "Çö", "Çöl", "Çöl ", "Çöl y", "Çöl yo", "Çöl yol", "Çöl yolu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::SetTimeScale(c.scale);
        TextAppearence* typer = OpenObjective(c.text, c.delay);
        const int framesPerStep = static_cast<int>(std::lround(c.delay * 60.0 / c.scale));

        std::vector<std::string> shown;
        std::vector<int> changedAt;
        std::string last = widget->text;  // the controller's own write of the whole objective
        for (int frame = 1; frame <= framesPerStep * static_cast<int>(c.steps.size() + 2); ++frame) {
            rt.Step();
            if (widget->text != last) {
                last = widget->text;
                shown.push_back(last);
                changedAt.push_back(frame);
            }
            EXPECT_EQ(typer->currentText, widget->text);
            if (frame == framesPerStep * static_cast<int>(c.steps.size())) {
                EXPECT_EQ(rt.RunningCoroutineCount(), 1u) << "waits once more after the last character";
            }
        }
        ASSERT_EQ(shown, c.steps);
        for (std::size_t k = 0; k < changedAt.size(); ++k)
            EXPECT_EQ(changedAt[k], 1 + static_cast<int>(k) * framesPerStep) << "step " << k;
        EXPECT_EQ(widget->text, c.text);
        EXPECT_EQ(rt.RunningCoroutineCount(), 0u) << "the routine has ended";

        Destroy(&typer->transform().parent()->gameObject());
        widget = nullptr;
        Time::SetTimeScale(1.0f);
        rt.Step();
    }
}

TEST_F(TextAppearenceTest, EmptyTextEndsTheRoutineAtOnce) {
    TextAppearence* typer = OpenObjective("", 0.1f);
    widget->text = "left alone";
    rt.Step();
    EXPECT_EQ(rt.RunningCoroutineCount(), 0u);
    EXPECT_EQ(widget->text, "left alone");
    EXPECT_EQ(typer->currentText, "");
}

TEST_F(TextAppearenceTest, TheTextIsReadAgainAtEveryStep) {
    struct Case {
        const char* name;
        std::string first, replacement;
        int typedBeforeChange;
        std::vector<std::string> after;  // shown after the change
    };
    const Case cases[] = {
        {"grows: typing goes on to the new end",
         "Go",
         "Go home",
         1,
         {"Go", "Go ", "Go h", "Go ho", "Go hom", "Go home"}},
        {"replaced: the next step takes the new text", "Reach", "Stop", 3, {"Stop"}},
        {"shortened below what is shown: the routine ends", "Reach the garage", "Re", 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextAppearence* typer = OpenObjective(c.first, 0.1f);
        rt.Step();
        rt.RunFrames(6 * (c.typedBeforeChange - 1));
        ASSERT_EQ(widget->text, c.first.substr(0, c.typedBeforeChange));
        typer->fullText = c.replacement;
        std::vector<std::string> shown;
        for (int frame = 0; frame < 6 * 10; ++frame) {
            std::string before = widget->text;
            rt.Step();
            if (widget->text != before) shown.push_back(widget->text);
        }
        EXPECT_EQ(shown, c.after);
        EXPECT_EQ(rt.RunningCoroutineCount(), 0u);
        Destroy(&typer->transform().parent()->gameObject());
        widget = nullptr;
        rt.Step();
    }
}

TEST_F(TextAppearenceTest, StoppingTheRoutineFreezesTheText) {
    for (bool byName : {true, false}) {
        SCOPED_TRACE(byName ? "stopped by name" : "screen hidden");
        TextAppearence* typer = OpenObjective("Reach the garage", 0.1f);
        rt.Step();
        rt.RunFrames(12);
        ASSERT_EQ(widget->text, "Rea");
        GameObject& screen = typer->transform().parent()->gameObject();
        if (byName)
            typer->StopCoroutine("TypeSentence");
        else
            screen.SetActive(false);
        rt.RunFrames(120);
        EXPECT_EQ(widget->text, "Rea");
        EXPECT_EQ(rt.RunningCoroutineCount(), 0u);
        // Showing the screen again does not start it over: the routine belongs to Start.
        screen.SetActive(true);
        rt.RunFrames(120);
        EXPECT_EQ(widget->text, "Rea");
        Destroy(&screen);
        widget = nullptr;
        rt.Step();
    }
}

TEST_F(TextAppearenceTest, BadConfigurationIsLoggedAndTypingGoesOn) {
    {
        LogCapture log;
        TextAppearence* typer = OpenObjective("Park", 0.1f, /*withText=*/false);
        rt.RunFrames(30);
        EXPECT_EQ(typer->currentText, "Park") << "typed without a widget to show it";
        EXPECT_EQ(log.CountErrors(), 1);
        EXPECT_TRUE(log.Contains("no Text on this object"));
        Destroy(&typer->transform().parent()->gameObject());
        rt.Step();
    }
    {
        LogCapture log;
        TextAppearence* typer = OpenObjective("Park", std::nanf(""));
        rt.RunFrames(10);
        EXPECT_EQ(widget->text, "Park") << "a NaN pause would stall the routine";
        EXPECT_EQ(rt.RunningCoroutineCount(), 0u);
        EXPECT_EQ(log.CountErrors(), 1);
        EXPECT_EQ(typer->delay, 0.0f);
    }
}

TEST_F(TextAppearenceTest, FieldsAreReachableByName) {
    std::vector<std::string> names;
    for (const FieldInfo& f : TextAppearence::StaticType().fields) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"delay", "currentText", "fullText"}));
    EXPECT_NE(TextAppearence::StaticType().FindMethod("TypeSentence"), nullptr);
}

}  // namespace
