#pragma once
#include <string>

#include "platform/core/GameObject.h"

namespace zunk {

// How a breakable part is drawn: the material it draws with, by name, and whether it is drawn at
// all (the component's enabled flag). The engine has no mesh renderer yet; this holds the state a
// part changes when it breaks, so that a renderer can draw it and tests can read it.
class PartRenderer : public engine::Component {
    ENGINE_COMPONENT(PartRenderer, engine::Component)
public:
    std::string sharedMaterial;
};

}  // namespace zunk
