#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// What a window is opened with. Sizes are in window pixels as the desktop counts them; the
// drawable may be larger on a high-density display (see Window::DrawableSize).
struct WindowOptions {
    std::string title = "ZUNK Drive";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool hidden = false;  // tests draw into a window nobody sees
    bool fullscreen = false;
    int msaaSamples = 0;  // 0: no multisampling
};

struct PixelSize {
    int width = 0;
    int height = 0;
};

// An RGBA8 picture, top row first, 4 bytes a pixel.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;
};

// A desktop window with an OpenGL 3.3 core context, current on the thread that opened it.
// Drawing code keeps to the calls OpenGL ES 3.0 also has, so the same passes serve a phone.
class Window {
public:
    // Opens the window, or returns null and puts the reason into *error (no display, no GL 3.3).
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // 0 off, 1 every display refresh, 2 every other; -1 adaptive where the driver offers it (else
    // every refresh). Returns whether the driver took it or that nearest choice.
    bool SetVSync(int interval);
    void Swap();
    void MakeCurrent();

    PixelSize DrawableSize() const;  // the GL framebuffer, in pixels
    PixelSize WindowSize() const;    // the window, in the desktop's units (mouse coordinates)
    // The default framebuffer's back buffer as it is now (before Swap: what the next frame shows).
    RgbaImage ReadPixels() const;

    bool IsFullscreen() const;
    void SetFullscreen(bool on);  // desktop fullscreen: the display's own mode, no mode switch
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    void SetTitle(const std::string& title);

    std::uint32_t Id() const;  // SDL's window id, to route events
    void* Native() const;      // the SDL_Window

private:
    Window() = default;
    struct Handles;
    std::unique_ptr<Handles> handles_;
};

}  // namespace engine
