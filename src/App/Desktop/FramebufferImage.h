// The picture the player sees, saved to a file: the window and the browser page both read
// their drawn frame back through this.
#pragma once

#include <string>

namespace App {

// Reads the `width` x `height` frame just drawn and writes it to `file`, as JPEG when the name
// ends in ".jpg" or ".jpeg" (any case), else PNG. Opaque, top row first. False when the size is
// empty or the file cannot be written.
bool WriteFramebufferImage(int width, int height, const std::string& file);

} // namespace App
