/*
 * Four settings share one path: a button moves an index by one step, then the matching Display
 * method shows the value, writes it to PlayerPrefs and logs it. The templates and overloads at the
 * top let the int, float and string lists use the same code. The index fields are the only state
 * that changes, and the stored keys follow them after each click. No setting depends on another,
 * so their order in Start is free.
 */
#include "derby/EventSettings.h"

#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"
#include "platform/services/Math.h"

namespace zunk {
namespace {

std::string ValueText(int value) {
    return std::to_string(value);
}

// The shortest form that reads back the same: 1.5, 2.
std::string ValueText(float value) {
    return engine::FormatFloat(value);
}

// Returns its own argument, so the reference is good only while that string lives; Display copies
// it into a local straight away.
const std::string& ValueText(const std::string& value) {
    return value;
}

// The list's element type selects the overload and with it the PlayerPrefs type, so whoever reads
// a key must use the getter of the same type: int for "OpponentsNum", float for "DamageValue",
// string for the other two.
void Store(const char* key, int value) {
    engine::PlayerPrefs::SetInt(key, value);
}

void Store(const char* key, float value) {
    engine::PlayerPrefs::SetFloat(key, value);
}

void Store(const char* key, const std::string& value) {
    engine::PlayerPrefs::SetString(key, value);
}

// Shows, stores and logs the entry at `index`; an index outside the list (an empty list) does nothing.
template <class T>
void Display(const std::vector<T>& list, int index, engine::Ref<engine::Text>& text, const char* key,
             const char* logPrefix) {
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    const T& value = list[static_cast<std::size_t>(index)];
    const std::string shown = ValueText(value);
    // A missing label only skips the showing; the value is still stored and logged.
    if (text) text->text = shown;
    Store(key, value);
    engine::Log::Info(logPrefix + shown);
}

// At the ends the index stays; the value is shown and stored again all the same.
void StepNext(int& index, std::size_t size) {
    // The size becomes an int before 1 is taken off: an empty list gives -1 and the index stays at
    // 0, where the unsigned 0 - 1 would wrap to a huge number and let it climb.
    if (index < static_cast<int>(size) - 1) ++index;
}

void StepBack(int& index) {
    if (index > 0) --index;
}

}  // namespace

// Writes the keys even if the player never presses a button, so later readers find a value for
// each list that has an entry at its index.
void EventSettings::Start() {
    OpponentsDisplay();
    DamageDisplay();
    WeatherDisplay();
    TimeDisplay();
}

void EventSettings::OpponentsDisplay() {
    Display(OpponentValues, OpponentsIndex, OpponentsText, "OpponentsNum", "Opponents are ");
}

void EventSettings::DamageDisplay() {
    Display(DamageValues, DamageIndex, DamageText, "DamageValue", "Damage value is ");
}

void EventSettings::WeatherDisplay() {
    Display(Weathers, WeatherIndex, WeatherText, "Weather", "Weather is ");
}

void EventSettings::TimeDisplay() {
    Display(TimeValues, TimeIndex, TimeText, "TimeValue", "Time is ");
}

// The index must move before the display call, which reads it. With three values, index 1 goes to
// 2 and the third is stored; another click leaves it at 2.
void EventSettings::OpponentsNextClick() {
    StepNext(OpponentsIndex, OpponentValues.size());
    OpponentsDisplay();
}

void EventSettings::DamageNextClick() {
    StepNext(DamageIndex, DamageValues.size());
    DamageDisplay();
}

void EventSettings::WeatherNextClick() {
    StepNext(WeatherIndex, Weathers.size());
    WeatherDisplay();
}

void EventSettings::TimeNextClick() {
    StepNext(TimeIndex, TimeValues.size());
    TimeDisplay();
}

// The way back stops at index 0, so a click there stores the first value once more.
void EventSettings::OpponentsPreClick() {
    StepBack(OpponentsIndex);
    OpponentsDisplay();
}

void EventSettings::DamagePreClick() {
    StepBack(DamageIndex);
    DamageDisplay();
}

void EventSettings::WeatherPreClick() {
    StepBack(WeatherIndex);
    WeatherDisplay();
}

void EventSettings::TimePreClick() {
    StepBack(TimeIndex);
    TimeDisplay();
}

ENGINE_REFLECT(EventSettings) {
    ENGINE_FIELD(OpponentsText);
    ENGINE_FIELD(DamageText);
    ENGINE_FIELD(WeatherText);
    ENGINE_FIELD(TimeText);
    ENGINE_FIELD(OpponentsIndex);
    ENGINE_FIELD(DamageIndex);
    ENGINE_FIELD(WeatherIndex);
    ENGINE_FIELD(TimeIndex);
    ENGINE_FIELD(OpponentValues);
    ENGINE_FIELD(DamageValues);
    ENGINE_FIELD(Weathers);
    ENGINE_FIELD(TimeValues);
    ENGINE_METHOD(OpponentsDisplay);
    ENGINE_METHOD(DamageDisplay);
    ENGINE_METHOD(WeatherDisplay);
    ENGINE_METHOD(TimeDisplay);
    ENGINE_METHOD(OpponentsNextClick);
    ENGINE_METHOD(DamageNextClick);
    ENGINE_METHOD(WeatherNextClick);
    ENGINE_METHOD(TimeNextClick);
    ENGINE_METHOD(OpponentsPreClick);
    ENGINE_METHOD(DamagePreClick);
    ENGINE_METHOD(WeatherPreClick);
    ENGINE_METHOD(TimePreClick);
}

}  // namespace zunk
