#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/EngineReset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/services/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace uitest {

// A target for persistent listeners: records each by-name call as "Method(argument)".
class Recorder : public engine::Component {
    ENGINE_COMPONENT(Recorder, engine::Component)
public:
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping()"); }
    void Take(const std::string& text) { calls.push_back("Take(" + text + ")"); }
    void TakeInt(int v) { calls.push_back("TakeInt(" + std::to_string(v) + ")"); }
    void TakeFloat(float v) { calls.push_back("TakeFloat(" + engine::FormatFloat(v) + ")"); }
    void TakeBool(bool v) { calls.push_back(std::string("TakeBool(") + (v ? "true" : "false") + ")"); }
    void DestroyNamed(const std::string& objectName) {
        calls.push_back("DestroyNamed(" + objectName + ")");
        engine::DestroyImmediate(engine::GameObject::Find(objectName));
    }
};

// A fresh runtime and class-wide state per test, with the log captured.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetEngineState(engine::ProcessStart::NewDevice); }
    void TearDown() override { engine::ResetEngineState(engine::ProcessStart::NewDevice); }

    // A root canvas object.
    engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0,
                                   engine::Vector2 reference = {1280.0f, 720.0f}) {
        auto* go = engine::GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->sortingOrder = sortingOrder;
        canvas->referenceResolution = reference;
        return go;
    }

    // A rectangle under `parent`, its lower left corner at `low` inside the parent, `size` big.
    engine::RectTransform* MakeRect(const std::string& name, engine::GameObject* parent, engine::Vector2 low,
                                    engine::Vector2 size) {
        auto* go = engine::GameObject::Create(name, parent ? &parent->transform() : nullptr);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
        rt->pivot = {0.0f, 0.0f};
        rt->anchoredPosition = low;
        rt->sizeDelta = size;
        return rt;
    }

    // A panel that fills its parent and catches the pointer.
    engine::Image* MakeFullPanel(const std::string& name, engine::GameObject* parent) {
        auto* go = engine::GameObject::Create(name, &parent->transform());
        go->AddComponent<engine::RectTransform>()->StretchToParent();
        return go->AddComponent<engine::Image>();
    }

    engine::Runtime rt;
    engine::LogCapture log;
};

}  // namespace uitest
