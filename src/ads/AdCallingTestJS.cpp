#include "ads/AdCallingTestJS.h"

#include "ads/AdInitializerJS.h"

namespace zunk {

void AdCallingTestJS::ShowStartButtonPressAdd() {
    AdInitializerJS::ShowStartButtonPressAdd();
}
void AdCallingTestJS::ShowGamePlayStartAdd() {
    AdInitializerJS::ShowGamePlayStartAdd();
}
void AdCallingTestJS::ShowGamePausedAdd() {
    AdInitializerJS::ShowGamePausedAdd();
}
void AdCallingTestJS::ShowGameCompleteScreenAdd() {
    AdInitializerJS::ShowGameCompleteScreenAdd();
}
void AdCallingTestJS::ShowGameFaillScreenAdd() {
    AdInitializerJS::ShowGameFaillScreenAdd();
}
void AdCallingTestJS::ShowBackToMainMenuScreenAdd() {
    AdInitializerJS::ShowBackToMainMenuScreenAdd();
}
void AdCallingTestJS::ShowSelectionScreenEntredAd() {
    AdInitializerJS::ShowSelectionScreenEntredAd();
}
void AdCallingTestJS::ShowGameStartedAdd() {
    AdInitializerJS::ShowGameStartedAdd();
}

ENGINE_REFLECT(AdCallingTestJS) {
    ENGINE_METHOD(ShowStartButtonPressAdd);
    ENGINE_METHOD(ShowGamePlayStartAdd);
    ENGINE_METHOD(ShowGamePausedAdd);
    ENGINE_METHOD(ShowGameCompleteScreenAdd);
    ENGINE_METHOD(ShowGameFaillScreenAdd);
    ENGINE_METHOD(ShowBackToMainMenuScreenAdd);
    ENGINE_METHOD(ShowSelectionScreenEntredAd);
    ENGINE_METHOD(ShowGameStartedAdd);
}

}  // namespace zunk
