/*
 * Runs the icon overlay against a local HTTP server and checks which picture is on screen, when it
 * changes and what a tap opens. The handler walks through AdInitializer::Icons, downloads one
 * picture per period and swaps it in once it is decoded; a failed download leaves the old picture
 * up. Two indices therefore matter: currentindex is the icon last tried and
 * currentshowingiconindex the one on screen. Icons and delay are static settings that tests fill
 * before placing the overlay. Most timing checks go through Watch, which steps frames and records
 * each change.
 */
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "DialogueAdapterFixture.h"
#include "ads/AdInitializer.h"
#include "ads/IconAdHandler.h"
#include "ads/IconAdPosition.h"
#include "ads/support/AdSettingsServer.h"
#include "platform/services/FileRead.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/uidraw/UiSprites.h"
#include "platform/web/WebRequest.h"

using engine::Application;
using engine::GameObject;
using engine::Time;
using zunk::AdInitializer;
using zunk::IconAdHandler;

namespace {

// Callback for the PNG writer; context is the std::string that collects the file. It appends, so
// the result is whole however many pieces the writer delivers.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// A real PNG file of the given size.
std::string Png(int width, int height) {
    // Four bytes per pixel, all set to the same value. A 16x16 picture takes 16 * 16 * 4 = 1024
    // bytes, and the row stride passed to the writer is width * 4.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4), 180);
    std::string file;
    stbi_write_png_to_func(&Append, &file, width, height, 4, pixels.data(), width * 4);
    return file;
}

// One change of the icon, with the state copied at that frame. Both clocks are kept because the
// rotation follows scaled time while Watch measures its own length in unscaled time.
struct Shown {
    int index;
    std::string sprite;
    engine::Vector2 size;
    double scaledTime;
    double unscaledTime;
};

// Owns the server and serves three valid pictures of different sizes, so that a size alone tells
// which one is on screen.
class IconAdHandlerTest : public adstest::AdsComponentTest {
protected:
    void SetUp() override {
        AdsComponentTest::SetUp();
        server.Put("icons/a.png", Png(16, 16));
        server.Put("icons/b.png", Png(24, 12));
        server.Put("icons/c.png", Png(8, 32));
        // Served as a normal successful response, so the failure comes from decoding and not from
        // the transfer.
        server.Put("icons/not-a-picture.png", "<html>moved</html>");
    }

    zunk::IconAd Icon(const std::string& file) const {
        // The store link contains the file name, so a test can tell from an opened link which icon
        // was tapped.
        return {server.BaseURL() + "icons/" + file, "https://play.example/store/" + file};
    }

    // Places the overlay as the controller does and returns its handler.
    IconAdHandler* PlaceOverlay() {
        // The root is kept so that a test can destroy the whole overlay, while the handler sits on
        // one of its objects.
        overlay = engine::Instantiate(IconAdHandler::OverlayTemplate());
        return overlay ? overlay->GetComponentInChildren<IconAdHandler>() : nullptr;
    }

    // Runs `seconds` of unscaled time and records every change of the icon on screen.
    std::vector<Shown> Watch(IconAdHandler& handler, double seconds) {
        std::vector<Shown> shown;
        // The state on entry is the baseline, so an icon already on screen is not reported again;
        // an empty result means nothing changed.
        std::string lastSprite = handler.icon ? handler.icon->sprite : "";
        int last = handler.currentshowingiconindex;
        // Measured in unscaled time, so the loop also ends when the time scale is 0.
        const double end = Time::unscaledTimeAsDouble() + seconds;
        while (Time::unscaledTimeAsDouble() < end) {
            Frame();
            const std::string sprite = handler.icon ? handler.icon->sprite : "";
            // Compares the sprite as well as the index, which catches a new picture under an
            // unchanged index, as when the icon list is replaced.
            if (handler.currentshowingiconindex != last || sprite != lastSprite) {
                last = handler.currentshowingiconindex;
                lastSprite = sprite;
                shown.push_back({last, sprite, handler.icon->rectTransform()->sizeDelta, Time::timeAsDouble(),
                                 Time::unscaledTimeAsDouble()});
            }
        }
        return shown;
    }

