#pragma once

// One builder per named scene.
namespace zunk::scenes {

void BuildStartLoading();
void BuildLoadingAnimated();
void BuildMainMenu();
void BuildMainMenuTB();

}  // namespace zunk::scenes
