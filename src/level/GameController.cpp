/*
 * Runs one level from set-up to outcome screen, largely as a chain of delayed calls made by name.
 * Start picks level and vehicle from PlayerPrefs, shows the objective and strips the scene down to
 * the chosen entries; StartCountDown and StartGameplay then lead to handing over the car and
 * starting the timer. GameComplete and GameFailed share gameFailedOrCompleted, so the first of
 * them wins and its screen follows after kOutcomeDelay. The delays run on scaled time, so whatever
 * slows the game stretches them too. Other components reach the controller through Instance, set
 * in Awake.
 */
#include "level/GameController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "ads/AdInitializer.h"
#include "derby/VehicleEffect.h"
#include "frame/Wallet.h"
#include "level/GameplayScreensHandler.h"
#include "level/TextAppearence.h"
#include "menus/ExitDialogueHandler.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/vehicle/CarController.h"

namespace zunk {

engine::Ref<GameController> GameController::Instance;

ENGINE_REFLECT(GameController) {
    ENGINE_FIELD(Instance);
    ENGINE_FIELD(levelsInfo);
    ENGINE_FIELD(vehicles);
    ENGINE_FIELD(TimeController);
    ENGINE_FIELD(Timer);
    ENGINE_FIELD(CountDown);
    ENGINE_FIELD(GP_UI);
    ENGINE_FIELD(TryAgainText);
    ENGINE_FIELD(TryAgainTexts);
    ENGINE_FIELD(TotalScoreText);
    ENGINE_FIELD(ObjectiveText);
    ENGINE_FIELD(ObjectiveScreen);
    ENGINE_FIELD(timeUpScreen);
    ENGINE_FIELD(GameCompleteScreen);
    ENGINE_FIELD(GameFailedScreen);
    ENGINE_FIELD(selectedLevelInfo);
    ENGINE_FIELD(selectedVehicle);
    ENGINE_FIELD(TotalScore);
    ENGINE_FIELD(levelNo);
    ENGINE_FIELD(vehicleNo);
    ENGINE_FIELD(gameFailedOrCompleted);
    ENGINE_FIELD(sound);
    ENGINE_METHOD(GameComplete);
    ENGINE_METHOD(GameFailed);
    ENGINE_METHOD(GameFailedNow);
    ENGINE_METHOD(ShowTryAgain);
    ENGINE_METHOD(timeUp);
    ENGINE_METHOD(IncreamentScore);
    ENGINE_METHOD(ResetVehicle);
    ENGINE_METHOD(CloseObjective);
    ENGINE_METHOD(hideObjective);
    ENGINE_METHOD(StartCountDown);
    ENGINE_METHOD(StartGameplay);
    ENGINE_METHOD(StopBlinkingNow);
    ENGINE_METHOD(GameCompleteNow);
    ENGINE_RESET(&GameController::ResetClassState);
}

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.get()) go->SetActive(active);
}

void PlaceAt(engine::GameObject& object, const engine::Ref<engine::Transform>& point) {
    engine::Transform* start = point.get();
    if (!start) {
        engine::Log::Error("GameController: the level has no start point; the vehicle stays where it is");
        return;
    }
    object.transform().SetPosition(start->position());
    object.transform().SetRotation(start->rotation());
}

// A stored choice outside the scene's lists plays the first entry rather than reading past them.
int ValidIndex(int stored, std::size_t count, const char* key) {
    if (stored >= 0 && static_cast<std::size_t>(stored) < count) return stored;
    if (count == 0) {
        engine::Log::Error(std::string("GameController: the scene has nothing to choose for \"") + key +
                           "\"");
    } else {
        engine::Log::Error(std::string("GameController: stored \"") + key + "\" " + std::to_string(stored) +
                           " is outside the scene's " + std::to_string(count) + " entries; playing 0");
    }
    // An empty list also gives 0, which is then no valid index, so code that indexes levelsInfo
    // with levelNo first checks that the list is not empty.
    return 0;
}

}  // namespace

void GameController::ResetClassState() {
    Instance.reset();
}

void GameController::Awake() {
    Instance = this;
}

void GameController::OnDestroy() {
    // Cleared only while it still points here, so a controller that has since taken over in Awake
    // keeps its place.
    if (Instance.get() == this) Instance.reset();
}

