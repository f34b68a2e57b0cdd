// The picture decoder the interface sprites, the materials and the icon ads use.
#include <vector>

#include "FuzzSupport.h"
#include "platform/web/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    engine::PictureLimits limits;
    limits.maxPixels = engine::kDefaultMaxPicturePixels;
    const engine::PictureResult picture = engine::DecodePicture(bytes, limits);
    // A refused picture is a normal outcome; the size and memory rules below apply to accepted
    // ones.
    if (!picture.ok()) return 0;
    const engine::Texture& t = picture.texture;
    fuzzsupport::Require(t.width > 0 && t.height > 0, "a decoded picture has no pixels");
    // Widening each side first keeps the product out of int: 50000 x 50000 is 2,500,000,000, past
    // the 32-bit signed limit.
    const std::size_t pixels = static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height);
    fuzzsupport::Require(pixels <= limits.maxPixels, "a decoded picture is larger than its limit");
    fuzzsupport::Require(t.rgba.size() == pixels * 4, "a decoded picture's bytes do not match its size");
    // Beyond the pixels themselves, at four bytes each, the allowance depends on the width and the
    // limits, not on the height.
    fuzzsupport::Require(picture.peakBytes <= pixels * 4 + engine::PictureDecoderAllowance(t.width, limits),
                         "the decode took more memory than its cap");
    return 0;
}
