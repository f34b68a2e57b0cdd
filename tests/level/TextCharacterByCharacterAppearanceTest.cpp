#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/ProcessReset.h"
#include "level/TextCharacterByCharacterAppearance.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/services/Log.h"
#include "platform/ui/Text.h"

using namespace engine;
using zunk::TextCharacterByCharacterAppearance;

namespace {

// Counts the completion messages the typer sends to its target.
class TypingListener : public Component {
    ENGINE_COMPONENT(TypingListener, Component)
public:
    int completions = 0;
    void TextCompletelyShownWithCharacterIncrement() { ++completions; }
};

ENGINE_REFLECT(TypingListener) {
    ENGINE_METHOD(TextCompletelyShownWithCharacterIncrement);
}

class TypingTest : public ::testing::Test {
protected:
    void SetUp() override { zunk::ResetProcessState(ProcessStart::NewDevice); }

    // A help label with its own typer, told to tell `listener`'s object.
    TextCharacterByCharacterAppearance* Typer(const std::string& text, float perSecond) {
        GameObject* label = GameObject::Create("HelpLabel");
        widget = label->AddComponent<Text>();
        auto* typer = label->AddComponent<TextCharacterByCharacterAppearance>();
        typer->OriginalText = text;
        typer->CharactersChangedPerSecond = perSecond;
        listener = GameObject::Create("Intro")->AddComponent<TypingListener>();
        typer->Target = &listener->gameObject();
        return typer;
    }
    // Runs to `seconds` of scaled time since the runtime began.
    void RunTo(double seconds) {
        while (Time::timeAsDouble() < seconds) rt.Step();
    }

