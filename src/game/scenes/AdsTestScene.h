#pragma once

namespace zunk::scenes {

// Registers the scene "AdsTestScene": buttons that call every ad operation directly, through the
// script bridge and through the settings, and a back button to the main menu.
void RegisterAdsTestScene();

}  // namespace zunk::scenes