    adtest::AdSettingsServer server;
    GameObject* overlay = nullptr;
};

TEST_F(IconAdHandlerTest, OverlayTemplateIsRegisteredWithItsParts) {
    const engine::Prefab* prefab = engine::Prefab::Find("IconAdOverlay");
    ASSERT_NE(prefab, nullptr);
    GameObject* root = engine::Instantiate(*prefab);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->GetComponent<engine::Canvas>(), nullptr);
    auto* handler = root->GetComponentInChildren<IconAdHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->icon.get(), handler->gameObject().GetComponent<engine::Image>());
    EXPECT_NE(handler->GetComponent<zunk::IconAdPosition>(), nullptr);
    auto* button = handler->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->onClick.GetPersistentEventCount(), 1);
    // The tap is wired in the template by method name, so renaming the method without the template
    // would disconnect the button.
    EXPECT_EQ(button->onClick.GetPersistentMethodName(0), "IconAdDidPressed");
    // This is the template's own period, which stays in force when the settings give no usable
    // one.
    EXPECT_EQ(handler->DelayPerAd, 5.0f) << "before it starts";
}

TEST_F(IconAdHandlerTest, IconsRotateInOrderEveryDelayOfGameTime) {
    AdInitializer::Icons = {Icon("a.png"), Icon("b.png"), Icon("c.png")};
    AdInitializer::DelayPerIconAd = 5.0f;
    engine::LogCapture log;
    IconAdHandler* handler = PlaceOverlay();
    ASSERT_NE(handler, nullptr);
    rt->Step();
    EXPECT_EQ(handler->DelayPerAd, 5.0f);
    EXPECT_TRUE(log.Contains("Icon Ad Handler Start"));

    // With a period of 5 seconds, 16 seconds hold changes at about 0, 5, 10 and 15, so four are
    // expected and the fourth wraps round to the first icon.
    const std::vector<Shown> shown = Watch(*handler, 16.0);
    ASSERT_EQ(shown.size(), 4u);
    const int order[] = {0, 1, 2, 0};
    const engine::Vector2 sizes[] = {{16, 16}, {24, 12}, {8, 32}, {16, 16}};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].index, order[i]) << i;
        // The sprite name is the icon's URL, which is also the name the picture is registered
        // under for drawing.
        EXPECT_EQ(shown[i].sprite, AdInitializer::Icons[static_cast<std::size_t>(order[i])].IconURL) << i;
        EXPECT_EQ(shown[i].size, sizes[i]) << "native size " << i;
        if (i > 0) {
            const double gap = shown[i].scaledTime - shown[i - 1].scaledTime;
            // The small tolerance absorbs rounding in the summed frame times. The upper bound
            // leaves room for the download, which adds to the delay.
            EXPECT_GE(gap, 5.0 - 1e-6) << i;
            EXPECT_LT(gap, 7.5) << "the delay plus a loopback download " << i;
        }
    }
    EXPECT_LT(shown[0].scaledTime, 2.5);
    EXPECT_EQ(handler->icon->color, engine::Color::white()) << "opaque once a picture is on screen";
    EXPECT_EQ(handler->icon->type, engine::ImageType::Simple);
    EXPECT_EQ(handler->shownTexture().width, 16);
    EXPECT_EQ(handler->shownTexture().rgba.size(), 16u * 16u * 4u);
    // What the interface draws under the image's sprite name is the picture on screen.
    const int drawn = engine::UiSprites::Resolve(handler->icon->sprite);
    ASSERT_NE(drawn, engine::UiSprites::kNone);
    // Compares pixels, not just names, so a stale picture registered under the right name would be
    // caught.
    EXPECT_EQ(engine::UiSprites::TextureAt(drawn).rgba, handler->shownTexture().rgba);
    EXPECT_EQ(log.Count("Done Icon From URL " + Icon("a.png").IconURL), 2);
    // Showing the first icon a second time fetches it again; earlier downloads are not reused.
    EXPECT_EQ(server.RequestCount("icons/a.png"), 2);
    EXPECT_EQ(server.RequestCount("icons/b.png"), 1);
}

