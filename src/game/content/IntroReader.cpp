/*
 * Turns the "intro" object of a level into an IntroRecord, or into nullopt when there is none or
 * when what is left could not be shown. ReadIntro picks one of two shapes by "kind", and that
 * shape's reader fills the record through helpers that report a bad value and then skip it, stop
 * at it or keep the default. The record is judged only afterwards, so a single bad entry costs the
 * whole intro just when nothing usable remains beside it. Unknown keys are reported last, once the
 * reads have marked the keys they asked for.
 */
#include "game/content/IntroReader.h"

#include <cmath>

#include "game/content/ContentLimits.h"
#include "level/GameController.h"
#include "level/TypedCharacters.h"

namespace zunk::content {
namespace {

// The intro cameras give the view back by the time the player can drive.
constexpr float kPlayStartS = GameController::kObjectiveToCountDown + GameController::kCountDownToPlay;
constexpr float kMinFieldOfViewDeg = 10.0f;
constexpr float kMaxFieldOfViewDeg = 120.0f;
constexpr float kMinCharactersPerSecond = 1.0f;
constexpr float kMaxCharactersPerSecond = 200.0f;
constexpr float kMaxNextTextDelayS = 30.0f;
// Caps the switch timings of a sequence as well as its cameras; a shot passes 1 to ReadCameras
// instead.
constexpr std::size_t kMaxCameras = 10;
constexpr std::size_t kMaxHelpTexts = 10;
constexpr std::size_t kMaxHelpTextCharacters = 160;  // two lines of the help panel
constexpr std::size_t kMaxCaptionCharacters = 60;
constexpr const char* kLeftOut = "the intro is left out";

// A camera needs both of its points, so losing either one drops it, while a bad field of view only
// falls back to the record's 60 degrees.
std::optional<IntroCameraRecord> ReadCamera(FieldReader& intro, std::size_t index,
                                            const nlohmann::json& entry) {
    auto r = intro.Entry("cameras", index, entry, "the camera is left out");
    if (!r) return std::nullopt;
    IntroCameraRecord camera;
    auto position =
        r->Vector("position", -kMaxWorldCoordinateM, kMaxWorldCoordinateM, "m", "the camera is left out");
    auto lookAt =
        r->Vector("lookAt", -kMaxWorldCoordinateM, kMaxWorldCoordinateM, "m", "the camera is left out");
    camera.fieldOfViewDeg = r->Number("fieldOfView", kMinFieldOfViewDeg, kMaxFieldOfViewDeg, "degrees")
                                .value_or(camera.fieldOfViewDeg);
    // Vector is silent about an absent key, so absence is reported here. A key that is present but
    // bad was reported by Vector already, and the Has test keeps it from being reported twice.
    for (const char* key : {"position", "lookAt"})
        if (!r->Has(key)) r->Report(key, "missing; the camera is left out");
    // Comes before the returns below, so that a camera about to be dropped still has its unknown
    // keys reported.
    r->ReportUnknownKeys();
    if (!position || !lookAt) return std::nullopt;
    if (*position == *lookAt) {
        r->Report("lookAt", "is the camera's own position, so it looks nowhere; the camera is left out");
        return std::nullopt;
    }
    camera.positionM = *position;
    camera.lookAtM = *lookAt;
    return camera;
}

// The limit counts entries of the list, not cameras kept. For a shot whose first entry is bad and
// second is good, the loop stops at i = 1 with no camera stored, and ReadIntro then leaves the
// intro out.
void ReadCameras(FieldReader& intro, std::size_t allowed, IntroRecord& out) {
    const nlohmann::json* list = intro.List("cameras");
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (i == allowed) {
            intro.Report(
                "cameras",
                allowed == 1
                    ? std::string("has more than the one camera of a title shot; the rest are left out")
                    : "has more than " + std::to_string(allowed) + " entries; the rest are left out");
            break;
        }
        if (auto camera = ReadCamera(intro, i, (*list)[i])) out.cameras.push_back(*camera);
    }
}

void ReadSwitchTimings(FieldReader& intro, std::vector<float>& out) {
    const nlohmann::json* list = intro.List("switchTimings");
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string key = "switchTimings[" + std::to_string(i) + "]";
        if (i == kMaxCameras) {
            intro.Report("switchTimings",
                         "has more than " + std::to_string(kMaxCameras) + " entries; the rest are left out");
            break;
        }
        const nlohmann::json& value = (*list)[i];
        // The type test must come first, because get<double> throws on a text or a list. Both ends
        // of the range are accepted, and the comparison is made in double before the value is
        // narrowed to float.
        if (value.is_number() && std::isfinite(value.get<double>()) && value.get<double>() >= 0.0 &&
            value.get<double>() <= kPlayStartS) {
            out.push_back(value.get<float>());
            continue;
        }
        // Left out, the switches after it would come early; the camera sequence keeps its
        // shape only whole.
        intro.Report(key, "must be a number from 0 to " + NumberText(kPlayStartS) + " s, not " +
                              Shown(value) + "; the switches stop before it");
        // Ends the list instead of skipping the entry: of [0, "x", 0] only the first 0 is kept,
        // and the third entry is not looked at.
        break;
    }
}

