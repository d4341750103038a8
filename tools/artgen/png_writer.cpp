/*
 * Converts the float picture to tightly packed 8-bit rows and hands them to libpng's simplified
 * write API in one call. Colour goes out as stored, not multiplied by alpha.
 */
#include "png_writer.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

png_byte ToByte(float v) {
    // Clamping comes first because lighting can push a channel above 1, which would not fit in a
    // byte.
    return static_cast<png_byte>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

bool WritePng(const std::string& path, const Image& image, PngChannels channels) {
    png_image info;
    std::memset(&info, 0, sizeof info);
    info.version = PNG_IMAGE_VERSION;
    info.width = static_cast<png_uint_32>(image.width);
    info.height = static_cast<png_uint_32>(image.height);
    bool alpha = channels == PngChannels::Rgba;
    info.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    size_t stride = static_cast<size_t>(image.width) * (alpha ? 4 : 3);
    std::vector<png_byte> bytes(stride * image.height);
    size_t i = 0;
    for (const Colour& c : image.pixels) {
        bytes[i++] = ToByte(c.r);
        bytes[i++] = ToByte(c.g);
        bytes[i++] = ToByte(c.b);
        if (alpha) {
            bytes[i++] = ToByte(c.a);
        }
    }
    // The 0 asks for no reduction to 8 bits, as the samples already are; the final nullptr means
    // no colour map.
    if (!png_image_write_to_file(&info, path.c_str(), 0, bytes.data(),
                                 static_cast<png_int_32>(stride), nullptr)) {
        std::fprintf(stderr, "artgen: cannot write %s: %s\n", path.c_str(), info.message);
        png_image_free(&info);
        return false;
    }
    return true;
}
