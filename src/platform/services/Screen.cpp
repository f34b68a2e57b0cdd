/*
 * Holds one width and height for the whole process, starting at the defaults; SetSize replaces
 * both together, or leaves both alone when either is below 1.
 */
#include "platform/services/Screen.h"

#include <string>

#include "platform/services/Log.h"

namespace engine {
namespace {

struct ScreenSize {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
};

ScreenSize& Size() {
    static ScreenSize size;
    return size;
}

}  // namespace

int Screen::width() {
    return Size().width;
}

int Screen::height() {
    return Size().height;
}

void Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error("Screen.SetSize: " + std::to_string(width) + "x" + std::to_string(height) +
                   " is not a size; keeping " + std::to_string(Size().width) + "x" +
                   std::to_string(Size().height));
        return;
    }
    Size() = {width, height};
}

void Screen::ResetForTests() {
    // Empty braces rebuild the struct from its member initialisers, so this gives 1280x720, not
    // zeros.
    Size() = {};
}

}  // namespace engine
