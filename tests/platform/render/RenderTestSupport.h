/*
 * Gives render tests a clean engine, a runtime and a camera, plus helpers that put coloured shapes
 * into the world. Constructing the fixture resets the global engine state first and creates
 * objects only once the runtime exists. Tests then add renderers and run frames through the shared
 * runtime.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/EngineReset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

namespace rendertest {

// A fresh runtime with a camera at the origin looking along +z.
class RenderTest : public ::testing::Test {
protected:
    RenderTest() {
        engine::ResetEngineState(engine::ProcessStart::NewDevice);
        rt = std::make_unique<engine::Runtime>();
        cameraObject = engine::GameObject::Create("Camera");
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->drawSky = false;
    }
    ~RenderTest() override {
        // Undoes the constructor in reverse: the runtime goes while the state it was built on is
        // still there, and only then is that state reset.
        rt.reset();
        engine::ResetEngineState(engine::ProcessStart::NewDevice);
    }

    // The renderer belongs to the new object, so callers must not delete the returned pointer.
    engine::MeshRenderer* Draw(const std::string& name, engine::Vector3 position,
                               const std::shared_ptr<engine::Material>& material,
                               engine::PrimitiveType shape = engine::PrimitiveType::Box) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetLocalPosition(position);
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->mesh = engine::PrimitiveMesh(shape);
        renderer->material = material;
        return renderer;
    }

    static std::shared_ptr<engine::Material> Paint(const std::string& name, engine::Color color) {
        return std::make_shared<engine::Material>(name, color);
    }

    std::unique_ptr<engine::Runtime> rt;
    // Plain pointers into the world; the fixture never deletes them.
    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
};

}  // namespace rendertest
