/*
 * Exercises a material's lazily decoded texture, its named float values and its translucency.
 * Texture tests put picture bytes in a private folder, hand the path to a material and then ask
 * for the texture, which is when decoding and any error report happen. Repeated requests are part
 * of the checks, because the first result, good or bad, has to be kept.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/Material.h"
#include "platform/services/Log.h"
#include "platform/services/TempDir.h"
#include "support/RedPixelPng.h"

using namespace engine;

namespace {

class MaterialTest : public ::testing::Test {
protected:
    // A folder of its own (mkdtemp): CTest runs each case in its own process at the same time.
    testutil::TempDir temp;
    // Initialised from temp, so it must stay declared after it: members are built in declaration
    // order.
    const std::filesystem::path dir = temp.path();
    std::filesystem::path Write(const char* name, const unsigned char* bytes, std::size_t size) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the path is returned.
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes), std::streamsize(size));
        return dir / name;
    }
};

TEST_F(MaterialTest, ATextureIsDecodedFromItsPngFileOnFirstUse) {
    Material m("Crate");
    m.SetTexturePath(
        Write("red.png", testsupport::RedPixelPng().data(), testsupport::RedPixelPng().size()).string());
    const Texture* texture = m.texture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 1);
    EXPECT_EQ(texture->height, 1);
    EXPECT_EQ(texture->rgba, (std::vector<std::uint8_t>{255, 0, 0, 255}));
    // The same address again shows that the decoded picture is kept rather than decoded for each
    // request.
    EXPECT_EQ(m.texture(), texture);
}

TEST_F(MaterialTest, AMissingOrBrokenTextureIsLoggedOnceAndTheColourDrawsAlone) {
    const unsigned char garbage[] = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    for (const auto& path : {dir / "absent.png", Write("broken.png", garbage, sizeof garbage)}) {
        LogCapture log;
        Material m("Sign");
        m.SetTexturePath(path.string());
        EXPECT_EQ(m.texture(), nullptr);
        // The second request gives the counts below their meaning: a material that retried the
        // file would log two errors.
        EXPECT_EQ(m.texture(), nullptr);
        EXPECT_EQ(log.CountErrors(), 1) << path;
        EXPECT_EQ(log.Count("Material Sign:"), 1);
        EXPECT_EQ(log.Count(path.filename().string()), 1);
    }
}

TEST_F(MaterialTest, FloatPropertiesByNameAndTranslucencyFromAlpha) {
    Material sky("Sky", Color{0.5f, 0.6f, 0.9f, 1.0f});
    EXPECT_FALSE(sky.HasFloat("_Rotation"));
    EXPECT_EQ(sky.GetFloat("_Rotation", 7.0f), 7.0f);
    sky.SetFloat("_Rotation", 12.5f);
    sky.SetFloat("_Rotation", 13.5f);
    EXPECT_EQ(sky.GetFloat("_Rotation"), 13.5f);
    // Each name keeps its own value, a name that starts another's included.
    sky.SetFloat("_Rot", 1.0f);
    sky.SetFloat("_Exposure", 2.0f);
    sky.SetFloat("_Rotation", 14.5f);
    EXPECT_EQ(sky.GetFloat("_Rot"), 1.0f);
    EXPECT_EQ(sky.GetFloat("_Exposure"), 2.0f);
    EXPECT_EQ(sky.GetFloat("_Rotation"), 14.5f);
    // A beginning of a stored name must not match, so lookup has to compare whole names.
    EXPECT_FALSE(sky.HasFloat("_Rotatio"));
    EXPECT_FALSE(sky.translucent());
    sky.color.a = 0.99f;
    EXPECT_TRUE(sky.translucent());
}

}  // namespace
