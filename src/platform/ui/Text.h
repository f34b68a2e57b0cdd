#pragma once
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace engine {

ENGINE_ENUM(FontStyle, int, Normal, Bold, Italic, BoldAndItalic)

// A text label. The font is a name the renderer resolves (the DejaVu fonts by default).
class Text : public Graphic {
    ENGINE_COMPONENT(Text, Graphic)
public:
    Text() { color = Color{50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f}; }

    std::string text;
    std::string font = "DejaVuSans";
    int fontSize = 14;  // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace engine
