// Decoding pictures with the game's decoder (libspng behind the limit checks and a capped heap)
// against the decoder it replaced (stb_image, built as it was), on the same bytes: the shipped
// icon-ad pictures, and a 1024x1024 RGBA picture for the cost per pixel.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// The STBI macros take effect only because they stand before the include of stb_image.h below.
// This one caps either side of a picture at 65536.
#define STBI_MAX_DIMENSIONS (1 << 16)
// calloc hands stb_image zeroed memory, so the time to clear its buffers is part of its figure.
#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC(p, size) std::realloc(p, size)
#define STBI_FREE(p) std::free(p)
#define STBI_ASSERT(x) ((void)0)
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/services/FileRead.h"
#include "platform/web/Picture.h"

#include "support/RecordingReporter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Climbs from this source file to the folder above bench, so the pictures are found whatever the
// working directory. A file that can't be read is left out, while a missing folder makes
// directory_iterator throw.
std::vector<Bytes> ShippedIcons() {
    std::vector<Bytes> icons;
    const auto dir = std::filesystem::path(__FILE__).parent_path().parent_path() /
                     "assets/ad_settings/advertisement_settings/icons";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const engine::FileText file = engine::ReadRegularFile(entry.path());
        if (file.ok()) icons.emplace_back(file.text.begin(), file.text.end());
    }
    return icons;
}

// Builds the picture in memory and encodes it as PNG. The channels are wrapping gradients: pixel
// (300, 5) gets 300 mod 256 = 44, then 5, then 300 ^ 5 = 297 cut to 41, then 255 - 300 = -45
// wrapped to 211.
Bytes LargePicture() {
    const int side = 1024;
    Bytes rgba;
    rgba.reserve(side * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                     static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>(255 - x)});
    Bytes file;
    // The writer hands over its output through the callback, which appends to `file` and so works
    // for one call or several. The last argument is the row stride, 1024 * 4 = 4096 bytes.
    stbi_write_png_to_func(
        [](void* out, void* data, int size) {
            auto* bytes = static_cast<std::uint8_t*>(data);
            static_cast<Bytes*>(out)->insert(static_cast<Bytes*>(out)->end(), bytes, bytes + size);
        },
        &file, side, side, 4, rgba.data(), side * 4);
    return file;
}

// Loaded on the first call and kept, so both decoders get the same bytes and later calls cost
// nothing.
const std::vector<Bytes>& Icons() {
    static const std::vector<Bytes> icons = ShippedIcons();
    return icons;
}

const std::vector<Bytes>& Large() {
    static const std::vector<Bytes> large{LargePicture()};
    return large;
}

// The previous decoder's path: the header, the size check, then the pixels as RGBA.
bool DecodeWithStb(const Bytes& file, std::size_t maxPixels) {
    int width = 0, height = 0, channels = 0;
    const int length = static_cast<int>(file.size());
    if (!stbi_info_from_memory(file.data(), length, &width, &height, &channels)) return false;
    // The cast comes first so the product is taken in size_t: 65536 * 65536 doesn't fit in an int.
    if (static_cast<std::size_t>(width) * height > maxPixels) return false;
    // The final 4 asks for RGBA whatever the file holds. `channels` still reports the file's own
    // count, so the copy below multiplies by 4 instead.
    stbi_uc* data = stbi_load_from_memory(file.data(), length, &width, &height, &channels, 4);
    if (!data) return false;
    std::vector<std::uint8_t> rgba(data, data + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);
    benchmark::DoNotOptimize(rgba.data());
    return true;
}

// Takes the function rather than the list, so the pictures are loaded when the benchmark runs,
// ahead of the timed loop.
template <const std::vector<Bytes>& (*Files)()>
void BM_Decode(benchmark::State& state) {
    const std::vector<Bytes>& files = Files();
    if (files.empty()) return state.SkipWithError("no pictures");
    for (auto _ : state) {
        for (const Bytes& file : files) {
            engine::PictureResult result = engine::DecodePicture(file, engine::kDefaultMaxPicturePixels);
            if (!result.ok()) return state.SkipWithError(result.error.c_str());
            benchmark::DoNotOptimize(result.texture.rgba.data());
        }
    }
    // An iteration decodes the whole list, so the item rate is per picture but the time per
    // iteration covers all of them.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(files.size()));
}

template <const std::vector<Bytes>& (*Files)()>
void BM_DecodeWithStbImage(benchmark::State& state) {
    const std::vector<Bytes>& files = Files();
    if (files.empty()) return state.SkipWithError("no pictures");
    for (auto _ : state) {
        for (const Bytes& file : files)
            if (!DecodeWithStb(file, engine::kDefaultMaxPicturePixels))
                return state.SkipWithError("stb_image failed");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(files.size()));
}

// main looks the medians up by these exact names, so a rename has to be made in both places.
BENCHMARK(BM_Decode<Icons>)->Name("BM_DecodeShippedIcons");
BENCHMARK(BM_DecodeWithStbImage<Icons>)->Name("BM_DecodeShippedIconsWithStbImage");
BENCHMARK(BM_Decode<Large>)->Name("BM_Decode1024Square");
BENCHMARK(BM_DecodeWithStbImage<Large>)->Name("BM_Decode1024SquareWithStbImage");

using benchsupport::RecordingReporter;

}  // namespace

int main(int argc, char** argv) {
    RecordingReporter reporter;
    if (!benchsupport::RunBenchmarks(argc, argv, reporter)) return 1;
    const double icons = reporter.MedianNs("BM_DecodeShippedIcons");
    const double iconsStb = reporter.MedianNs("BM_DecodeShippedIconsWithStbImage");
    const double large = reporter.MedianNs("BM_Decode1024Square");
    const double largeStb = reporter.MedianNs("BM_Decode1024SquareWithStbImage");
    // Printed only when both medians are positive, which also keeps the divisor from being zero. A
    // ratio under 1 means the game's decoder was faster.
    if (icons > 0 && iconsStb > 0)
        std::printf("shipped icons (%zu): %.1f us, stb_image %.1f us, ratio %.2f\n", Icons().size(),
                    icons / 1e3, iconsStb / 1e3, icons / iconsStb);
    if (large > 0 && largeStb > 0)
        std::printf("1024x1024 RGBA: %.2f ms, stb_image %.2f ms, ratio %.2f\n", large / 1e6, largeStb / 1e6,
                    large / largeStb);
    return 0;
}
