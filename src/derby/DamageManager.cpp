#include "derby/DamageManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/services/Log.h"
#include "platform/ui/Image.h"

namespace zunk {

float DamageManager::damageScore = 0.0f;

namespace {

constexpr double kDefaultDivisor = 100.0;

// A zone is an object carrying a UI image; a zone without one is reported when the panel starts.
void PaintRed(const engine::Ref<engine::GameObject>& zone) {
    if (engine::GameObject* go = zone.get())
        if (auto* image = go->GetComponent<engine::Image>()) image->color = engine::Color::red();
}

}  // namespace

void DamageManager::Start() {
    damageScore = 0.0f;
    // The panel shows the fresh score at once, whatever its label was built with.
    if (engine::Text* label = healthPercentage.get()) label->text = "0%";
    if (engine::GameObject* smoke = Smoke.get()) smoke->SetActive(false);

    // A panel with missing pieces still counts damage; it says once what it cannot show.
    const std::string where = "DamageManager on " + name();
    if (!gameObject().CompareTag(kTag))
        engine::Log::Warning(where + " is not tagged \"" + kTag + "\"; breakable parts will not find it");
    if (!healthPercentage) engine::Log::Error(where + " has no healthPercentage text");
    if (!Smoke) engine::Log::Error(where + " has no Smoke");
    const engine::Ref<engine::GameObject>* zones[] = {&Chunk1, &Chunk2, &Chunk3, &Chunk4, &Chunk5};
    for (int i = 0; i < 5; ++i) {
        const std::string zone = "Chunk" + std::to_string(i + 1);
        if (!*zones[i])
            engine::Log::Error(where + " has no " + zone);
        else if (!(*zones[i])->GetComponent<engine::Image>())
            engine::Log::Error(where + ": " + zone + " " + (*zones[i])->name + " carries no Image");
    }
    if (totalHealthValue <= 0) Divisor();
}

double DamageManager::Divisor() {
    if (totalHealthValue > 0) return totalHealthValue;
    if (!warnedDivisor_)
        engine::Log::Error("DamageManager on " + name() + ": totalHealthValue " +
                           std::to_string(totalHealthValue) + " is not positive; 100 is used");
    warnedDivisor_ = true;
    return kDefaultDivisor;
}

void DamageManager::increaseDamageScore(float score) {
    if (!std::isfinite(score) || score < 0.0f) {
        engine::Log::Error("DamageManager on " + name() + " refused a damage of " +
                           engine::FormatFloat(score));
        return;
    }
    // The stored score is a percentage, so the new damage is turned into one before it is added;
    // adding raw units to the percentage would count the same part differently as damage grows
    // whenever totalHealthValue is not 100. Doubles keep a divisor of 100 exact.
    double current =
        std::isfinite(damageScore) ? std::clamp(static_cast<double>(damageScore), 0.0, 100.0) : 0.0;
    damageScore =
        static_cast<float>(std::min(current + static_cast<double>(score) * 100.0 / Divisor(), 100.0));

    if (engine::Text* label = healthPercentage.get())
        label->text = std::to_string(static_cast<int>(damageScore)) + "%";

    if (damageScore > 20.0f) PaintRed(Chunk1);
    if (damageScore > 40.0f) PaintRed(Chunk2);
    if (damageScore > 60.0f) PaintRed(Chunk3);
    if (damageScore > 80.0f) {
        isCriticalDamage = true;
        if (engine::GameObject* smoke = Smoke.get()) smoke->SetActive(true);
        PaintRed(Chunk4);
    }
    if (damageScore >= 90.0f) {
        PaintRed(Chunk5);
        isCriticalDamage = false;
        engine::Log::Info("Vehicle is Busted...");
    }
}

DamageManager* DamageManager::FindInScene() {
    DamageManager* hidden = nullptr;
    DamageManager* shown = nullptr;
    engine::Runtime::Current().ForEachObject([&](engine::GameObject& go) {
        if (shown || !go.CompareTag(kTag)) return;
        auto* manager = go.GetComponent<DamageManager>();
        if (!manager) return;
        if (go.activeInHierarchy())
            shown = manager;
        else if (!hidden)
            hidden = manager;
    });
    return shown ? shown : hidden;
}

ENGINE_REFLECT(DamageManager) {
    ENGINE_FIELD(damageScore);
    ENGINE_FIELD(innerHealthImage);
    ENGINE_FIELD(healthPercentage);
    ENGINE_FIELD(totalHealthValue);
    ENGINE_FIELD(Smoke);
    ENGINE_FIELD(isCriticalDamage);
    ENGINE_FIELD(Chunk1);
    ENGINE_FIELD(Chunk2);
    ENGINE_FIELD(Chunk3);
    ENGINE_FIELD(Chunk4);
    ENGINE_FIELD(Chunk5);
    ENGINE_METHOD(increaseDamageScore);
    ENGINE_RESET([] { DamageManager::damageScore = 0.0f; });
}

}  // namespace zunk
