#include "platform/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

namespace engine {

struct Window::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

namespace {

std::string SdlError(const char* what) {
    const char* reason = SDL_GetError();
    return std::string(what) + ": " + (reason && *reason ? reason : "unknown reason");
}

// After a window that could not open: SDL goes down whole when nothing else of it is in use, so a
// headless run after it holds none of its connections.
void ReleaseVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SetContextAttributes(int msaaSamples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, msaaSamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaaSamples > 0 ? msaaSamples : 0);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return std::unique_ptr<Window>();
    };
    if (options.width <= 0 || options.height <= 0 || options.width > 16384 || options.height > 16384)
        return fail("window size " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                    " is out of range (1..16384)");
    // SDL counts the video subsystem's users; an open window's use is kept (see ~Window).
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::string reason = SdlError("no display for a window");
        ReleaseVideo();
        return fail(reason);
    }
    // Without a display SDL falls back to drawing off screen; a window nobody can see is only
    // wanted when asked for by name (SDL_VIDEODRIVER).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && std::strcmp(asked, driver) == 0)) {
        ReleaseVideo();
        return fail("no display for a window: neither DISPLAY nor WAYLAND_DISPLAY names one that answers");
    }

    std::unique_ptr<Window> self(new Window());
    self->handles_ = std::make_unique<Handles>();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string reason;
    // Multisampling is a wish: a driver without it still gets a window.
    for (int samples : {options.msaaSamples, 0}) {
        SetContextAttributes(samples);
        window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
        if (!window) {
            reason = SdlError("cannot open a window");
        } else {
            context = SDL_GL_CreateContext(window);
            if (context) break;
            reason = SdlError("cannot create an OpenGL 3.3 core context");
            SDL_DestroyWindow(window);
            window = nullptr;
        }
        if (samples == 0) break;
    }
    if (!context) {
        ReleaseVideo();
        return fail(reason);
    }
    self->handles_->window = window;
    self->handles_->context = context;
    if (epoxy_gl_version() < 33) {
        std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        return fail("OpenGL 3.3 is needed, the driver offers " + version);
    }
    return self;
}

Window::~Window() {
    if (!handles_ || !handles_->window) return;
    SDL_GL_DeleteContext(handles_->context);
    SDL_DestroyWindow(handles_->window);
    // The video subsystem stays up for the rest of the process: taking it down unloads the display
    // and GL libraries, which a later window would only load again, and the libraries' own
    // allocations would then show up as leaks of the process.
}

bool Window::SetVSync(int interval) {
    if (SDL_GL_SetSwapInterval(interval) == 0) return true;
    // Adaptive sync, or every other refresh, is not offered everywhere; every refresh is the nearest.
    return interval != 0 && interval != 1 && SDL_GL_SetSwapInterval(1) == 0;
}

void Window::Swap() {
    SDL_GL_SwapWindow(handles_->window);
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(handles_->window, handles_->context);
}

PixelSize Window::DrawableSize() const {
    PixelSize size;
    SDL_GL_GetDrawableSize(handles_->window, &size.width, &size.height);
    return size;
}

PixelSize Window::WindowSize() const {
    PixelSize size;
    SDL_GetWindowSize(handles_->window, &size.width, &size.height);
    return size;
}

RgbaImage Window::ReadPixels() const {
    RgbaImage image;
    PixelSize size = DrawableSize();
    if (size.width <= 0 || size.height <= 0) return image;
    image.width = size.width;
    image.height = size.height;
    const std::size_t row = static_cast<std::size_t>(size.width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(size.height));
    GLint readFramebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
    // GL counts rows from the bottom; pictures start at the top.
    image.bytes.resize(bottomUp.size());
    for (int y = 0; y < size.height; ++y)
        std::memcpy(image.bytes.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(size.height - 1 - y) * row, row);
    return image;
}

bool Window::IsFullscreen() const {
    return (SDL_GetWindowFlags(handles_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::SetFullscreen(bool on) {
    SDL_SetWindowFullscreen(handles_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(handles_->window, title.c_str());
}

std::uint32_t Window::Id() const {
    return SDL_GetWindowID(handles_->window);
}

void* Window::Native() const {
    return handles_->window;
}

}  // namespace engine
