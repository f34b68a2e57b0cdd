#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "TestPictures.h"
#include "platform/web/Picture.h"

using engine::DecodePicture;
using engine::PictureResult;

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(PictureTest, DecodesPngExactly) {
    const Bytes pixels = webtest::Gradient(8, 4);
    const PictureResult png = DecodePicture(webtest::EncodePng(8, 4, 4, pixels), 1000);
    ASSERT_TRUE(png.ok()) << png.error;
    EXPECT_EQ(png.texture.width, 8);
    EXPECT_EQ(png.texture.height, 4);
    EXPECT_EQ(png.texture.rgba, pixels) << "rows top to bottom, RGBA per pixel";

    // A grey picture without alpha still comes out as RGBA, opaque.
    const PictureResult grey =
        DecodePicture(webtest::EncodePng(3, 2, 1, Bytes{0, 50, 100, 150, 200, 250}), 1000);
    ASSERT_TRUE(grey.ok()) << grey.error;
    ASSERT_EQ(grey.texture.rgba.size(), 3u * 2u * 4u);
    EXPECT_EQ((Bytes(grey.texture.rgba.begin() + 4, grey.texture.rgba.begin() + 8)),
              (Bytes{50, 50, 50, 255}));
}

TEST(PictureTest, TheHeaderSizeIsCheckedAgainstTheLimitBeforeDecoding) {
    const Bytes png = webtest::EncodePng(64, 64, 4, webtest::Gradient(64, 64));
    struct Case {
        const char* name;
        Bytes file;
        std::size_t maxPixels;
        bool ok;
    };
    const Case cases[] = {
        {"png at the limit", png, 64 * 64, true},
        {"png one pixel over", png, 64 * 64 - 1, false},
        // Headers that would need gigabytes: refused from the header alone, nothing allocated.
        {"png claiming 16000x16000", webtest::WithPngSize(png, 16000, 16000),
         engine::kDefaultMaxPicturePixels, false},
        {"png claiming 4096x4096", webtest::WithPngSize(png, 4096, 4096), engine::kDefaultMaxPicturePixels,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureResult result = DecodePicture(c.file, c.maxPixels);
        EXPECT_EQ(result.ok(), c.ok) << result.error;
        if (c.ok) {
            EXPECT_EQ(result.texture.rgba.size(), 64u * 64u * 4u);
        } else {
            EXPECT_NE(result.error.find("over the limit of " + std::to_string(c.maxPixels) + " pixels"),
                      std::string::npos)
                << result.error;
            EXPECT_TRUE(result.texture.rgba.empty());
        }
    }
}

TEST(PictureTest, AnythingButAWholePngIsAnError) {
    const Bytes png = webtest::EncodePng(8, 8, 4, webtest::Gradient(8, 8));
    const Bytes text{'<', 'h', 't', 'm', 'l', '>', 'n', 'o', '<', '/', 'h', 't', 'm', 'l', '>'};
    Bytes noise(4096);
    std::mt19937 random(7);
    for (auto& b : noise) b = static_cast<std::uint8_t>(random());
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"an html page", text},
        {"random bytes", noise},
        {"png signature alone", Bytes(png.begin(), png.begin() + 8)},
        {"png cut after its header", Bytes(png.begin(), png.begin() + 40)},
        {"png without its last half", Bytes(png.begin(), png.begin() + png.size() / 2)},
        {"bmp (a format not taken)", webtest::EncodeBmp(8, 8, 4, webtest::Gradient(8, 8))},
        {"jpeg (a format not taken)", webtest::EncodeJpeg(16, 16, 3, Bytes(16 * 16 * 3, 128))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureResult result = DecodePicture(c.bytes, engine::kDefaultMaxPicturePixels);
        EXPECT_FALSE(result.ok());
        EXPECT_FALSE(result.error.empty());
        EXPECT_TRUE(result.texture.rgba.empty());
    }
}

// A fault of the decoder underneath, met before it runs: an empty first PNG data chunk would be
// copied to a null buffer.
TEST(PictureTest, FilesThatWouldUpsetTheDecoderAreRefused) {
    const Bytes png = webtest::EncodePng(8, 8, 4, webtest::Gradient(8, 8));
    ASSERT_TRUE(DecodePicture(png, 1000).ok());
    const PictureResult empty = DecodePicture(webtest::WithEmptyFirstDataChunk(png), 1000);
    EXPECT_EQ(empty.error, "could not decode the picture (empty PNG image data)");
}

// Damaged files, byte by byte: each decodes or fails, in bounds (the sanitizer build makes this
// a memory-safety check of the decoder as we drive it).
TEST(PictureTest, DamagedFilesNeverCrashAndKeepTheirPromise) {
    const Bytes originals[] = {webtest::EncodePng(12, 9, 4, webtest::Gradient(12, 9)),
                               webtest::EncodePng(5, 7, 3, Bytes(5 * 7 * 3, 90))};
    std::mt19937 random(2024);
    int decoded = 0, refused = 0;
    for (const Bytes& original : originals) {
        for (int round = 0; round < 1500; ++round) {
            Bytes damaged = original;
            const int flips = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < flips; ++i)
                damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
            if (round % 5 == 0) damaged.resize(random() % damaged.size());
            const PictureResult result = DecodePicture(damaged, 200);
            if (result.ok()) {
                ++decoded;
                EXPECT_GT(result.texture.width, 0);
                EXPECT_GT(result.texture.height, 0);
                EXPECT_LE(static_cast<std::size_t>(result.texture.width) * result.texture.height, 200u);
                EXPECT_EQ(result.texture.rgba.size(),
                          static_cast<std::size_t>(result.texture.width) * result.texture.height * 4u);
            } else {
                ++refused;
                EXPECT_FALSE(result.error.empty());
            }
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(decoded, 0) << "some damage (in pixel data) still decodes";
}

}  // namespace
