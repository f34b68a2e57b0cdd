// The game as a person sees it in a window: checked on what the frame shows (regions, colours,
// brightness), never against a stored picture, so a change of font or lighting does not fail it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "frame/ZUNKApplication.h"
#include "game/App.h"
#include "game/GameDrawing.h"
#include "level/GameController.h"
#include "level/GameplayScreensHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowTargetCamera.h"
#include "platform/render/FramePlan.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "platform/uidraw/UiDrawList.h"
#include "platform/window/Window.h"
#include "platform/window/WindowLoop.h"
#include "support/FreshProcess.h"

namespace {

constexpr int kWidth = 640;  // pixels: small, for the software renderer
constexpr int kHeight = 360;

struct Rgb {
    float r = 0, g = 0, b = 0;  // 0..255
};

class Picture {
public:
    explicit Picture(engine::RgbaImage image) : image_(std::move(image)) {}
    Rgb At(int x, int y) const {
        const std::uint8_t* p = &image_.bytes[(static_cast<std::size_t>(y) * image_.width + x) * 4];
        return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
    }
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    float MeanBrightness() const {
        double sum = 0;
        for (int y = 0; y < height(); y += 2)
            for (int x = 0; x < width(); x += 2) {
                const Rgb c = At(x, y);
                sum += (c.r + c.g + c.b) / 3.0;
            }
        return static_cast<float>(sum / ((width() / 2) * (height() / 2)));
    }
    // The share of pixels in [x0, x1) × [y0, y1) for which `match` holds.
    template <class Match>
    float ShareIn(int x0, int y0, int x1, int y1, Match match) const {
        int hits = 0, all = 0;
        for (int y = std::max(0, y0); y < std::min(height(), y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width(), x1); ++x, ++all)
                hits += match(At(x, y)) ? 1 : 0;
        return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
    }

private:
    engine::RgbaImage image_;
};

float Distance(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Hue in degrees and saturation (0..1) of a colour with channels of any common scale.
std::pair<float, float> HueAndSaturation(float r, float g, float b) {
    const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
    if (hi <= 0.0f || hi == lo) return {0.0f, 0.0f};
    const float d = hi - lo;
    float hue = hi == r   ? std::fmod((g - b) / d + 6.0f, 6.0f)
                : hi == g ? (b - r) / d + 2.0f
                          : (r - g) / d + 4.0f;
    return {hue * 60.0f, d / hi};
}

// Light, shade and the sky's tint change a paint's brightness and a little of its saturation,
// not its hue.
bool LooksLikePaint(Rgb pixel, engine::Color paint) {
    const auto [hue, saturation] = HueAndSaturation(pixel.r, pixel.g, pixel.b);
    const auto [paintHue, paintSaturation] = HueAndSaturation(paint.r, paint.g, paint.b);
    const float apart = std::abs(hue - paintHue);
    return std::max({pixel.r, pixel.g, pixel.b}) > 40.0f && saturation > paintSaturation * 0.45f &&
           std::min(apart, 360.0f - apart) < 18.0f;
}

class GameLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        process_.emplace("gamelook");
        engine::WindowOptions options;
        options.title = "game look test";
        options.width = kWidth;
        options.height = kHeight;
        options.hidden = true;
        options.resizable = false;
        std::string error;
        window_ = engine::Window::Open(options, &error);
        ASSERT_TRUE(window_) << error;
        loop_.emplace(*window_);
        drawing_.emplace(*loop_);
        app_ = std::make_unique<zunk::App>(zunk::App::GameConfig(process_->folder() / "data", 7));
        ASSERT_TRUE(app_->Boot()) << app_->bootError();
    }
    void TearDown() override {
        if (app_) app_->Quit();
        app_.reset();
        drawing_.reset();
        loop_.reset();
        window_.reset();
        process_.reset();
    }
    Picture Frame() {
        loop_->Draw();
        return Picture(window_->ReadPixels());
    }
    // Level 0 after its countdown, the objective closed: the player drives.
    void PlayLevel() {
        engine::PlayerPrefs::SetInt("SelectedCharacter", 0);  // past the first start's driver choice
        app_->RunFor(3.5);
        zunk::ZUNKApplication::LoadLevel("Gameplay");
        app_->RunFor(9.0);
        ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), "Gameplay");
        zunk::GameController::Instance->CloseObjective();
        app_->RunFrames(2);
    }
    // Level 3 from its first frame: its intro runs.
    void OpenIntroLevel() {
        engine::PlayerPrefs::SetInt("SelectedCharacter", 0);
        engine::PlayerPrefs::SetInt("SelectedLevel", 3);
        app_->RunFor(3.5);
        zunk::ZUNKApplication::LoadLevel("Gameplay");
        while (engine::SceneManager::GetActiveSceneName() != "Gameplay") app_->RunFrames(1);
    }
    std::string DrawingCamera() {
        const engine::FramePlan plan = engine::PlanFrame(engine::Runtime::Current(), kWidth, kHeight, {});
        return plan.camera ? plan.camera->gameObject().name : "none";
    }
    engine::Transform& PlayersCar() {
        auto* follow = static_cast<engine::FollowTargetCamera*>(
            engine::Runtime::Current().FindComponent(engine::FollowTargetCamera::StaticType(), false));
        EXPECT_NE(follow, nullptr);
        return *follow->target;
    }
    engine::Color PaintOf(engine::GameObject& part) {
        auto* look = part.GetComponent<engine::MeshRenderer>();
        EXPECT_NE(look, nullptr) << part.name;
        return look->material->color;
    }
    // Where a point of the world shows in the window, in pixels from the upper left.
    engine::Vector2 OnScreen(const engine::Vector3& world) {
        const engine::FramePlan plan = engine::PlanFrame(engine::Runtime::Current(), kWidth, kHeight, {});
        const glm::vec4 clip = plan.projection * plan.view * glm::vec4(world.x, world.y, world.z, 1.0f);
        return {(clip.x / clip.w * 0.5f + 0.5f) * kWidth, (0.5f - clip.y / clip.w * 0.5f) * kHeight};
    }

    std::optional<testsupport::FreshProcess> process_;
    std::unique_ptr<engine::Window> window_;
    std::optional<engine::WindowLoop> loop_;
    std::optional<zunk::GameDrawing> drawing_;
    std::unique_ptr<zunk::App> app_;
};

