/*
 * Passes eight app events on as messages to one remembered object, so callers need no reference to
 * it. A bridge must have started first; without a live target the message is dropped with a
 * warning and is not kept for later.
 */
#include "ads/AdInitializerJS.h"

#include <string>

#include "platform/services/Log.h"

namespace zunk {

engine::Ref<engine::GameObject> AdInitializerJS::CurrentgameObject;

namespace {

// The name given must be that of an operation with a twin in the controller's table:
// "ShowGamePausedAdd" goes out as "ShowGamePausedAddNonStatic".
void Forward(const char* operation) {
    const std::string message = std::string(operation) + "NonStatic";
    engine::GameObject* target = AdInitializerJS::CurrentgameObject.get();
    if (!target) {
        engine::Log::Warning("AdInitializerJS: no bridge object has started; " +
                             engine::QuoteForLog(message) + " was not sent");
        return;
    }
    target->SendMessage(message);
}

}  // namespace

void AdInitializerJS::Start() {
    // The bridge that started last wins, so with several of them the messages go to the newest
    // one's object.
    CurrentgameObject = &gameObject();
}

void AdInitializerJS::ShowStartButtonPressAdd() {
    Forward("ShowStartButtonPressAdd");
}
void AdInitializerJS::ShowGamePlayStartAdd() {
    Forward("ShowGamePlayStartAdd");
}
void AdInitializerJS::ShowGamePausedAdd() {
    Forward("ShowGamePausedAdd");
}
void AdInitializerJS::ShowGameCompleteScreenAdd() {
    Forward("ShowGameCompleteScreenAdd");
}
void AdInitializerJS::ShowGameFaillScreenAdd() {
    Forward("ShowGameFaillScreenAdd");
}
void AdInitializerJS::ShowBackToMainMenuScreenAdd() {
    Forward("ShowBackToMainMenuScreenAdd");
}
void AdInitializerJS::ShowSelectionScreenEntredAd() {
    Forward("ShowSelectionScreenEntredAd");
}
void AdInitializerJS::ShowGameStartedAdd() {
    Forward("ShowGameStartedAdd");
}

ENGINE_REFLECT(AdInitializerJS) {
    ENGINE_FIELD(CurrentgameObject);
    ENGINE_METHOD(ShowStartButtonPressAdd);
    ENGINE_METHOD(ShowGamePlayStartAdd);
    ENGINE_METHOD(ShowGamePausedAdd);
    ENGINE_METHOD(ShowGameCompleteScreenAdd);
    ENGINE_METHOD(ShowGameFaillScreenAdd);
    ENGINE_METHOD(ShowBackToMainMenuScreenAdd);
    ENGINE_METHOD(ShowSelectionScreenEntredAd);
    ENGINE_METHOD(ShowGameStartedAdd);
    // After a reset, messages are dropped until a bridge starts again.
    ENGINE_RESET([] { AdInitializerJS::CurrentgameObject.reset(); });
}

}  // namespace zunk
