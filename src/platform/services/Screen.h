#pragma once

namespace engine {

// The size of what the game draws into, in pixels. Headless it is the UI's reference size; the
// window sets its own size when it opens and whenever it is resized. Main thread only.
class Screen {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    static int width();
    static int height();
    // Sizes below one pixel are refused (logged) and the size stays.
    static void SetSize(int width, int height);

    static void ResetForTests();
};

}  // namespace engine
