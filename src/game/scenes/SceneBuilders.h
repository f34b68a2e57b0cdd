#pragma once

// One builder per named scene.
namespace zunk::scenes {

void BuildStartLoading();
void BuildLoadingAnimated();
void BuildMainMenu();
void BuildMainMenuTB();
// The mission levels and vehicles from assets/levels.json and assets/vehicles.json.
void BuildGameplay();
void AddRatingPrompt();  // the rating prompt, created once in the first scene
void AddAdController();  // the ad controller, created once in the first scene and kept for the run

}  // namespace zunk::scenes
