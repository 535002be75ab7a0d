// Interface text on the desktop: one TrueType font file (DejaVu Sans by default) rasterised by
// stb_truetype into glyph atlases, one per pixel size in use, and labels laid out into glyph
// quads. No graphics calls here: the renderer uploads each atlas's bitmap once (Atlas::pixels,
// one byte of coverage per texel) and draws the quads.
// Layout wraps words at the rectangle's width and, when a label still does not fit (a long
// word, too many lines), shrinks it until it does, so no panel spills its text.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/UI/Rect.h"
#include "Engine/UI/Text.h"

namespace App {

struct GlyphQuad {
    float x0, y0, x1, y1; // screen pixels, y up
    float u0, v0, u1, v1; // atlas coordinates, v down the bitmap
};

class FontAtlas {
public:
    struct Atlas {
        int width = 0, height = 0;
        std::vector<std::uint8_t> pixels; // coverage, row 0 at the top
        unsigned texture = 0;             // set by the renderer once uploaded
    };

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Reads a .ttf file; false with the reason in `error`.
    bool Load(const std::string& file, std::string& error);
    bool IsLoaded() const;

    // Lays `text` (UTF-8, '\n' breaks lines) out in `rect` at `pixelSize` (an em in pixels),
    // placed by `alignment`. Returns the atlas the quads sample (nullptr when nothing is drawn)
    // and appends the quads to `quads`.
    Atlas* Layout(const std::string& text, const Engine::Rect& rect, float pixelSize, Engine::TextAnchor alignment,
                  std::vector<GlyphQuad>& quads);

    // The pixel size at which `text` fits `rect` (pixelSize itself when it fits as asked).
    float FittedSize(const std::string& text, const Engine::Rect& rect, float pixelSize);

    // Every atlas made so far, by pixel size (the renderer frees their textures).
    std::vector<Atlas*> Atlases();

private:
    struct Face;
    struct Baked;
    Baked* BakedFor(int pixelSize);
    std::unique_ptr<Face> _face;
    std::map<int, std::unique_ptr<Baked>> _baked;
};

// Splits UTF-8 into code points; a broken sequence becomes U+FFFD.
std::vector<char32_t> DecodeUtf8(const std::string& text);

} // namespace App
