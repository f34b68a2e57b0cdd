#pragma once
#include <span>
#include <string_view>
#include <vector>

namespace zunk::content {

// A field of a component that vehicles.json may set, with the range the content may give it.
struct Tunable {
    enum class Kind { Number, Vector, Choice };
    const char* field;
    Kind kind;
    float low = 0.0f;  // Number: the value; Vector: each component
    float high = 0.0f;
    const char* unit = "";
    std::vector<const char*> choices = {};  // Choice: the enumerator names
};

// The chassis' Rigidbody fields content may set.
std::span<const Tunable> RigidbodyTunables();
// The CarController fields content may set; read-outs and object references are not among them.
std::span<const Tunable> CarTunables();

const Tunable* FindTunable(std::span<const Tunable> table, std::string_view field);

}  // namespace zunk::content
