/*
 * Puts engine state held in statics back to starting values: the part tied to the device goes
 * first and only for NewDevice, the rest on either kind of start.
 */
#include "platform/core/EngineReset.h"

#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Clock.h"
#include "platform/services/Input.h"
#include "platform/services/QualitySettings.h"
#include "platform/services/Random.h"
#include "platform/services/Resources.h"
#include "platform/services/Screen.h"
#include "platform/services/ScreenCapture.h"

namespace engine {

void ResetEngineState(ProcessStart start) {
    if (start == ProcessStart::NewDevice) {
        Clock::ClearOverride();
        PlayerPrefs::ResetForTests();
        Application::ResetForTests();
        // The window's size and frame capture belong to the device, like the link opener.
        Screen::ResetForTests();
        ScreenCapture::ResetForTests();
    }
    TypeRegistry::ResetClassState();
    Time::Reset();
    Input::Reset();
    Random::ResetForTests();
    QualitySettings::ResetForTests();
    // Needed outside the block above because a SameDevice start skips Application::ResetForTests,
    // and these two settings would otherwise carry over from the previous run.
    Application::ClearQuit();
    Application::SetTargetFrameRate(-1);
    Resources::ClearCache();
}

}  // namespace engine
