/*
 * Feeds PNG files built in memory, and a few read from disk, to DecodePicture and checks both
 * outcomes: exact RGBA pixels on success, or a reason with no pixels on refusal. The builders from
 * TestPictures.h make whole files, crafted headers and chunks, and damaged copies, so a test can
 * break one property while the rest of the file stays right. Several tests also read peakBytes,
 * which has to stay under the pixel bytes plus the decoder's allowance whether the decode succeeds
 * or not. The random inputs come from fixed seeds, so a failing case comes back on the next run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "TestPictures.h"
#include "platform/services/FileRead.h"
#include "platform/web/Picture.h"

using engine::DecodePicture;
using engine::PictureResult;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes the left side by value, so the caller's bytes stay as they are. It is used to put an end
// chunk behind the front part of a file.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(PictureTest, DecodesPngExactly) {
    // Each of the 32 pixels differs from the others, so swapped rows, columns or channels show up
    // in the comparison. The limit of 1000 pixels is far above that and plays no part here.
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
    // This has to stop the test on a wrong size, because the next check reads bytes 4 to 7 through
    // iterators.
    ASSERT_EQ(grey.texture.rgba.size(), 3u * 2u * 4u);
    // Bytes 4 to 7 are the second pixel: its grey sample 50 is repeated into R, G and B, and alpha
    // becomes 255.
    EXPECT_EQ((Bytes(grey.texture.rgba.begin() + 4, grey.texture.rgba.begin() + 8)),
              (Bytes{50, 50, 50, 255}));
}

TEST(PictureTest, TheHeaderSizeIsCheckedAgainstTheLimitBeforeDecoding) {
    // The two claiming cases change only the header of this file, so its data still describes
    // 64x64 pixels.
    const Bytes png = webtest::EncodePng(64, 64, 4, webtest::Gradient(64, 64));
    struct Case {
        const char* name;
        Bytes file;
        std::size_t maxPixels;
        bool ok;
    };
    // The limit is inclusive: 64 * 64 = 4096 pixels pass with a limit of 4096 and are refused with
    // 4095.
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
            // The message has to name the limit that was passed in. That also proves the refusal
            // came from the size check and not from a later decoding failure.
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
    // A fixed seed gives the same 4096 bytes on each run, so the result does not change from one
    // run to the next.
    std::mt19937 random(7);
    for (auto& b : noise) b = static_cast<std::uint8_t>(random());
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The cuts fall at different depths. The signature is 8 bytes and the header chunk 25, so 40
    // bytes end 7 bytes into the next chunk, before its length and type are complete. The BMP and
    // JPEG are well-formed pictures, which shows that the format itself is refused, not just
    // broken data.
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

// Builds the raw data that BuildPng deflates. Rows may differ in length, which the interlaced case
// needs, since each pass has its own row width: {1, 2, 3}, {4, 5, 6} and {7, ..., 12} become 0 1 2
// 3, 0 4 5 6 and 0 7 ... 12. For depths under 8 bits the caller packs the samples into bytes
// itself.
Bytes Rows(std::initializer_list<Bytes> rows) {
    Bytes scanlines;
    for (const Bytes& row : rows) {
        scanlines.push_back(0);  // filter: none
        scanlines.insert(scanlines.end(), row.begin(), row.end());
    }
    return scanlines;
}

// The most a decode may hold under the given limits: the pixels of the largest picture they allow
// and the decoder's working allowance for the widest.
std::size_t MostADecodeHolds(const engine::PictureLimits& limits) {
    // Four bytes for each allowed pixel, plus the allowance for a row as wide as the side limit.
    // With 512 * 512 pixels the first part is 1048576 bytes.
    return limits.maxPixels * 4 + engine::PictureDecoderAllowance(limits.maxSide, limits);
}

// Pictures crafted to be right, odd or hostile, each decoded to the pixels it holds or refused
// with a reason, and never holding more memory than the limits allow.
TEST(PictureTest, CraftedPicturesAreDecodedOrRefusedAsTheyShouldBe) {
    using webtest::BuildPng;
    using webtest::PngChunk;
    using webtest::PngHeader;
    // The four pixels are opaque red, half-transparent green, fully transparent blue and a faint
    // grey. The transparent one keeps its blue in the expected pixels, so a decoder that cleared
    // or premultiplied colours would fail.
    const Bytes icon =
        BuildPng({2, 2, 8, 6, 0}, Rows({{255, 0, 0, 255, 0, 255, 0, 128}, {0, 0, 255, 0, 9, 9, 9, 9}}));
    const Bytes iconPixels{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 9, 9, 9};
    // Three entries: 0 is (10, 20, 30), 1 is (40, 50, 60) and 2 is (70, 80, 90).
    const Bytes palette = PngChunk("PLTE", {10, 20, 30, 40, 50, 60, 70, 80, 90});
    // PngChunk writes a right checksum last, so flipping a bit in the final byte spoils the
    // checksum and leaves the length, type and text intact.
    Bytes badText = PngChunk("tEXt", Bytes{'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'});
    badText.back() ^= 1;
    // 16-bit samples of the form b * 257 come out as b whichever way they are scaled.
    const Bytes sixteenBit{0x12, 0x12, 0x34, 0x34, 0x56, 0x56, 0xFF, 0xFF};
    // 300 * 1024 = 307200 bytes, above the limit of 262144 for one such chunk.
    Bytes bigText(300 * 1024, 'x');
    // Eight characters are copied from a seven-letter word so that its terminating zero comes
    // along. A text chunk needs that zero between its keyword and its text.
    std::copy_n("Comment", 8, bigText.begin());
    // Each chunk holds 204800 bytes and passes the limit for a single chunk. Together the eight
    // hold 1638400, so only a bound on the total can refuse them.
    std::vector<Bytes> texts(8, PngChunk("tEXt", Bytes(bigText.begin(), bigText.begin() + 200 * 1024)));
    Bytes bomb{'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};  // zTXt: keyword, method, deflated text
    // 16 MiB of one letter deflates to a small fraction of its size, so the length of the chunk
    // gives no warning. The refusal has to come while the text is being inflated.
    const Bytes bombText = webtest::Deflated(Bytes(16u << 20, 'z'));
    bomb.insert(bomb.end(), bombText.begin(), bombText.end());
    // Noise does not compress, so only the missing rows make this data too short.
    Bytes halfRows;
    std::mt19937 random(5);
    // 128 rows of 1 + 1024 bytes make 131200 raw bytes, under a header that asks for 256 rows.
    for (int row = 0; row < 128; ++row) {
        halfRows.push_back(0);
        for (int i = 0; i < 256 * 4; ++i) halfRows.push_back(static_cast<std::uint8_t>(random()));
    }

    // A null error selects the decoding branch of the loop below, and pixels is compared only
    // there. Refused cases leave pixels empty.
    struct Case {
        const char* name;
        Bytes file;
        Bytes pixels;       // when it decodes: what it decodes to
        const char* error;  // when it is refused: a part of the reason
    };
    // Samples under 8 bits are packed from the high bit down: 0b10000100 at two bits reads 2, 0, 1
    // and two bits of padding, and 0b10100000 at one bit reads 1, 0, 1, 0, 0, 0 and two more. The
    // single tRNS byte gives entry 0 an alpha of 100, while the other entries stay at 255. In the
    // cut files, FindChunk + 14 keeps the chunk's 8 leading bytes and 6 of data, and 33 bytes are
    // the signature and the header chunk.
    const Case cases[] = {
        {"a valid tiny icon", icon, iconPixels, nullptr},
        {"an empty image-data chunk first (legal)", webtest::WithEmptyFirstDataChunk(icon), iconPixels,
         nullptr},
        {"image data over three chunks",
         BuildPng({2, 2, 8, 6, 0}, Rows({{255, 0, 0, 255, 0, 255, 0, 128}, {0, 0, 255, 0, 9, 9, 9, 9}}), {},
                  3),
         iconPixels, nullptr},
        {"palette, with transparency",
         BuildPng({3, 1, 8, 3, 0}, Rows({{2, 0, 1}}), {palette, PngChunk("tRNS", {100})}),
         Bytes{70, 80, 90, 255, 10, 20, 30, 100, 40, 50, 60, 255}, nullptr},
        {"palette of two bits", BuildPng({3, 1, 2, 3, 0}, Rows({{0b10000100}}), {palette}),
         Bytes{70, 80, 90, 255, 10, 20, 30, 255, 40, 50, 60, 255}, nullptr},
        {"one-bit grey", BuildPng({6, 1, 1, 0, 0}, Rows({{0b10100000}})),
         Bytes{255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255,
               0,   0,   0,   255, 0, 0, 0, 255, 0,   0,   0,   255},
         nullptr},
        {"grey and alpha", BuildPng({1, 1, 8, 4, 0}, Rows({{77, 66}})), Bytes{77, 77, 77, 66}, nullptr},
        {"16-bit RGBA", BuildPng({1, 1, 16, 6, 0}, Rows({sixteenBit})), Bytes{0x12, 0x34, 0x56, 0xFF},
         nullptr},
        {"16-bit grey", BuildPng({1, 1, 16, 0, 0}, Rows({{0x80, 0x80}})), Bytes{0x80, 0x80, 0x80, 0xFF},
         nullptr},
        // Adam7 on 2x2: pass 1 holds (0,0), pass 6 holds (1,0), pass 7 the second row.
        {"interlaced RGB", BuildPng({2, 2, 8, 2, 1}, Rows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9, 10, 11, 12}})),
         Bytes{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}, nullptr},
        {"a text chunk with a bad checksum (dropped)",
         BuildPng({2, 2, 8, 6, 0}, Rows({{255, 0, 0, 255, 0, 255, 0, 128}, {0, 0, 255, 0, 9, 9, 9, 9}}),
                  {badText}),
         iconPixels, nullptr},

        {"oversized: 16000x16000",
         webtest::WithPngSize(icon, 16000, 16000),
         {},
         "over the limit of 4194304 pixels"},
        {"oversized: 70000 wide",
         webtest::WithPngSize(icon, 70000, 1),
         {},
         "over the limit of 65536 pixels a side"},
        {"zero-size: no columns",
         webtest::WithPngSize(icon, 0, 2),
         {},
         "picture of 0x2 pixels has no pixels"},
        {"zero-size: no rows", webtest::WithPngSize(icon, 2, 0), {}, "picture of 2x0 pixels has no pixels"},
        {"the fuzzer's huge image-data claim",
         webtest::PictureFile("huge-chunk-claim.png"),
         {},
         "chunk \"IDAT\" at byte 54 claims 1162757129 bytes, but only 0 follow its header"},
        {"an image-data chunk longer than the file",
         webtest::WithChunkLength(icon, "IDAT", 0x7FFFFFFF),
         {},
         "claims 2147483647 bytes"},
        {"a chunk length beyond PNG's limit",
         webtest::WithChunkLength(icon, "IDAT", 0x80000000u),
         {},
         "claims"},
        {"truncated in its image data",
         Bytes(icon.begin(), icon.begin() + webtest::FindChunk(icon, "IDAT") + 14),
         {},
         "but only"},
        {"truncated before its end chunk",
         Bytes(icon.begin(), icon.begin() + webtest::FindChunk(icon, "IEND")),
         {},
         "ends before its IEND chunk"},
        {"no image data", Bytes(icon.begin(), icon.begin() + 33) + PngChunk("IEND", {}), {}, "no image data"},
        {"a bad image-data checksum", webtest::WithBadChecksum(icon, "IDAT"), {}, "checksum"},
        {"a bad header checksum", webtest::WithBadChecksum(icon, "IHDR"), {}, "checksum"},
        {"colour type 5 (none such)", BuildPng({1, 1, 8, 5, 0}, Rows({{1, 2, 3}})), {}, "not a PNG picture"},
        {"16-bit palette (no such combination)",
         BuildPng({1, 1, 16, 3, 0}, Rows({{0, 0}}), {palette}),
         {},
         "not a PNG picture"},
        {"RGB of 4 bits (no such combination)",
         BuildPng({2, 1, 4, 2, 0}, Rows({{1, 2, 3}})),
         {},
         "not a PNG picture"},
        {"palette picture without its palette",
         BuildPng({3, 1, 8, 3, 0}, Rows({{2, 0, 1}})),
         {},
         "could not decode"},
        {"a 1024x1024 header over the data for 1024x1",
         BuildPng({1024, 1024, 8, 6, 0}, Rows({Bytes(4096, 7)})),
         {},
         "too little for a 1024x1024 picture"},
        {"data for half of its rows", BuildPng({256, 256, 8, 6, 0}, halfRows), {}, "could not decode"},
        {"a text chunk over the kept-chunk limit",
         BuildPng({2, 2, 8, 6, 0}, Rows({Bytes(8, 1), Bytes(8, 2)}), {PngChunk("tEXt", bigText)}),
         {},
         "is 307200 bytes long, over the limit of 262144 bytes"},
        {"text chunks over what the decoder keeps",
         BuildPng({2, 2, 8, 6, 0}, Rows({Bytes(8, 1), Bytes(8, 2)}), texts),
         {},
         "could not decode"},
        {"compressed text that inflates to 16 MiB",
         BuildPng({2, 2, 8, 6, 0}, Rows({Bytes(8, 1), Bytes(8, 2)}), {PngChunk("zTXt", bomb)}),
         {},
         "could not decode"},
    };
    // The default limits are the ones quoted in the expected messages. A picture of 70000x1 is far
    // below the pixel limit, so only the limit on its sides can refuse it.
    const engine::PictureLimits limits;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureResult result = DecodePicture(c.file, limits);
        if (c.error) {
            EXPECT_FALSE(result.ok());
            EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
            EXPECT_TRUE(result.texture.rgba.empty());
        } else {
            // A failure here leaves the whole test, so the cases after it are not run.
            ASSERT_TRUE(result.ok()) << result.error;
            EXPECT_EQ(result.texture.rgba, c.pixels);
            // Ties the reported width and height to the number of bytes. The cast makes the
            // multiplication run in size_t instead of int.
            EXPECT_EQ(static_cast<std::size_t>(result.texture.width) * result.texture.height * 4,
                      c.pixels.size());
        }
        // Checked on both branches, because a refused file must not have taken more memory than an
        // accepted one.
        EXPECT_LE(result.peakBytes, MostADecodeHolds(limits));
    }
}

// The fuzzer's file made the previous decoder reserve 2 GiB for its image data before reading a
// byte of it; the walk over the chunks refuses it before the decoder takes any memory. A header
// at the pixel limit, over data that would fill it, takes the pixels and a working allowance.
TEST(PictureTest, AHostileFileTakesNoMoreThanItsLimitsAllow) {
    const PictureResult hostile =
        DecodePicture(webtest::PictureFile("huge-chunk-claim.png"), engine::PictureLimits{});
    EXPECT_FALSE(hostile.ok());
    // Zero means the refusal came before any decoder memory was counted. A merely small value
    // would not prove that.
    EXPECT_EQ(hostile.peakBytes, 0u);

    // Both limits are set to exactly what the picture below needs, so it is the largest that is
    // still accepted.
    engine::PictureLimits limits;
    limits.maxPixels = 512 * 512;
    limits.maxSide = 512;
    Bytes rows;
    for (int y = 0; y < 512; ++y) {
        rows.push_back(0);
        // Each row is filled with its own number, which wraps at 256: row 256 holds zeros again,
        // like row 0.
        rows.insert(rows.end(), 512 * 4, static_cast<std::uint8_t>(y));
    }
    const PictureResult full = DecodePicture(webtest::BuildPng({512, 512, 8, 6, 0}, rows), limits);
    ASSERT_TRUE(full.ok()) << full.error;
    EXPECT_GE(full.peakBytes, 512u * 512u * 4u) << "the pixels are counted";
    EXPECT_LE(full.peakBytes, MostADecodeHolds(limits));
    // Twice the pixel bytes is 2097152. The line above follows whatever allowance the decoder
    // reports, so this fixed bound catches an allowance that has itself grown too large.
    EXPECT_LE(full.peakBytes, 2 * limits.maxPixels * 4) << "a few times the pixel limit at most";
    // Damaged in its image data: refused, having held no more.
    const PictureResult damaged =
        DecodePicture(webtest::WithBadChecksum(webtest::BuildPng({512, 512, 8, 6, 0}, rows), "IDAT"), limits);
    EXPECT_FALSE(damaged.ok());
    EXPECT_LE(damaged.peakBytes, MostADecodeHolds(limits));
}

TEST(PictureTest, TheShippedIconsDecode) {
    // Climbs from this source file through web, platform and tests to the root of the tree. Moving
    // the file to another depth means changing the number of steps.
    const std::filesystem::path icons =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
        "assets/ad_settings/advertisement_settings/icons";
    int decoded = 0;
    // The folder must exist, since the iterator throws otherwise. Each entry has to read and
    // decode as a PNG, so a file of another kind put in this folder fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(icons)) {
        SCOPED_TRACE(entry.path().string());
        const engine::FileText file = engine::ReadRegularFile(entry.path());
        ASSERT_TRUE(file.ok()) << file.error;
        const PictureResult result =
            DecodePicture(Bytes(file.text.begin(), file.text.end()), engine::PictureLimits{});
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_GT(result.texture.width, 0);
        ++decoded;
    }
    // Keeps the test from passing without having checked anything when the folder is emptied.
    EXPECT_GE(decoded, 3);
}

// Damaged files, byte by byte: each decodes or fails, in bounds (the sanitizer build makes this
// a memory-safety check of the decoder as we drive it). Every other file has its checksums
// mended, so the damage gets past them into the header, the chunk walk and the image data.
TEST(PictureTest, DamagedFilesNeverCrashAndKeepTheirPromise) {
    // 12 * 9 = 108 and 5 * 7 = 35 pixels both fit the limit of 200 used below, so an undamaged
    // size is accepted and a damaged header that claims much more is refused.
    const Bytes originals[] = {webtest::EncodePng(12, 9, 4, webtest::Gradient(12, 9)),
                               webtest::EncodePng(5, 7, 3, Bytes(5 * 7 * 3, 90))};
    std::mt19937 random(2024);
    int decoded = 0, refused = 0;
    for (const Bytes& original : originals) {
        for (int round = 0; round < 1500; ++round) {
            Bytes damaged = original;
            // One to four bytes are overwritten. Two writes may hit the same place or repeat the
            // old value, so a round can change less than that.
            const int flips = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < flips; ++i)
                damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
            // The new size runs from 0 to one less than the old one, so the file gets shorter and
            // may become empty. Cutting comes before mending, so that in rounds 0, 10, 20 and so
            // on the checksums are mended for the file as cut.
            if (round % 5 == 0) damaged.resize(random() % damaged.size());
            if (round % 2 == 0) damaged = webtest::WithChecksumsMended(std::move(damaged));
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
            // A picture of at most 200 pixels is at most 200 wide, so the allowance for that width
            // covers any size this limit lets through.
            EXPECT_LE(result.peakBytes,
                      200u * 4u + engine::PictureDecoderAllowance(200, engine::PictureLimits{}));
        }
    }
    // Both counts have to be above zero. A decoder that refused everything, or accepted
    // everything, would otherwise pass many of the checks above.
    EXPECT_GT(refused, 0);
    EXPECT_GT(decoded, 0) << "some damage (in pixel data) still decodes";
}

}  // namespace