TEST_F(GameLookTest, TheMainMenusTitleStandsOutFromItsBackground) {
    engine::PlayerPrefs::SetInt("SelectedCharacter", 0);  // past the first start's driver choice
    app_->RunFor(3.5);
    ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), "MainMenu_TB");
    const Picture frame = Frame();
    engine::UiDrawList list;
    list.Build(engine::Runtime::Current(), kWidth, kHeight);
    const engine::UiDrawItem* title = nullptr;
    for (const engine::UiDrawItem& item : list.items())
        if (item.graphic->gameObject().name == "Title" && dynamic_cast<const engine::Text*>(item.graphic))
            title = &item;
    ASSERT_NE(title, nullptr);
    const engine::Rect r = title->windowRect;
    // The background just below the title's rectangle.
    const Rgb background = frame.At(static_cast<int>(r.x + 4), static_cast<int>(r.y + r.height + 6));
    const float ink = frame.ShareIn(static_cast<int>(r.x), static_cast<int>(r.y),
                                    static_cast<int>(r.x + r.width), static_cast<int>(r.y + r.height),
                                    [&](Rgb c) { return Distance(c, background) > 120.0f; });
    EXPECT_GT(ink, 0.08f) << "the title's letters are drawn in a colour apart from the background";
    EXPECT_LT(ink, 0.9f) << "and they are letters, not a filled box";
}

TEST_F(GameLookTest, ThePlayersCarShowsItsPaintAroundTheMiddleOfTheScreen) {
    PlayLevel();
    engine::Transform* shell = PlayersCar().Find("Shell");
    ASSERT_NE(shell, nullptr);
    const engine::Color paint = PaintOf(shell->gameObject());
    const Picture frame = Frame();
    const float share = frame.ShareIn(kWidth / 3, kHeight / 3, kWidth * 2 / 3, kHeight * 5 / 6,
                                      [&](Rgb c) { return LooksLikePaint(c, paint); });
    EXPECT_GT(share, 0.1f) << "the car behind the follow camera fills part of the screen's middle";
    const float corners =
        frame.ShareIn(0, kHeight - 40, 60, kHeight, [&](Rgb c) { return LooksLikePaint(c, paint); });
    EXPECT_LT(corners, share / 2) << "and not the whole screen";
}

