#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "support/FreshRuntime.h"

// A fresh process with its own data folder and preference store, and a runtime to step.
class PresentationTest : public testsupport::FreshRuntimeTest {
protected:
    PresentationTest() : FreshRuntimeTest("presentation") {}
    // Whole frames for `seconds` of unscaled time.
    void Run(double seconds) { rt->RunFor(seconds); }

    engine::LogCapture log;
};