TEST_F(IconAdHandlerTest, RotationRunsOnScaledTime) {
    AdInitializer::Icons = {Icon("a.png"), Icon("b.png")};
    AdInitializer::DelayPerIconAd = 2.0f;
    IconAdHandler* handler = PlaceOverlay();
    // Waits for the first picture, so the pause below falls within the delay and not within a
    // download.
    ASSERT_TRUE(RunUntil([&] { return handler->currentshowingiconindex == 0; }));

    Time::SetTimeScale(0.0f);
    // Ten unscaled seconds are five times the period of 2, long enough for several changes if the
    // rotation used real time.
    EXPECT_TRUE(Watch(*handler, 10.0).empty()) << "a paused game freezes the rotation";

    Time::SetTimeScale(0.5f);
    const double from = Time::unscaledTimeAsDouble();
    // Two seconds of game time at half speed take 4 unscaled seconds. The change after that would
    // come at about 8, so a window of 6 holds exactly one.
    const std::vector<Shown> shown = Watch(*handler, 6.0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].index, 1);
    EXPECT_GE(shown[0].unscaledTime - from, 4.0 - 1e-6) << "two seconds of game time at half speed";
}

TEST_F(IconAdHandlerTest, FailedDownloadKeepsThePreviousIconAndMovesOn) {
    server.SetFault("icons/b.png", adtest::Fault::NotFound);
    // Attempts come at about 0, 5, 10 and 15 seconds. The second gets an error response and the
    // third a body that is no picture, so just the first and the last reach the screen.
    AdInitializer::Icons = {Icon("a.png"), Icon("b.png"), Icon("not-a-picture.png"), Icon("c.png")};
    AdInitializer::DelayPerIconAd = 5.0f;
    engine::LogCapture log;
    IconAdHandler* handler = PlaceOverlay();

    // Seven seconds cover the first two attempts and stop before the third.
    const std::vector<Shown> first = Watch(*handler, 7.0);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].index, 0);
    EXPECT_EQ(server.RequestCount("icons/b.png"), 1) << "the second icon was tried and failed";
    // The index of the attempt has moved on to 1 although the icon on screen is still 0. A tap
    // must follow the icon on screen, as the next lines check.
    EXPECT_EQ(handler->currentindex, 1);

    // The first picture is still on screen, so a tap opens its store page.
    auto* button = handler->GetComponent<engine::Button>();
    ASSERT_TRUE(engine::EventSystem::Click(*button));
    ASSERT_EQ(Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(Application::OpenedUrls()[0], Icon("a.png").PlayStoreURL);
    EXPECT_TRUE(log.Contains(" Opening URL  " + Icon("a.png").PlayStoreURL));

    const std::vector<Shown> later = Watch(*handler, 10.0);
    ASSERT_EQ(later.size(), 1u) << "the body that is no picture counts as a failure too";
    EXPECT_EQ(later[0].index, 3);
    // Each failure uses up a full period instead of moving on at once, so the first and fourth
    // icons lie three periods, 15 seconds, apart.
    EXPECT_GE(later[0].scaledTime - first[0].scaledTime, 15.0 - 1e-6);
    EXPECT_TRUE(log.Contains("cannot be shown"));
    EXPECT_EQ(log.Count("Done Icon From URL "), 2);
}

