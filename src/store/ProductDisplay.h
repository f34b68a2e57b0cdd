#pragma once
#include <string>

namespace zunk {

// One item the store screen shows: its position in the settings' item list, and its icon.
struct ProductDisplay {
    int ProductId = 0;
    std::string Icon;  // sprite name; empty draws the icon's plain colour
};

}  // namespace zunk
