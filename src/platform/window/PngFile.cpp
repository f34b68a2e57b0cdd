#include "platform/window/PngFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC  // private to this file: other modules may carry their own copy
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/services/AtomicFile.h"

namespace engine {

std::optional<std::string> WritePng(const RgbaImage& image, const std::filesystem::path& path) {
    const std::string where = "cannot write the picture " + path.string() + ": ";
    if (image.width <= 0 || image.height <= 0 ||
        image.bytes.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        return where + "the picture is empty";
    std::string encoded;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &encoded, image.width, image.height, 4, image.bytes.data(),
                                image.width * 4))
        return where + "the PNG encoder failed";
    std::error_code ec;
    const std::filesystem::path folder = path.parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
        return where + "the folder " + folder.string() + " does not exist";
    if (auto problem = WriteFileAtomically(path, encoded)) return where + *problem;
    return std::nullopt;
}

}  // namespace engine
