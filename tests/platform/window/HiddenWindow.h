#pragma once
#include "platform/window/Window.h"

namespace windowtest {

// What the tests open: a fixed-size window nobody sees.
inline engine::WindowOptions Hidden(int width, int height) {
    engine::WindowOptions options;
    options.title = "window test";
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.resizable = false;
    return options;
}

}  // namespace windowtest
