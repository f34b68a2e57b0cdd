/*
 * Checks the text forms of floats, vectors and colours, and the conversion between Euler angles
 * and quaternions. The text tests lean on each other: the float tests establish that formatting
 * and parsing return the same bits, which is why vectors and colours can then be compared exactly
 * after a round trip. The rotation tests first fix the axis directions and the order of turns,
 * then check the way back to angles. They use tolerances, because sines and cosines are rounded.
 */
#include "platform/services/Math.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

namespace engine {
namespace {

TEST(FormatFloat, ShortestTextReadsBackToTheSameBits) {
    // The list runs from near the largest float down to the smallest normal and subnormal values,
    // where a fixed number of decimals would lose digits.
    for (float value : {0.1f, 1.0f, -2.5f, 1e-7f, 3.4e38f, 123456.789f, 1.0f / 3.0f, 0.3f,
                        std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min()}) {
        std::string text = FormatFloat(value);
        auto back = ParseFloat(text);
        ASSERT_TRUE(back) << text;
        // Comparing bytes is stricter than ==, which would accept 0 for -0.
        EXPECT_EQ(0, std::memcmp(&value, &*back, sizeof value)) << text;
    }
}

TEST(FormatFloat, PlainForms) {
    EXPECT_EQ("1", FormatFloat(1.0f));
    EXPECT_EQ("0.5", FormatFloat(0.5f));
    EXPECT_EQ("0.1", FormatFloat(0.1f));
    EXPECT_EQ("-3", FormatFloat(-3.0f));
    // Negative zero drops its sign in text, so it cannot appear in the bit-exact list above.
    EXPECT_EQ("0", FormatFloat(-0.0f));
}

TEST(ParseFloat, AcceptsNumbersOnly) {
    struct Case {
        const char* text;
        std::optional<float> expected;
    };
    // An empty optional marks text that must be refused. Outer blanks and one sign are allowed,
    // but the whole text has to be a finite number: "1.0f" fails on its tail, and "1e39" fails
    // because it exceeds the float maximum of about 3.4e38 and must not become infinity.
    const Case cases[] = {
        {"1", 1.0f},  {" 2.5 ", 2.5f},  {"+3", 3.0f}, {"-0.25", -0.25f}, {"1e3", 1000.0f}, {".5", 0.5f},
        {"", {}},     {"  ", {}},       {"1.0f", {}}, {"abc", {}},       {"nan", {}},      {"inf", {}},
        {"-inf", {}}, {"infinity", {}}, {"1e39", {}}, {"1 2", {}},       {"++1", {}},      {"+-1", {}},
        {"0x10", {}}, {"1,5", {}},      {"+", {}},    {"-", {}},         {"1e", {}},       {"2.5.1", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, ParseFloat(c.text)) << '"' << c.text << '"';
}

TEST(VectorText, FormatsAndParsesTheSameForm) {
    EXPECT_EQ("(1, 2, 3)", ToString(Vector3(1, 2, 3)));
    EXPECT_EQ("(0.5, -1)", ToString(Vector2(0.5f, -1)));
    EXPECT_EQ("RGBA(1, 0.5, 0, 1)", ToString(Color{1, 0.5f, 0, 1}));

    for (Vector3 v : {Vector3(1, 2, 3), Vector3(-0.1f, 1e-6f, 12345.678f), Vector3(0)})
        EXPECT_EQ(v, ParseVector3(ToString(v)));
    Vector2 v2(0.3f, -7.25f);
    EXPECT_EQ(v2, ParseVector2(ToString(v2)));
    Color c{0.2f, 0.4f, 0.6f, 0.8f};
    EXPECT_EQ(c, ParseColor(ToString(c)));
}

TEST(VectorText, Vector3Parsing) {
    struct Case {
        const char* text;
        std::optional<Vector3> expected;
    };
    // Blanks may surround brackets and numbers, but both brackets, exactly three finite components
    // and nothing after the closing bracket are required.
    const Case cases[] = {
        {"(1,2,3)", Vector3(1, 2, 3)},
        {" ( 1 , -2.5 ,3 ) ", Vector3(1, -2.5f, 3)},
        {"(1, 2)", {}},
        {"(1, 2, 3, 4)", {}},
        {"1, 2, 3", {}},
        {"(1, 2, 3", {}},
        {"(1,,3)", {}},
        {"(1, 2, x)", {}},
        {"(1, 2, 3) x", {}},
        {"(1, 2, 3,)", {}},
        {"(nan, 0, 0)", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, ParseVector3(c.text)) << '"' << c.text << '"';
    // A third component makes the text invalid for Vector2; it is not ignored.
    EXPECT_EQ(std::nullopt, ParseVector2("(1, 2, 3)"));
    EXPECT_EQ(Vector2(4, 5), ParseVector2("(4,5)"));
}

TEST(ColorText, Parsing) {
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    // The prefix may be in lower case, followed by a blank or absent, but any other word before
    // the bracket is refused. Alpha is required, so three components are not enough.
    const Case cases[] = {
        {"RGBA(1, 0.5, 0, 1)", Color{1, 0.5f, 0, 1}},
        {"rgba(1,0.5,0,1)", Color{1, 0.5f, 0, 1}},
        {" RGBA (0, 0, 0, 0) ", Color::clear()},
        {"(1, 1, 1, 1)", Color::white()},
        {"RGB(1, 0, 0)", {}},
        {"RGBA(1, 0, 0)", {}},
        {"RGBA(1, 0, 0, 1, 1)", {}},
        {"RGBAX(1, 0, 0, 1)", {}},
        {"red", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, ParseColor(c.text)) << '"' << c.text << '"';
}

// Angles are in degrees, given as turns about x, y and z.
Vector3 Rotate(const Vector3& euler, const Vector3& v) {
    return QuaternionFromEuler(euler) * v;
}

void ExpectNear(const Vector3& expected, const Vector3& actual, const char* what) {
    EXPECT_NEAR(expected.x, actual.x, 1e-5f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-5f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-5f) << what;
}

TEST(Euler, AxesAndOrderFollowZThenXThenY) {
    const Vector3 forward(0, 0, 1), up(0, 1, 0), right(1, 0, 0);
    ExpectNear(right, Rotate({0, 90, 0}, forward), "yaw turns forward to the right");
    ExpectNear(Vector3(0, -1, 0), Rotate({90, 0, 0}, forward), "pitch turns forward down");
    ExpectNear(up, Rotate({0, 0, 90}, right), "roll turns right to up");
    // These two only hold with Z applied first, then X, then Y.
    ExpectNear(right, Rotate({90, 90, 0}, up), "X before Y");
    // Z first turns right to up, and Y then leaves up alone. With Y first, right would become (0,
    // 0, -1), which Z leaves unchanged.
    ExpectNear(up, Rotate({0, 90, 90}, right), "Z before Y");
    // Z turns right to up and X turns up to forward. With X first, right would stay put and Z
    // would leave it at up.
    ExpectNear(Vector3(0, 0, 1), Rotate({90, 0, 90}, right), "Z before X");
}

// Distance the short way round the circle: 359.9995 and 0 differ by 0.0005, so a result just below
// 360 still matches an expected 0.
float AngleDiff(float a, float b) {
    float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

TEST(Euler, BackFromQuaternionInZeroTo360) {
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    // Inputs outside the range come back wrapped: -10 as 350, 370 as 10 and 720 as 0. Pitches here
    // stay within 90 degrees of level, where the angles themselves can be compared.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},     {{0, 0, 0}, {0, 0, 0}},       {{-10, 0, 0}, {350, 0, 0}},
        {{45, 370, 0}, {45, 10, 0}},      {{350, 10, 5}, {350, 10, 5}}, {{0, -90, 0}, {0, 270, 0}},
        {{80, 200, 300}, {80, 200, 300}}, {{0, 180, 0}, {0, 180, 0}},   {{0, 0, 720}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Vector3 e = EulerFromQuaternion(QuaternionFromEuler(c.in));
        for (int i = 0; i < 3; ++i) {
            // AngleDiff treats 0 and 360 as equal, so the half-open range needs its own check.
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
            EXPECT_LT(AngleDiff(c.out[i], e[i]), 1e-3f) << ToString(c.in) << " gave " << ToString(e);
        }
    }
}

TEST(Euler, AnyRotationSurvivesTheRoundTrip) {
    // Including gimbal lock (x = +-90) and pitches past 90, where the angles change but the
    // rotation must not.
    const Vector3 cases[] = {{90, 30, 20},  {-90, 10, 40}, {100, 0, 0},
                             {135, 45, 60}, {270, 0, 15},  {33, 44, 55}};
    // Angles are not compared here because one rotation has several spellings: {100, 0, 0} and
    // {80, 180, 180} turn everything the same way.
    for (const Vector3& in : cases) {
        Quaternion q = QuaternionFromEuler(in);
        Quaternion back = QuaternionFromEuler(EulerFromQuaternion(q));
        // q and -q are the same rotation, so the sign of the dot product is dropped; 1 means
        // equal.
        EXPECT_NEAR(1.0f, std::abs(glm::dot(q, back)), 1e-5f) << ToString(in);
    }
}

}  // namespace
}  // namespace engine