// Pictures from the server that are hostile or over the limits count as failed downloads: the
// icon on screen stays, and the log says what was wrong with each.
TEST_F(IconAdHandlerTest, HostilePicturesKeepThePreviousIcon) {
    // The path is built from this source file's own location, up from tests/ads to tests and down
    // to the shared pictures, so the source tree has to be present when the test runs.
    const engine::FileText fuzzed =
        engine::ReadRegularFile(std::filesystem::path(__FILE__).parent_path().parent_path() /
                                "platform/web/pictures/huge-chunk-claim.png");
    ASSERT_TRUE(fuzzed.ok()) << fuzzed.error;
    server.Put("icons/huge-chunk-claim.png", fuzzed.text);
    std::string huge = Png(16, 16);  // the header claims 4096x4096 (its checksum is not mended)
    // In a PNG file the width starts at byte 16 and the height at byte 20, after the 8-byte
    // signature and the first chunk's length and type. Both are big-endian, so the bytes 0, 0,
    // 0x10, 0 read as 4096. The braces build a string of four characters, zeros included.
    for (std::size_t at : {16u, 20u}) huge.replace(at, 4, std::string{0, 0, 0x10, 0});
    server.Put("icons/huge.png", huge);
    AdInitializer::Icons = {Icon("a.png"), Icon("huge-chunk-claim.png"), Icon("huge.png")};
    AdInitializer::DelayPerIconAd = 5.0f;
    engine::LogCapture log;
    IconAdHandler* handler = PlaceOverlay();

    // Fourteen seconds cover the attempts at about 0, 5 and 10 and end before the first icon would
    // be fetched again at 15.
    const std::vector<Shown> shown = Watch(*handler, 14.0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].index, 0);
    EXPECT_EQ(server.RequestCount("icons/huge.png"), 1);
    EXPECT_EQ(handler->currentshowingiconindex, 0);
    EXPECT_EQ(handler->icon->sprite, Icon("a.png").IconURL);
    EXPECT_EQ(handler->shownTexture().rgba.size(), 16u * 16u * 4u);
    EXPECT_TRUE(
        log.Contains("Icon picture from " + Icon("huge-chunk-claim.png").IconURL + " cannot be shown"));
    EXPECT_TRUE(log.Contains("claims 1162757129 bytes"));
    // 4096 * 4096 is 16777216 pixels, four times the limit. The message names the size taken from
    // the header.
    EXPECT_TRUE(log.Contains("picture of 4096x4096 pixels is over the limit of 4194304 pixels"));
}

TEST_F(IconAdHandlerTest, TapBeforeThePictureArrivesOpensNothing) {
    server.SetFault("icons/a.png", adtest::Fault::Stall);
    AdInitializer::Icons = {Icon("a.png")};
    IconAdHandler* handler = PlaceOverlay();
    // Waiting for the server to hold the request ensures that the download has really begun before
    // the tap.
    ASSERT_TRUE(RunUntil([&] { return server.StallsWaiting() == 1; }));
    Frames(10);

    EXPECT_EQ(handler->icon->color.a, 0.0f) << "invisible until a picture arrives";
    // The click itself succeeds, so the empty list of links below is the handler's doing: with no
    // picture shown it has no store page to open.
    ASSERT_TRUE(engine::EventSystem::Click(*handler->GetComponent<engine::Button>()))
        << "the invisible icon still takes the tap";
    EXPECT_TRUE(Application::OpenedUrls().empty());

    // Removing the overlay (a scene change) ends its download as well.
    engine::Destroy(overlay);
    rt->RunFrames(2);
    // The server is still holding the response, so the request can only have ended by being
    // cancelled with the overlay.
    EXPECT_EQ(engine::WebRequest::RunningCount(), 0u);
}

TEST_F(IconAdHandlerTest, NoIconsInTheSettingsLeavesTheOverlayInvisibleAndIdle) {
    engine::LogCapture log;
    IconAdHandler* handler = PlaceOverlay();
    EXPECT_TRUE(Watch(*handler, 3.0).empty());
    EXPECT_EQ(handler->icon->color.a, 0.0f);
    EXPECT_EQ(engine::WebRequest::RunningCount(), 0u);
    // No coroutine is left waiting: with an empty list the rotation does not keep running in the
    // background.
    EXPECT_EQ(rt->RunningCoroutineCount(), 0u);
    // Called directly, without the button, to check that the method itself copes with an empty
    // list.
    handler->IconAdDidPressed();
    EXPECT_TRUE(Application::OpenedUrls().empty());
    EXPECT_EQ(log.CountErrors(), 0);
}

