#include <gtest/gtest.h>

#include "engine/render/image_codec.h"

namespace eng {
namespace {

std::unique_ptr<Texture> checker() {
    auto t = std::make_unique<Texture>(3, 2, TextureFormat::RGBA32);
    t->setPixel32(0, 0, {255, 0, 0, 255});
    t->setPixel32(1, 0, {0, 255, 0, 128});
    t->setPixel32(2, 0, {0, 0, 255, 0});
    t->setPixel32(0, 1, {10, 20, 30, 255});
    return t;
}

TEST(ImageCodec, PngKeepsEveryPixelAndTheBottomRowFirst) {
    auto t = checker();
    std::string error;
    auto back = decodeImage(encodeImage(*t, ImageFormat::Png), &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->width(), 3);
    ASSERT_EQ(back->height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(back->getPixel32(x, y), t->getPixel32(x, y)) << x << y;
}

TEST(ImageCodec, JpgPpmAndRawCarryTheSizeAndColour) {
    Texture t(16, 8, TextureFormat::RGB24);
    t.fill({200, 100, 50, 255});
    auto jpg = decodeImage(encodeImage(t, ImageFormat::Jpg));
    ASSERT_TRUE(jpg);
    EXPECT_EQ(jpg->width(), 16);
    EXPECT_NEAR(jpg->getPixel32(5, 5).r, 200, 6);

    auto small = checker();
    std::string ppm = encodeImage(*small, ImageFormat::Ppm);
    ASSERT_EQ(ppm.substr(0, 11), "P6\n3 2\n255\n");
    ASSERT_EQ(ppm.size(), 11u + 3 * 2 * 3);
    // The top row comes first in a PPM.
    EXPECT_EQ(static_cast<unsigned char>(ppm[11]), 10);
    EXPECT_EQ(static_cast<unsigned char>(ppm[11 + 9]), 255);

    std::string raw = encodeImage(*small, ImageFormat::Raw);
    EXPECT_EQ(raw, std::string(small->rawData().begin(), small->rawData().end()));
}

TEST(ImageCodec, BytesThatAreNoPictureAreRefused) {
    std::string png = encodeImage(*checker(), ImageFormat::Png);
    for (std::string bad : {std::string(), std::string("hello"), png.substr(0, png.size() / 2),
                            std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\xff')}) {
        std::string error;
        EXPECT_EQ(decodeImage(bad, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

// A picture over the size asked for is refused by its header, PNG or JPG,
// before it is decoded: a file of a few bytes cannot ask for gigabytes.
TEST(ImageCodec, APictureLargerThanAskedIsRefusedByItsHeader) {
    Texture wide(40, 20, TextureFormat::RGBA32);
    wide.fill({9, 9, 9, 255});
    for (ImageFormat format : {ImageFormat::Png, ImageFormat::Jpg}) {
        std::string bytes = encodeImage(wide, format);
        std::string error;
        EXPECT_NE(decodeImage(bytes, &error, 40), nullptr) << error;
        EXPECT_EQ(decodeImage(bytes, &error, 39), nullptr);
        EXPECT_NE(error.find("too large"), std::string::npos) << error;
    }
    std::string png = encodeImage(wide, ImageFormat::Png);
    png.replace(16, 4, "\x00\x01\x00\x00", 4);  // 65536 wide, without a pixel more
    std::string error;
    EXPECT_EQ(decodeImage(png, &error), nullptr);
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

TEST(ImageCodec, FormatsFollowTheFileName) {
    EXPECT_EQ(imageFormatForPath("a/b.PNG"), ImageFormat::Png);
    EXPECT_EQ(imageFormatForPath("x.jpeg"), ImageFormat::Jpg);
    EXPECT_EQ(imageFormatForPath("x.ppm"), ImageFormat::Ppm);
    EXPECT_EQ(imageFormatForPath("x.raw"), ImageFormat::Raw);
    EXPECT_EQ(imageFormatForPath("x"), ImageFormat::Png);
}

}  // namespace
}  // namespace eng
