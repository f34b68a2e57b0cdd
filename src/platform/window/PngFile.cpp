/*
 * Encodes RGBA pictures as PNG files and enlarges them by whole factors. WritePng checks the
 * picture, encodes it completely in memory, and only then checks the folder and writes the file,
 * so a failed encoding never touches an existing file. Enlarged works purely in memory and returns
 * a new picture.
 */
#include "platform/window/PngFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC  // private to this file: other modules may carry their own copy
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstring>

#include "platform/services/AtomicFile.h"

namespace engine {

std::optional<std::string> WritePng(const RgbaImage& image, const std::filesystem::path& path) {
    const std::string where = "cannot write the picture " + path.string() + ": ";
    // The encoder trusts the sizes it is given, so the buffer must hold exactly width * height * 4
    // bytes: 16 for a 2x2 picture. A shorter one would be read past its end.
    if (image.width <= 0 || image.height <= 0 ||
        image.bytes.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        return where + "the picture is empty";
    std::string encoded;
    // With no captures the lambda converts to the plain function pointer stb expects; the target
    // string travels through the context pointer instead.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &encoded, image.width, image.height, 4, image.bytes.data(),
                                image.width * 4))
        return where + "the PNG encoder failed";
    std::error_code ec;
    const std::filesystem::path folder = path.parent_path();
    // A bare file name has no parent folder and skips this check. With ec the lookup does not
    // throw, and a failed lookup counts as a missing folder.
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
        return where + "the folder " + folder.string() + " does not exist";
    if (auto problem = WriteFileAtomically(path, encoded)) return where + *problem;
    return std::nullopt;
}

RgbaImage Enlarged(const RgbaImage& image, int factor) {
    // A factor of 1 or less, or a buffer that does not match its size, gives back an unchanged
    // copy.
    if (factor <= 1 || image.bytes.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        return image;
    RgbaImage big;
    big.width = image.width * factor;
    big.height = image.height * factor;
    big.bytes.resize(static_cast<std::size_t>(big.width) * static_cast<std::size_t>(big.height) * 4);
    const std::size_t bigRow = static_cast<std::size_t>(big.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        // Source row y starts at big row y * factor. With factor 3, row 1 is built at row 3, its
        // pixels repeated as x / 3 steps 0, 0, 0, 1, 1, 1, and then copied whole to rows 4 and 5.
        std::uint8_t* row = big.bytes.data() + static_cast<std::size_t>(y) * factor * bigRow;
        const std::uint8_t* source = image.bytes.data() + static_cast<std::size_t>(y) * image.width * 4;
        for (int x = 0; x < big.width; ++x) std::memcpy(row + x * 4, source + (x / factor) * 4, 4);
        for (int copy = 1; copy < factor; ++copy) std::memcpy(row + copy * bigRow, row, bigRow);
    }
    return big;
}

}  // namespace engine
