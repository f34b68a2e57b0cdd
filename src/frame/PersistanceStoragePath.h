#pragma once
#include <string>

#include "platform/core/GameObject.h"

namespace zunk {

// Records the persistent data folder for inspection.
class PersistanceStoragePath : public engine::Component {
    ENGINE_COMPONENT(PersistanceStoragePath, engine::Component)
public:
    std::string PPath;

    void Start() override;
};

}  // namespace zunk