void GameController::Start() {
    const int storedLevel = engine::PlayerPrefs::GetInt("SelectedLevel", 0);
    levelNo = ValidIndex(storedLevel, levelsInfo.size(), "SelectedLevel");
    // "Next" and the unlock rule read the key again, so it must name the level played.
    if (levelNo != storedLevel && !levelsInfo.empty()) engine::PlayerPrefs::SetInt("SelectedLevel", levelNo);
    vehicleNo =
        ValidIndex(engine::PlayerPrefs::GetInt("SelectedVehicleNum"), vehicles.size(), "SelectedVehicleNum");
    TotalScore = engine::PlayerPrefs::GetInt("TotalCoins");
    ShowScore();

    SetActive(TryAgainText, false);
    for (const auto& ui : GP_UI) SetActive(ui, false);

    // ShowObjective and InitLevels need levelNo from above, and InitLevels has to precede
    // InitVehicles, which places the car at selectedLevelInfo.playerPos.
    ShowObjective();
    InitLevels();
    InitVehicles();
}

void GameController::ShowObjective() {
    SetActive(ObjectiveScreen, true);
    if (!levelsInfo.empty()) {
        const std::string& objective = levelsInfo[static_cast<std::size_t>(levelNo)].levelObjText;
        if (engine::Text* text = ObjectiveText.get()) {
            text->text = objective;
            if (auto* typer = text->GetComponent<TextAppearence>()) typer->fullText = objective;
        }
    }
    // Both delays count from here: the countdown opens at 1.5 s, play starts 6 s later at 7.5 s,
    // and the objective goes at 15 s unless CloseObjective comes first, so it can still be up
    // during play.
    Invoke("hideObjective", kObjectiveShown);
    Invoke("StartCountDown", kObjectiveToCountDown);
}

void GameController::InitLevels() {
    if (levelsInfo.empty()) return;
    // Three passes: switch off the other levels' objects, switch on the chosen level's, then
    // destroy what is still off. An object listed by levels 0 and 2 goes off and on again when 2
    // is played and survives; one listed only by level 0 is destroyed.
    for (std::size_t i = 0; i < levelsInfo.size(); ++i) {
        if (static_cast<int>(i) == levelNo) {
            selectedLevelInfo = levelsInfo[i];
            continue;
        }
        for (const auto& object : levelsInfo[i].levelObjects) SetActive(object, false);
    }
    engine::Log::Info("LevelNum isssssssssssssssssssssssssss " + std::to_string(levelNo));
    for (const auto& object : selectedLevelInfo.levelObjects) SetActive(object, true);
    // Objects shared with the chosen level were switched back on just above and stay.
    for (const auto& level : levelsInfo)
        for (const auto& object : level.levelObjects)
            if (engine::GameObject* go = object.get(); go && !go->activeSelf()) engine::Destroy(go);
    if (!selectedLevelInfo.SkyBox.empty()) {
        activeSkyBox_ = selectedLevelInfo.SkyBox;
        if (auto sky = engine::MaterialLibrary::Find(activeSkyBox_))
            engine::RenderSettings::skybox = std::move(sky);
        else
            engine::Log::Warning("Level " + std::to_string(levelNo) + ": no sky material named \"" +
                                 engine::QuoteForLog(activeSkyBox_) + "\"; the scene's sky stays");
    }
}

void GameController::InitVehicles() {
    engine::Log::Info("I m here in initVehiclessssssssssssssssssssss");
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        engine::GameObject* vehicle = vehicles[i].get();
        if (!vehicle) continue;
        if (static_cast<int>(i) != vehicleNo) {
            engine::Destroy(vehicle);
            continue;
        }
        engine::Log::Info("vehicleNo isssssssssssssssssssssssssss " + std::to_string(i));
        selectedVehicle = vehicle;
        // Placed before it is switched on, so a vehicle kept inactive in the scene first becomes
        // active at the start point.
        PlaceAt(*vehicle, selectedLevelInfo.playerPos);
        vehicle->SetActive(true);
        if (auto* car = vehicle->GetComponent<engine::vehicle::CarController>()) {
            car->MakeActiveVehicle();
            // The driver gets the car when play starts, not during the objective and countdown.
            car->canControl = false;
        }
        if (auto* effect = vehicle->GetComponent<VehicleEffect>()) {
            effect->StartBlinking();
        } else {
            engine::Log::Warning("GameController: the vehicle " + vehicle->name +
                                 " has no VehicleEffect to blink");
        }
        Invoke("StopBlinkingNow", kBlinkTime);
    }
    if (!selectedVehicle) engine::Log::Error("GameController: no vehicle to play with");
}

