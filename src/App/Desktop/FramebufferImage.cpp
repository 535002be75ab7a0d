/*
 * Reads the back buffer into memory as RGBA bytes, copies its rows in reverse order, sets each
 * alpha to 255 and hands the result to stb_image_write. The GL context must be current, and the
 * call must come before the buffers are swapped, since a swap leaves the back buffer's contents
 * undefined. EndsWith picks the encoder from the file name.
 */
#include "App/Desktop/FramebufferImage.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <vector>

namespace App {
namespace {

bool EndsWith(const std::string& text, const char* suffix) {
    const size_t length = std::strlen(suffix);
    if (text.size() < length) return false;
    // Only `text` is lowered, so `suffix` must be given in lower case: "A.JPG" matches ".jpg".
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - length + i])) != suffix[i]) return false;
    return true;
}

} // namespace

bool WriteFramebufferImage(int width, int height, const std::string& file) {
    if (width <= 0 || height <= 0) return false;
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(stride * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up, image files top-down. The picture is what the player saw, so it
    // is opaque whatever alpha the framebuffer kept.
    std::vector<std::uint8_t> image(pixels.size());
    // With height 3, image row 0 comes from GL row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&image[static_cast<size_t>(y) * stride], &pixels[static_cast<size_t>(height - 1 - y) * stride],
                    stride);
    for (size_t alpha = 3; alpha < image.size(); alpha += 4) image[alpha] = 255;
    if (EndsWith(file, ".jpg") || EndsWith(file, ".jpeg"))
        return stbi_write_jpg(file.c_str(), width, height, 4, image.data(), 90) != 0;
    return stbi_write_png(file.c_str(), width, height, 4, image.data(), static_cast<int>(stride)) != 0;
}

} // namespace App