TEST_F(GameLookTest, ThePauseScreenDarkensTheFrame) {
    PlayLevel();
    const float playing = Frame().MeanBrightness();
    zunk::GameplayScreensHandler::Instance->PauseButtonPressed();
    app_->RunFrames(30);  // the screen slides in from the top
    const float paused = Frame().MeanBrightness();
    EXPECT_LT(paused, playing * 0.7f) << "playing " << playing << ", paused " << paused;
}

TEST_F(GameLookTest, ABrokenOffDoorIsDrawnAwayFromTheCar) {
    PlayLevel();
    engine::Transform& car = PlayersCar();
    engine::Transform* door = car.Find("DoorLeft");
    ASSERT_NE(door, nullptr);
    engine::GameObject& doorObject = door->gameObject();
    const engine::Color paint = PaintOf(doorObject);
    // Any pull breaks a joint whose strength is zero; then the door is thrown clear to the left.
    doorObject.GetComponent<engine::Joint>()->breakForce = 0.0f;
    app_->RunFrames(2);
    ASSERT_EQ(doorObject.GetComponent<engine::Joint>(), nullptr) << "the hinge broke";
    doorObject.GetComponent<engine::Rigidbody>()->SetVelocity(car.rotation() *
                                                              engine::Vector3(-6.0f, 2.0f, 0.0f));
    app_->RunFor(1.5);

    const engine::Vector2 carAt = OnScreen(car.position());
    const engine::Vector2 doorAt = OnScreen(door->position());
    EXPECT_GT(std::hypot(doorAt.x - carAt.x, doorAt.y - carAt.y), 40.0f)
        << "the door lies apart from the car";
    const Picture frame = Frame();
    const int x = static_cast<int>(doorAt.x), y = static_cast<int>(doorAt.y);
    const float share =
        frame.ShareIn(x - 12, y - 12, x + 12, y + 12, [&](Rgb c) { return LooksLikePaint(c, paint); });
    EXPECT_GT(share, 0.15f) << "where it lies, the door is drawn in the car's paint";
}

// The intro's cameras really take the window in turn: each shot is a different picture of the
// level, and once play starts the follow camera shows the player's car again.
TEST_F(GameLookTest, TheIntroLevelsViewSwitchesFromShotToShotThenFollowsTheCar) {
    OpenIntroLevel();
    app_->RunFor(1.0);
    ASSERT_EQ(DrawingCamera(), "IntroCamera0");
    const Picture first = Frame();
    app_->RunFor(2.5);
    ASSERT_EQ(DrawingCamera(), "IntroCamera1");
    const Picture second = Frame();
    // The shots look down at the road at different angles, so the horizon crosses the window's
    // right edge (clear of the interface) at different heights.
    auto skyShare = [](const Picture& p) {
        const Rgb sky = p.At(p.width() - 2, 1);
        return p.ShareIn(p.width() * 7 / 8, 0, p.width(), p.height() / 2,
                         [&](Rgb c) { return Distance(c, sky) < 25.0f; });
    };
    EXPECT_GT(std::abs(skyShare(first) - skyShare(second)), 0.2f)
        << "sky " << skyShare(first) << " of the first shot's edge, " << skyShare(second)
        << " of the second's";
    app_->RunFor(5.0);
    ASSERT_EQ(DrawingCamera(), "Main Camera");
    zunk::GameController::Instance->CloseObjective();
    app_->RunFrames(2);
    engine::Transform* shell = PlayersCar().Find("Shell");
    ASSERT_NE(shell, nullptr);
    const engine::Color paint = PaintOf(shell->gameObject());
    const float share = Frame().ShareIn(kWidth / 3, kHeight / 3, kWidth * 2 / 3, kHeight * 5 / 6,
                                        [&](Rgb c) { return LooksLikePaint(c, paint); });
    EXPECT_GT(share, 0.1f) << "the follow camera shows the car again";
}

}  // namespace