void GameController::Update() {
    const std::uint64_t revision = engine::PlayerPrefs::Revision();
    // coinsRead_ forces the first read, since a revision of 0 would otherwise match the initial
    // coinsRevision_ and leave storedCoins_ at 0 whatever is stored.
    if (!coinsRead_ || revision != coinsRevision_) {
        storedCoins_ = engine::PlayerPrefs::GetInt("TotalCoins");
        coinsRevision_ = revision;
        coinsRead_ = true;
    }
    TotalScore = storedCoins_;
    ShowScore();
}

void GameController::ShowScore() {
    engine::Text* text = TotalScoreText.get();
    if (!text) return;
    // The longest 32-bit value, -2147483648, takes 11 characters. to_chars writes no terminator,
    // so the length comes from the end pointer it returns.
    char digits[16];
    const std::string_view shown(
        digits,
        static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, TotalScore).ptr - digits));
    // Most frames show the balance already shown.
    if (text->text != shown) text->text = shown;
}

void GameController::StartCountDown() {
    SetActive(CountDown, true);
    Invoke("StartGameplay", kCountDownToPlay);
}

void GameController::StartGameplay() {
    SetActive(CountDown, false);
    if (engine::GameObject* vehicle = selectedVehicle.get())
        if (auto* car = vehicle->GetComponent<engine::vehicle::CarController>()) car->canControl = true;
    for (const auto& ui : GP_UI) SetActive(ui, true);
    SetActive(Timer, true);
    if (::zunk::Timer* timer = TimeController.get()) {
        clockLimitS_ = LevelTimeS();
        // A 60 s limit becomes 3600 units; clockLimitS_ itself stays in seconds for LogOutcome.
        const float units = clockLimitS_ * kTimerUnitsPerSecond;
        timer->MaxTime = units;  // a reset restores this level's time, not another's
        timer->StartTimer(units);
        // LogOutcome measures from here in scaled time, so stretches slowed by a screen hardly
        // count.
        playStartedAtS_ = engine::Time::timeAsDouble();
        engine::Log::Info("Level " + std::to_string(levelNo) + ": " +
                          engine::FieldCodec<float>::ToText(clockLimitS_) + " s on the clock");
    } else {
        engine::Log::Error("GameController: no level timer to start");
    }
}

void GameController::hideObjective() {
    // The objective never slows the game itself; a pause, outcome or card screen that does keeps
    // its time until its own button is pressed.
    if (!ScreenHoldsTime()) engine::Time::SetTimeScale(1.0f);
    SetActive(ObjectiveScreen, false);
}

void GameController::CloseObjective() {
    // Without the cancel, the pending call would still fire at 15 s and could set the time scale
    // to 1 again long after the objective was closed.
    CancelInvoke("hideObjective");
    hideObjective();
}

// Outcome screens are checked on the objects themselves, exit dialogs and gameplay screens by
// asking their own classes; a screen that is not set counts as closed. hideObjective relies on
// this before restoring normal speed, so a new screen that slows time has to be covered here.
bool GameController::ScreenHoldsTime() const {
    auto shown = [](const engine::Ref<engine::GameObject>& screen) {
        const engine::GameObject* go = screen.get();
        return go && go->activeSelf();
    };
    if (shown(timeUpScreen) || shown(GameFailedScreen) || shown(GameCompleteScreen)) return true;
    if (ExitDialogueHandler::AnyOpen()) return true;
    const GameplayScreensHandler* screens = GameplayScreensHandler::Instance.get();
    return screens && screens->SlowsTime();
}

void GameController::StopLevelClock() {
    if (::zunk::Timer* timer = TimeController.get()) timer->StopTimer();
}

float GameController::LevelTimeS() const {
    const float limitS = selectedLevelInfo.timeLimitS;
    // The display shows minutes and seconds up to 23:59.
    constexpr float kBeyondDisplayS = 24.0f * 60.0f;
    // The upper bound is 1440 s and is itself excluded: 1439 passes, while 1440, 0, negative
    // values, NaN and infinity fall through to the default.
    if (std::isfinite(limitS) && limitS > 0.0f && limitS < kBeyondDisplayS) return limitS;
    // A freshly built LevelInfo supplies the default, so the number is kept in one place.
    const float fallbackS = LevelInfo{}.timeLimitS;
    engine::Log::Error("GameController: level " + std::to_string(levelNo) + " has a time limit of " +
                       engine::FieldCodec<float>::ToText(limitS) + " s, not above 0 and below " +
                       engine::FieldCodec<float>::ToText(kBeyondDisplayS) + "; it runs " +
                       engine::FieldCodec<float>::ToText(fallbackS) + " s");
    return fallbackS;
}

