/*
 * Drives reflection through Probe, whose fields and methods are registered by name. Values cross
 * as text both ways: a field's set parses and its get prints, while CallMethod parses an argument
 * and prints the result. Accepted inputs are set against refused ones, since a refusal must leave
 * the component as it was. Sending a message to all components of an object and resetting static
 * state are covered as well.
 */
#include <gtest/gtest.h>

#include "CoreTestTypes.h"

using namespace engine;
using coretest::Journal;
using coretest::Probe;

namespace {

// Values run -1, 0, 1, 2, so "2" below reads as Second and "9" matches none.
ENGINE_ENUM(Gear, int, Reverse = -1, Neutral, First, Second)

TEST(ReflectionTest, FieldsReadAndSetAsText) {
    Runtime rt;
    auto* p = GameObject::Create("p")->AddComponent<Probe>();
    // An object field is set by name, so "Target" must exist before the table is applied.
    GameObject::Create("Target");
    const TypeInfo& type = Probe::StaticType();
    struct Case {
        const char* field;
        const char* input;
        const char* shown;
    };
    for (Case c : {Case{"counter", "42", "42"}, Case{"counter", "-7", "-7"}, Case{"speed", "2.25", "2.25"},
                   Case{"label", "a b, \"c\"", "a b, \"c\""}, Case{"flag", "true", "true"},
                   Case{"target", "Target", "Target"}, Case{"target", "null", "null"},
                   Case{"numbers", "[1, 2, 3]", "[1, 2, 3]"}, Case{"numbers", "[]", "[]"}}) {
        const FieldInfo* f = type.FindField(c.field);
        ASSERT_NE(f, nullptr) << c.field;
        EXPECT_TRUE(f->set(p, c.input)) << c.field << " <- " << c.input;
        EXPECT_EQ(f->get(p), c.shown) << c.field;
    }
    // The shown values are those the table above left last, such as -7 for counter and null for
    // target, so the order of the two loops matters.
    for (Case c :
         {Case{"counter", "4x", "-7"}, Case{"counter", "", "-7"}, Case{"speed", "fast", "2.25"},
          Case{"flag", "maybe", "true"}, Case{"target", "Nobody", "null"}, Case{"numbers", "1, 2", "[]"}}) {
        const FieldInfo* f = type.FindField(c.field);
        EXPECT_FALSE(f->set(p, c.input)) << c.field << " <- " << c.input;
        EXPECT_EQ(f->get(p), c.shown) << "a refused text leaves the value";
    }
    EXPECT_EQ(type.FindField("localPosition"), nullptr) << "fields of other components are not inherited";
}

TEST(ReflectionTest, EnumsKnowTheirNames) {
    Gear g = Gear::Neutral;
    EXPECT_EQ(FieldCodec<Gear>::ToText(Gear::Reverse), "Reverse");
    EXPECT_EQ(FieldCodec<Gear>::ToText(Gear::Second), "Second");
    EXPECT_TRUE(FieldCodec<Gear>::FromText("First", g));
    EXPECT_EQ(g, Gear::First);
    EXPECT_TRUE(FieldCodec<Gear>::FromText("2", g));
    EXPECT_EQ(g, Gear::Second);
    EXPECT_FALSE(FieldCodec<Gear>::FromText("Fifth", g));
    EXPECT_FALSE(FieldCodec<Gear>::FromText("9", g));
}

TEST(ReflectionTest, MethodsByNameWithArgumentsAndResults) {
    Runtime rt;
    auto* p = GameObject::Create("p")->AddComponent<Probe>();
    p->quiet = true;
    EXPECT_TRUE(CallMethod(*p, "Add", std::string("5")).ok);
    EXPECT_EQ(p->counter, 5);
    EXPECT_TRUE(CallMethod(*p, "SetLabel", std::string("hello world")).ok);
    EXPECT_EQ(p->label, "hello world");
    EXPECT_EQ(CallMethod(*p, "Twice", std::string("21")).value, "42");

    LogCapture log;
    EXPECT_FALSE(CallMethod(*p, "Add").ok) << "missing argument";
    EXPECT_FALSE(CallMethod(*p, "Add", std::string("five")).ok);
    EXPECT_FALSE(CallMethod(*p, "Missing").ok);
    // Each of the three failed calls logs one error, and the counter stays at the 5 set above.
    EXPECT_EQ(log.CountErrors(), 3);
    EXPECT_EQ(p->counter, 5);

    Journal().clear();
    EXPECT_TRUE(CallClassMethod(Probe::StaticType(), "Shout").ok);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Shout"}));
    EXPECT_EQ(TypeRegistry::Find("Probe"), &Probe::StaticType());
}

TEST(ReflectionTest, SendMessageReachesEveryComponentThatHasTheMethod) {
    Runtime rt;
    GameObject* go = GameObject::Create("go");
    go->AddComponent<Probe>()->quiet = true;
    go->AddComponent<coretest::Passive>();
    Journal().clear();
    LogCapture log;
    go->SendMessage("Tick");
    go->SendMessage("NobodyHasThis");
    // The quiet Probe leaves no journal line, so its counter shows that Tick reached it too.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Passive:Tick"}));
    EXPECT_EQ(go->GetComponent<Probe>()->counter, 1);
    EXPECT_EQ(log.CountErrors(), 0);
}

TEST(ReflectionTest, ClassWideResetsRestoreProcessStartValues) {
    Probe::created = 9;
    ASSERT_TRUE(Probe::StaticType().FindField("created")->isStatic);
    // A static field belongs to no object, so get takes a null one.
    EXPECT_EQ(Probe::StaticType().FindField("created")->get(nullptr), "9");
    // Runs the reset registered with Probe, which puts created back to 0.
    TypeRegistry::ResetClassState();
    EXPECT_EQ(Probe::created, 0);
}

}  // namespace
