#pragma once
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/services/Ascii.h"

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Quaternion = glm::quat;

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
};

namespace math_detail {

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

// Wraps an angle into [0, 360); values that round up to 360 become 0 so the
// text form never shows both 0 and 360 for the same rotation.
inline float WrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f || d == 0.0f) d = 0.0f;  // also turns -0 into 0
    return d;
}

}  // namespace math_detail

// Shortest text that reads back to the same float.
inline std::string FormatFloat(float value) {
    if (value == 0.0f) return "0";  // no "-0" in text forms
    std::array<char, 32> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    if (ec != std::errc()) return "0";
    return std::string(buf.data(), end);
}

// A finite float with optional surrounding blanks and an optional leading '+'; nothing else.
inline std::optional<float> ParseFloat(std::string_view text) {
    text = ascii::TrimBlanks(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    float value = 0.0f;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Unity's convention: a rotation by z degrees about Z, then x about X, then y about Y.
inline Quaternion QuaternionFromEuler(const Vector3& degrees) {
    using math_detail::kDegToRad;
    // About one axis, as spinning parts turn, the other two factors are the identity: the same
    // rotation for one sine and cosine instead of three and two products.
    if (degrees.y == 0.0f && degrees.z == 0.0f)
        return glm::angleAxis(degrees.x * kDegToRad, Vector3(1.0f, 0.0f, 0.0f));
    if (degrees.x == 0.0f && degrees.z == 0.0f)
        return glm::angleAxis(degrees.y * kDegToRad, Vector3(0.0f, 1.0f, 0.0f));
    if (degrees.x == 0.0f && degrees.y == 0.0f)
        return glm::angleAxis(degrees.z * kDegToRad, Vector3(0.0f, 0.0f, 1.0f));
    Quaternion qx = glm::angleAxis(degrees.x * kDegToRad, Vector3(1.0f, 0.0f, 0.0f));
    Quaternion qy = glm::angleAxis(degrees.y * kDegToRad, Vector3(0.0f, 1.0f, 0.0f));
    Quaternion qz = glm::angleAxis(degrees.z * kDegToRad, Vector3(0.0f, 0.0f, 1.0f));
    return qy * qx * qz;
}

// Inverse of QuaternionFromEuler; each angle in [0, 360).
inline Vector3 EulerFromQuaternion(const Quaternion& rotation) {
    using math_detail::kRadToDeg;
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // glm is column-major: m[column][row].
    auto at = [&m](int row, int col) { return m[col][row]; };
    // R = Ry * Rx * Rz gives R[1][2] = -sin(x).
    float sx = glm::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sx) < 0.9999995f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: only y + z (or y - z) is defined; put it all in y.
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return {math_detail::WrapDegrees(x * kRadToDeg), math_detail::WrapDegrees(y * kRadToDeg),
            math_detail::WrapDegrees(z * kRadToDeg)};
}

// The rotation that turns +z to `forward` and keeps +y as close to `up` as it can; identity
// for a zero direction. A forward along `up` takes some right angle to it as its right.
inline Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0.0f, 1.0f, 0.0f)) {
    const float length = glm::length(forward);
    if (!(length > 1e-6f)) return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    const Vector3 z = forward / length;
    Vector3 x = glm::cross(up, z);
    if (!(glm::length(x) > 1e-6f))
        x = glm::cross(std::abs(z.z) < 0.9f ? Vector3(0.0f, 0.0f, 1.0f) : Vector3(1.0f, 0.0f, 0.0f), z);
    x = glm::normalize(x);
    const Vector3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

namespace math_detail {

// Reads "(a, b, ...)" with exactly N numbers, blanks optional around each part.
template <std::size_t N>
std::optional<std::array<float, N>> ParseTuple(std::string_view text) {
    text = ascii::TrimBlanks(text);
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') return std::nullopt;
    text = text.substr(1, text.size() - 2);
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        std::size_t comma = text.find(',');
        bool last = i + 1 == N;
        if (last != (comma == std::string_view::npos)) return std::nullopt;
        auto value = ParseFloat(text.substr(0, comma));
        if (!value) return std::nullopt;
        out[i] = *value;
        if (!last) text.remove_prefix(comma + 1);
    }
    return out;
}

}  // namespace math_detail

inline std::string ToString(const Vector2& v) {
    return "(" + FormatFloat(v.x) + ", " + FormatFloat(v.y) + ")";
}

inline std::string ToString(const Vector3& v) {
    return "(" + FormatFloat(v.x) + ", " + FormatFloat(v.y) + ", " + FormatFloat(v.z) + ")";
}

inline std::string ToString(const Color& c) {
    return "RGBA(" + FormatFloat(c.r) + ", " + FormatFloat(c.g) + ", " + FormatFloat(c.b) + ", " +
           FormatFloat(c.a) + ")";
}

inline std::optional<Vector2> ParseVector2(std::string_view text) {
    auto t = math_detail::ParseTuple<2>(text);
    if (!t) return std::nullopt;
    return Vector2((*t)[0], (*t)[1]);
}

inline std::optional<Vector3> ParseVector3(std::string_view text) {
    auto t = math_detail::ParseTuple<3>(text);
    if (!t) return std::nullopt;
    return Vector3((*t)[0], (*t)[1], (*t)[2]);
}

// "RGBA(r, g, b, a)"; the RGBA prefix is case-insensitive and may be left out.
inline std::optional<Color> ParseColor(std::string_view text) {
    text = ascii::TrimBlanks(text);
    if (text.size() >= 4 && ascii::EqualsIgnoreCase(text.substr(0, 4), "rgba")) text.remove_prefix(4);
    auto t = math_detail::ParseTuple<4>(text);
    if (!t) return std::nullopt;
    return Color{(*t)[0], (*t)[1], (*t)[2], (*t)[3]};
}

}  // namespace engine
