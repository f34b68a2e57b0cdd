/*
 * Writes one colour block to the preference store and keeps the store in step with it. Update
 * decides each frame whether the block, the store or the following of the player's choice has
 * changed; if so it takes the chosen theme when needed and publishes. SelectTheme does the same at
 * once for a new choice. Publish ends both paths and records the block and store revision that
 * later frames compare against.
 */
#include "menus/UI_ColorSelector.h"

#include "menus/UIThemes.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"

namespace zunk {

ENGINE_REFLECT(UI_ColorSelector) {
    ENGINE_FIELD(SelectedColorBlock);
    ENGINE_FIELD(FollowThemeChoice);
    ENGINE_METHOD(SetColor);
    ENGINE_METHOD(SelectTheme);
}

void UI_ColorSelector::OnEnable() {
    // Forgets the last revision, so the Update below publishes even if nothing changed while the
    // component was disabled.
    seenRevision_ = std::numeric_limits<std::uint64_t>::max();
    Update();
}

void UI_ColorSelector::Update() {
    // The block is written each frame only in effect: while neither it nor the store changed, what
    // the store holds is already this block.
    const std::uint64_t revision = engine::PlayerPrefs::Revision();
    // The choice is read again when the store moved or when following was just switched on. A
    // block edited directly is published by the next test without rereading the choice.
    const bool choiceMayDiffer = FollowThemeChoice && (revision != seenRevision_ || !followed_);
    if (!choiceMayDiffer && revision == seenRevision_ && SelectedColorBlock == published_) return;
    if (choiceMayDiffer) FollowChoice();
    // Goes back to false while following is off, so switching it on again reads the choice even if
    // the store has not moved.
    followed_ = FollowThemeChoice;
    Publish();
}

void UI_ColorSelector::FollowChoice() {
    const std::vector<UIThemes::Theme>& themes = UIThemes::Instance().Themes;
    // With no stored choice the index is 0, the first theme.
    const int index = engine::PlayerPrefs::GetInt(UIThemes::kChoiceKey, 0);
    if (index >= 0 && index < static_cast<int>(themes.size())) {
        SelectedColorBlock = themes[static_cast<std::size_t>(index)].Colors;
        reportedIndex_ = -1;
        return;
    }
    // Kept in the store: a later content version may have that theme again.
    if (index != reportedIndex_) {
        // Update comes back here after every store change, so the index is remembered and the same
        // bad value is logged once. A valid choice sets the memory back to -1.
        engine::Log::Error("UI_ColorSelector: stored theme " + std::to_string(index) + " (" +
                           UIThemes::kChoiceKey + ") is not one of the " + std::to_string(themes.size()) +
                           " themes; showing theme 0");
        reportedIndex_ = index;
    }
    // front() needs a list that is not empty; UIThemes::Instance() puts in the default theme when
    // loading yields none.
    SelectedColorBlock = themes.front().Colors;
}

void UI_ColorSelector::Publish() {
    SetColorWithPrefix("MainColor", SelectedColorBlock.MainColor);
    SetColorWithPrefix("SecondaryColor", SelectedColorBlock.SecondaryColor);
    SetColorWithPrefix("TextColor", SelectedColorBlock.TextColor);
    SetColorWithPrefix("SecondaryTextColor", SelectedColorBlock.SecondaryTextColor);
    published_ = SelectedColorBlock;
    // Read after the writes above, so this component's own writes are not taken for an outside
    // change in the next Update.
    seenRevision_ = engine::PlayerPrefs::Revision();
}

void UI_ColorSelector::SetColorWithPrefix(const std::string& str, engine::Color C) {
    engine::PlayerPrefs::SetFloat(str + "R", C.r);
    engine::PlayerPrefs::SetFloat(str + "G", C.g);
    engine::PlayerPrefs::SetFloat(str + "B", C.b);
    engine::PlayerPrefs::SetFloat(str + "A", C.a);
}

void UI_ColorSelector::SetColor(int /*index*/) {}

void UI_ColorSelector::SelectTheme(int index) {
    const int count = UIThemes::getThemeCount();
    if (index < 0 || index >= count) {
        engine::Log::Error("UI_ColorSelector: theme " + std::to_string(index) + " is not one of the " +
                           std::to_string(count) + " themes; the theme stays");
        return;
    }
    // The choice is stored before Publish takes the revision, so the next Update does not see it
    // as a new change.
    engine::PlayerPrefs::SetInt(UIThemes::kChoiceKey, index);
    SelectedColorBlock = UIThemes::Instance().Themes[static_cast<std::size_t>(index)].Colors;
    reportedIndex_ = -1;
    Publish();
}

}  // namespace zunk