// A text of at most `limit` characters, else nullopt (reported with `consequence`).
std::optional<std::string> ShortText(FieldReader& intro, const std::string& key, const nlohmann::json& value,
                                     std::size_t limit, const char* consequence) {
    if (!value.is_string()) {
        intro.Report(key, "must be a text, not " + Shown(value) + "; " + consequence);
        return std::nullopt;
    }
    // The reference avoids a copy for texts that turn out too long; get_ref throws on another
    // type, so the is_string test has to stay ahead of it.
    const std::string& text = value.get_ref<const std::string&>();
    if (CharacterCount(text) > limit) {
        intro.Report(key, "is longer than " + std::to_string(limit) + " characters, so it would not fit; " +
                              consequence);
        return std::nullopt;
    }
    return text;
}

// Unlike a switch timing, a bad text is skipped and the ones after it are still read, in their
// order in the list.
void ReadHelpTexts(FieldReader& intro, std::vector<std::string>& out) {
    const nlohmann::json* list = intro.List("helpTexts");
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (i == kMaxHelpTexts) {
            intro.Report("helpTexts", "has more than " + std::to_string(kMaxHelpTexts) +
                                          " entries; the rest are left out");
            break;
        }
        if (auto text = ShortText(intro, "helpTexts[" + std::to_string(i) + "]", (*list)[i],
                                  kMaxHelpTextCharacters, "the text is left out"))
            out.push_back(std::move(*text));
    }
}

void ReadSequence(FieldReader& intro, IntroRecord& out) {
    ReadCameras(intro, kMaxCameras, out);
    ReadSwitchTimings(intro, out.switchTimingsS);
    out.animDurationS = intro.Number("animDuration", 0.0f, kPlayStartS, "s").value_or(out.animDurationS);
    ReadHelpTexts(intro, out.helpTexts);
    out.charactersPerSecond = intro
                                  .Number("charactersPerSecond", kMinCharactersPerSecond,
                                          kMaxCharactersPerSecond, "characters a second")
                                  .value_or(out.charactersPerSecond);
    out.nextTextDelayS =
        intro.Number("nextTextDelay", 0.0f, kMaxNextTextDelayS, "s").value_or(out.nextTextDelayS);
}

void ReadShot(FieldReader& intro, const std::string& levelName, IntroRecord& out) {
    ReadCameras(intro, 1, out);
    // Set before the key is looked at, so an absent, wrongly typed or overlong caption leaves the
    // level's name in place.
    out.caption = levelName;
    if (const nlohmann::json* caption = intro.Find("caption"))
        if (auto text =
                ShortText(intro, "caption", *caption, kMaxCaptionCharacters, "the level's name shows"))
            out.caption = std::move(*text);
}

}  // namespace

std::optional<IntroRecord> ReadIntro(FieldReader& level, const std::string& levelName) {
    auto r = level.Object("intro", kLeftOut);
    if (!r) return std::nullopt;
    IntroRecord intro;
    // An absent or unrecognised kind gives nullopt from Choice and so is read as a sequence.
    if (r->Choice("kind", {"sequence", "shot"}).value_or("sequence") == "shot") {
        intro.kind = IntroRecord::Kind::Shot;
        ReadShot(*r, levelName, intro);
    } else {
        ReadSequence(*r, intro);
    }
    // Only the chosen kind's keys were asked for, so a shot that also gives "helpTexts" has that
    // key reported here.
    r->ReportUnknownKeys();
    // Has separates a key that was never given from one whose entries were all dropped; an empty
    // list counts as the second.
    if (intro.cameras.empty()) {
        r->Report("cameras",
                  std::string(r->Has("cameras") ? "has no usable camera" : "missing") + "; " + kLeftOut);
        return std::nullopt;
    }
    if (intro.kind == IntroRecord::Kind::Sequence && intro.helpTexts.empty()) {
        r->Report("helpTexts",
                  std::string(r->Has("helpTexts") ? "has no usable text" : "missing") + "; " + kLeftOut);
        return std::nullopt;
    }
    return intro;
}

}  // namespace zunk::content