TEST_F(IconAdHandlerTest, SettingsWithoutAPeriodKeepTheOverlaysOwn) {
    AdInitializer::Icons = {Icon("a.png"), Icon("b.png")};
    // A period of 0 would start a new download as soon as the last one ended, so the handler
    // rejects it and logs that it is not positive.
    AdInitializer::DelayPerIconAd = 0.0f;
    engine::LogCapture log;
    IconAdHandler* handler = PlaceOverlay();
    // Four seconds are less than the period of 5 that is kept, so one icon and one request are the
    // whole expected activity.
    const std::vector<Shown> shown = Watch(*handler, 4.0);
    EXPECT_EQ(handler->DelayPerAd, 5.0f);
    EXPECT_EQ(shown.size(), 1u) << "no download every frame";
    EXPECT_EQ(server.RequestCount("icons/a.png") + server.RequestCount("icons/b.png"), 1);
    EXPECT_TRUE(log.Contains("is not positive"));
}

TEST_F(IconAdHandlerTest, ShorterIconListBetweenStepsWrapsToTheFirst) {
    AdInitializer::Icons = {Icon("a.png"), Icon("b.png"), Icon("c.png")};
    AdInitializer::DelayPerIconAd = 1.0f;
    IconAdHandler* handler = PlaceOverlay();
    ASSERT_TRUE(RunUntil([&] { return handler->currentshowingiconindex == 1; }));
    // The icon on screen is 1, so the next step would be 2, which lies outside the new list of one
    // entry. The handler must check against the current length at each step and start again at 0.
    AdInitializer::Icons = {Icon("c.png")};  // a new settings document arrived
    const std::vector<Shown> shown = Watch(*handler, 3.0);
    // Just the first change matters. Later rounds show the same picture under the same index,
    // which Watch does not record.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].index, 0);
    EXPECT_EQ(shown[0].sprite, Icon("c.png").IconURL);
}

// A scene marks where icons go with an object named "IconAdPosition"; without one the overlay
// keeps its template's place.
TEST_F(IconAdHandlerTest, PositionFollowsTheScenesMarker) {
    struct Case {
        const char* name;
        bool marker;
        // Has an effect only together with marker, since the rectangle is added to the marker
        // object.
        bool uiMarker;
    };
    const Case cases[] = {
        {"no marker", false, false}, {"plain marker", true, false}, {"UI marker", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        if (c.marker) {
            GameObject* canvas = GameObject::Create("SceneCanvas");
            canvas->AddComponent<engine::RectTransform>();
            canvas->AddComponent<engine::Canvas>();
            GameObject* mark = GameObject::Create("IconAdPosition", &canvas->transform());
            // This position differs from the template's zero, so a copied position cannot be
            // mistaken for the overlay's own.
            mark->transform().SetLocalPosition(engine::Vector3(3.0f, 4.0f, 0.0f));
            if (c.uiMarker) {
                auto* rect = mark->AddComponent<engine::RectTransform>();
                rect->anchorMin = rect->anchorMax = engine::Vector2(0.0f, 0.0f);
                rect->anchoredPosition = engine::Vector2(150.0f, 200.0f);
            }
        }
        IconAdHandler* handler = PlaceOverlay();
        // The overlay takes over the marker's place during this step, so the marker has to exist
        // before it.
        rt->Step();
        auto* rect = handler->GetComponent<engine::RectTransform>();
        if (c.marker) {
            EXPECT_EQ(handler->transform().localPosition(), engine::Vector3(3.0f, 4.0f, 0.0f));
        } else {
            EXPECT_EQ(handler->transform().localPosition(), engine::Vector3(0.0f));
        }
        // A plain marker has no anchors to give: it passes on its local position, and the
        // overlay's anchors stay as in the template. A UI marker passes on both.
        if (c.uiMarker) {
            EXPECT_EQ(rect->anchorMin, engine::Vector2(0.0f, 0.0f));
            EXPECT_EQ(rect->anchoredPosition, engine::Vector2(150.0f, 200.0f));
        } else {
            EXPECT_EQ(rect->anchorMin, engine::Vector2(1.0f, 1.0f)) << "the template's place";
            EXPECT_EQ(rect->anchoredPosition, engine::Vector2(-24.0f, -110.0f));
        }
    }
}

}  // namespace