    Runtime rt;
    Text* widget = nullptr;
    TypingListener* listener = nullptr;
};

TEST_F(TypingTest, TypesACharacterAtATimeAndTellsTheTargetOnceWhenWhole) {
    struct Moment {
        double at;  // s after typing began
        std::string shown;
        int completions;
    };
    struct Case {
        const char* name;
        std::string text;
        float perSecond;
        std::vector<Moment> moments;
    };
    const Case cases[] = {
        {"three characters at one a second",
         "Abc",
         1.0f,
         {{0.5, "", 0}, {1.5, "A", 0}, {2.5, "Ab", 0}, {3.5, "Abc", 1}, {10.0, "Abc", 1}}},
        {"characters, not bytes", "Çöl", 2.0f, {{0.75, "Ç", 0}, {1.25, "Çö", 0}, {1.75, "Çöl", 1}}},
        {"four-byte character whole", "a😀b", 1.0f, {{1.5, "a", 0}, {2.5, "a😀", 0}, {3.5, "a😀b", 1}}},
        {"empty text completes on the first step", "", 1.0f, {{0.5, "", 0}, {1.5, "", 1}, {5.0, "", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextCharacterByCharacterAppearance* typer = Typer(c.text, c.perSecond);
        rt.Step();
        widget->text = "left over";
        const double began = Time::timeAsDouble();
        typer->StartAppearance();
        EXPECT_EQ(widget->text, "") << "starting clears the label";
        for (const Moment& m : c.moments) {
            RunTo(began + m.at);
            EXPECT_EQ(widget->text, m.shown) << "at " << m.at << " s";
            EXPECT_EQ(listener->completions, m.completions) << "at " << m.at << " s";
        }
        EXPECT_FALSE(typer->IsInvoking("SingleCharacterIncrement"));
        Destroy(&typer->gameObject());
        Destroy(&listener->gameObject());
        rt.Step();
    }
}

TEST_F(TypingTest, TypesIntoTheWidgetTheSceneSetElseIntoItsOwn) {
    for (bool setInScene : {true, false}) {
        SCOPED_TRACE(setInScene ? "CurrentText set in the scene" : "CurrentText not set");
        TextCharacterByCharacterAppearance* typer = Typer("Go", 10.0f);
        Text* other = GameObject::Create("OtherLabel")->AddComponent<Text>();
        if (setInScene) typer->CurrentText = other;
        widget->text = "own";
        rt.Step();
        typer->StartAppearance();
        rt.RunFor(1.0);
        EXPECT_EQ(other->text, setInScene ? "Go" : "");
        EXPECT_EQ(widget->text, setInScene ? "own" : "Go");
        EXPECT_EQ(typer->CurrentText.get(), setInScene ? other : widget);
        Destroy(&typer->gameObject());
        Destroy(&other->gameObject());
        rt.Step();
    }
}

// A second start while a text is typed begins the new one from scratch, at the same pace: the
// old repeating step does not run beside the new one.
TEST_F(TypingTest, StartingAgainTypesTheNewTextFromScratchOnce) {
    TextCharacterByCharacterAppearance* typer = Typer("First text", 1.0f);
    rt.Step();
    const double began = Time::timeAsDouble();
    typer->StartAppearance();
    RunTo(began + 2.5);
    ASSERT_EQ(widget->text, "Fi");
    typer->OriginalText = "Second";
    typer->StartAppearance();
    EXPECT_EQ(widget->text, "");
    RunTo(began + 3.0);
    EXPECT_EQ(widget->text, "");
    RunTo(began + 3.7);
    EXPECT_EQ(widget->text, "S");
    RunTo(began + 4.7);
    EXPECT_EQ(widget->text, "Se");
    RunTo(began + 9.0);
    EXPECT_EQ(widget->text, "Second");
    EXPECT_EQ(listener->completions, 1);
}

TEST_F(TypingTest, ATextShortenedWhileTypedStillCompletes) {
    TextCharacterByCharacterAppearance* typer = Typer("Longer text", 10.0f);
    rt.Step();
    typer->StartAppearance();
    rt.RunFor(0.45);
    ASSERT_EQ(widget->text, "Long");
    typer->OriginalText = "Lo";
    rt.RunFor(0.2);
    EXPECT_EQ(widget->text, "Lo");
    EXPECT_EQ(listener->completions, 1);
    EXPECT_FALSE(typer->IsInvoking("SingleCharacterIncrement"));
}

TEST_F(TypingTest, AnUnusableSpeedIsLoggedAndTypesAtOneASecond) {
    for (float speed : {0.0f, -3.0f, std::nanf(""), 1e9f}) {
        SCOPED_TRACE(speed);
        LogCapture log;
        TextCharacterByCharacterAppearance* typer = Typer("Ab", speed);
        rt.Step();
        const double began = Time::timeAsDouble();
        typer->StartAppearance();
        EXPECT_EQ(log.CountErrors(), 1);
        EXPECT_EQ(typer->CharactersChangedPerSecond, 1.0f);
        RunTo(began + 1.5);
        EXPECT_EQ(widget->text, "A");
        Destroy(&typer->gameObject());
        Destroy(&listener->gameObject());
        rt.Step();
    }
}

TEST_F(TypingTest, WithoutATargetOrAReceiverTypingEndsQuietly) {
    for (bool noTarget : {true, false}) {
        SCOPED_TRACE(noTarget ? "no target" : "a target without the receiver");
        LogCapture log;
        TextCharacterByCharacterAppearance* typer = Typer("Ok", 10.0f);
        if (noTarget)
            typer->Target = nullptr;
        else
            typer->Target = GameObject::Create("Bystander");
        rt.Step();
        typer->StartAppearance();
        rt.RunFor(1.0);
        EXPECT_EQ(widget->text, "Ok");
        EXPECT_EQ(listener->completions, 0);
        EXPECT_EQ(log.CountErrors(), 0);
        Destroy(&typer->gameObject());
        rt.Step();
    }
}

TEST_F(TypingTest, FieldsAndStepsAreReachableByName) {
    std::vector<std::string> names;
    for (const FieldInfo& f : TextCharacterByCharacterAppearance::StaticType().fields)
        names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"OriginalText", "CurrentText", "CurrentCharacterArrayLength",
                                               "CharactersChangedPerSecond", "Target"}));
    for (const char* method : {"StartAppearance", "Reset", "SingleCharacterIncrement"})
        EXPECT_NE(TextCharacterByCharacterAppearance::StaticType().FindMethod(method), nullptr) << method;
    EXPECT_EQ(TextCharacterByCharacterAppearance().CharactersChangedPerSecond, 1.0f);
}

}  // namespace