void GameController::LogOutcome(const char* outcome) const {
    // An outcome before StartGameplay finds the initial -1 and logs 0 s; a clock started at 12.5
    // and read at 53.77 logs 41.27.
    const double playedS = playStartedAtS_ < 0.0 ? 0.0 : engine::Time::timeAsDouble() - playStartedAtS_;
    char played[32];
    std::snprintf(played, sizeof played, "%.2f", playedS);
    engine::Log::Info("Level " + std::to_string(levelNo) + " " + outcome + " after " + played + " s of its " +
                      engine::FieldCodec<float>::ToText(clockLimitS_) + " s");
}

void GameController::StopBlinkingNow() {
    if (engine::GameObject* vehicle = selectedVehicle.get())
        if (auto* effect = vehicle->GetComponent<VehicleEffect>()) effect->StopBlinking();
}

void GameController::IncreamentScore(int Score) {
    // Takes the balance Wallet::Credit returns, so the total is set before Update next looks at
    // the preferences. A reward of 0 or less plays no coin sound.
    TotalScore = Wallet::Credit(Wallet::kCoins, Score, "Level reward");
    if (Score > 0) PlaySound(sound, &SoundController::CoinAudioSource);
}

void GameController::GameComplete() {
    // Later signals are dropped, so a failure reported in the 3 s before the completion screen
    // changes nothing, and GameCompleteNow is scheduled once however often this is called.
    if (gameFailedOrCompleted) return;
    gameFailedOrCompleted = true;
    // The outcome stands from now: the time must not run out before its screen shows.
    StopLevelClock();
    LogOutcome("completed");
    Invoke("GameCompleteNow", kOutcomeDelay);
}

void GameController::GameFailed() {
    if (gameFailedOrCompleted) return;
    gameFailedOrCompleted = true;
    StopLevelClock();
    LogOutcome("failed");
    Invoke("GameFailedNow", kOutcomeDelay);
}

void GameController::GameCompleteNow() {
    // An outcome can fall before play starts, and StartGameplay may then start the clock within
    // the 3 s delay; stopping it again here covers that case.
    StopLevelClock();
    GameplayScreensHandler::LevelDidCompleted();
    AdInitializer::ShowGameCompleteScreenAdd();
}

void GameController::GameFailedNow() {
    StopLevelClock();
    // Slowed here and not in GameFailed(): at scale 0.001 the 3 s of scaled delay would take 3000
    // s of real time.
    engine::Time::SetTimeScale(kOutcomeTimeScale);
    SetActive(TryAgainText, false);
    SetActive(GameFailedScreen, true);
    AdInitializer::ShowGameFaillScreenAdd();
}

void GameController::timeUp() {
    LogOutcome("ran out of time");
    engine::Time::SetTimeScale(kOutcomeTimeScale);
    SetActive(timeUpScreen, true);
}

void GameController::ShowTryAgain() {
    GameController* controller = Instance.get() ? Instance.get() : this;
    engine::GameObject* hint = controller->TryAgainText.get();
    if (!hint) return;
    if (!TryAgainTexts.empty()) {
        // The pick is used as an index, so this relies on Range leaving out its upper bound: three
        // texts must give 0, 1 or 2.
        const int pick = engine::Random::Range(0, static_cast<int>(TryAgainTexts.size()));
        if (auto* text = hint->GetComponent<engine::Text>())
            text->text = TryAgainTexts[static_cast<std::size_t>(pick)];
    }
    hint->SetActive(true);
}

// A vehicle without a car controller reads as 0 km/h, so ResetVehicle goes ahead for it instead of
// being refused.
float GameController::SelectedVehicleSpeed() const {
    engine::GameObject* vehicle = selectedVehicle.get();
    if (!vehicle) return 0.0f;
    if (auto* car = vehicle->GetComponent<engine::vehicle::CarController>()) return car->speed;
    engine::Log::Warning("GameController: the vehicle " + vehicle->name +
                         " has no car controller; it counts as standing");
    return 0.0f;
}

void GameController::ResetVehicle() {
    engine::GameObject* vehicle = selectedVehicle.get();
    if (!vehicle || levelsInfo.empty()) return;
    // The limit itself is refused: 29.9 km/h resets, 30 does not, so a fast-moving car is not
    // snapped back to the start.
    if (SelectedVehicleSpeed() >= kResetSpeedLimit) return;
    PlaceAt(*vehicle, levelsInfo[static_cast<std::size_t>(levelNo)].playerPos);
    engine::Log::Info("Vehicle is Reset Now....!!!");
}

}  // namespace zunk
