/*
 * Turns a TrueType font into glyph bitmaps packed in one texture per pixel size, and text into
 * textured rectangles placed inside a box. A successful Load must come first; until then no text
 * is measured or laid out. Layout asks FittedSize for a size at which the wrapped text fits, takes
 * that size's atlas from BakedFor, which bakes it on first use, and places the glyphs line by
 * line. Measuring and placing share BreakLines, so text wraps by the same rules in both. Baked
 * sizes are kept until another font is loaded.
 */
#include "App/Desktop/FontAtlas.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace App {
namespace {

// The characters baked into every atlas: printable ASCII, Latin-1 and the common punctuation
// (dashes, quotes, ellipsis). Anything else is drawn as '?'.
struct Range {
    int first, count;
};
// The spans are 32 to 126, 160 to 255 and U+2010 to U+2027, 215 characters in all. BakedFor's area
// estimate repeats that 215, so change the two together.
constexpr Range Ranges[] = {{32, 95}, {160, 96}, {0x2010, 24}};
constexpr int RangeCount = static_cast<int>(std::size(Ranges));

// Pixel sizes are rounded to whole pixels; tiny labels are drawn at least this big.
constexpr int MinimumPixelSize = 6;
// A label that does not fit is shrunk to no less than this share of its size.
constexpr float SmallestShrink = 0.35f;

} // namespace

// `info` keeps a pointer into `data`, so the bytes must stay alive and unmoved for as long as the
// font is used.
struct FontAtlas::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

// One pixel size of the font. chars[r] runs parallel to Ranges[r], and its entries hold positions
// in `atlas`.
struct FontAtlas::Baked {
    Atlas atlas;
    std::vector<stbtt_packedchar> chars[RangeCount];
    float scale = 1.0f; // font units to pixels
    // In pixels. Descent is normally negative, as it lies below the baseline: ascent 24, descent
    // -6 and gap 2 make a line height of 32.
    float ascent = 0.0f, descent = 0.0f, lineGap = 0.0f;
    int pixelSize = 0;

    // Null for a character outside the ranges; callers then look up '?'. U+FFFD, which DecodeUtf8
    // gives for bad bytes, takes that path too.
    const stbtt_packedchar* Find(char32_t code) const {
        for (int r = 0; r < RangeCount; ++r) {
            const int index = static_cast<int>(code) - Ranges[r].first;
            if (index >= 0 && index < Ranges[r].count) return &chars[r][static_cast<size_t>(index)];
        }
        return nullptr;
    }
    float LineHeight() const { return ascent - descent + lineGap; }
};

// Never fails: a byte that starts no complete sequence becomes U+FFFD and decoding goes on at the
// next byte.
std::vector<char32_t> DecodeUtf8(const std::string& text) {
    std::vector<char32_t> codes;
    codes.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        // A stray continuation byte, or a sequence cut off by the end of the text.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            codes.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 more
        // bytes. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t code = extra == 0 ? lead : static_cast<char32_t>(lead & (0x3F >> extra));
        bool broken = false;
        for (int k = 1; k <= extra && !broken; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            broken = (next & 0xC0) != 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Only the lead byte is skipped, so the bytes after it are read afresh: E2 41 42 gives
        // U+FFFD, 'A', 'B'.
        if (broken) {
            codes.push_back(0xFFFD);
            ++i;
            continue;
        }
        codes.push_back(code);
        i += static_cast<size_t>(extra) + 1;
    }
    return codes;
}

// Defined here, where Face and Baked are complete types, because the smart pointers to them need
// that to delete them.
FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(const std::string& file, std::string& error) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        error = "cannot open " + file;
        return false;
    }
    // Built aside and moved in only once it parses, so a failed load leaves the previous font and
    // its atlases in use.
    auto face = std::make_unique<Face>();
    face->data.assign(std::istreambuf_iterator<char>(stream), {});
    const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
        error = file + " is not a TrueType font";
        return false;
    }
    _face = std::move(face);
    // The baked glyphs belong to the old font. Atlas pointers handed out earlier end here.
    _baked.clear();
    return true;
}

bool FontAtlas::IsLoaded() const { return _face != nullptr; }

// Needs a loaded font. Null when packing cannot start; nothing is stored then, so the next call
// tries again.
FontAtlas::Baked* FontAtlas::BakedFor(int pixelSize) {
    pixelSize = std::max(pixelSize, MinimumPixelSize);
    if (auto found = _baked.find(pixelSize); found != _baked.end()) return found->second.get();
    auto baked = std::make_unique<Baked>();
    baked->pixelSize = pixelSize;
    baked->scale = stbtt_ScaleForMappingEmToPixels(&_face->info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&_face->info, &ascent, &descent, &gap);
    baked->ascent = static_cast<float>(ascent) * baked->scale;
    baked->descent = static_cast<float>(descent) * baked->scale;
    baked->lineGap = static_cast<float>(gap) * baked->scale;

    // Start from an estimate of the area the glyphs need and grow until they all fit.
    int side = 256;
    // Allows 1.1 em squares for each character. At 32 pixels that is about 242,000 pixels, so 256
    // is too small and the first try is 512 (262,144).
    while (side < 4096 && static_cast<float>(side) * static_cast<float>(side) <
                              static_cast<float>(pixelSize * pixelSize) * 1.1f * 215.0f)
        side *= 2;
    for (;; side *= 2) {
        Atlas& atlas = baked->atlas;
        atlas.width = atlas.height = side;
        atlas.pixels.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, atlas.pixels.data(), side, side, 0, 1, nullptr)) return nullptr;
        stbtt_pack_range ranges[RangeCount];
        for (int r = 0; r < RangeCount; ++r) {
            // Cleared on each try, since positions from a failed try refer to the smaller atlas.
            baked->chars[r].assign(static_cast<size_t>(Ranges[r].count), stbtt_packedchar{});
            ranges[r] = stbtt_pack_range{};
            // STBTT_POINT_SIZE makes the size mean the em square, matching `scale` above; a plain
            // number would mean the height from ascent to descent, and kerning and line heights
            // would no longer match the glyphs.
            ranges[r].font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
            ranges[r].first_unicode_codepoint_in_range = Ranges[r].first;
            ranges[r].num_chars = Ranges[r].count;
            ranges[r].chardata_for_range = baked->chars[r].data();
        }
        const int packed = stbtt_PackFontRanges(&pack, _face->data.data(), 0, ranges, RangeCount);
        stbtt_PackEnd(&pack);
        // Growth ends at 4096 even if some glyphs found no room.
        if (packed || side >= 4096) break;
    }
    Baked* result = baked.get();
    _baked[pixelSize] = std::move(baked);
    return result;
}

namespace {

struct Line {
    size_t first = 0, last = 0; // code points [first, last)
    float width = 0.0f;
};

// The lines of `codes` at one baked size: breaks at '\n' and, past maxWidth, at the last space.

template <class Advance>
std::vector<Line> BreakLines(const std::vector<char32_t>& codes, const stbtt_fontinfo& info, float scale,
                             float maxWidth, const Advance& advance) {
    // There is at least one line in the result, and a final '\n' adds an empty one.
    std::vector<Line> lines;
    Line line;
    line.first = 0;
    size_t lastBreak = SIZE_MAX; // index of the last space in the line
    float widthAtBreak = 0.0f;
    float width = 0.0f;
    for (size_t i = 0; i < codes.size(); ++i) {
        const char32_t code = codes[i];
        if (code == U'\n') {
            line.last = i;
            line.width = width;
            lines.push_back(line);
            line.first = i + 1;
            width = 0.0f;
            lastBreak = SIZE_MAX;
            continue;
        }
        float step = advance(code);
        if (i > line.first && codes[i - 1] != U'\n')
            step += static_cast<float>(stbtt_GetCodepointKernAdvance(&info, static_cast<int>(codes[i - 1]),
                                                                     static_cast<int>(code))) *
                    scale;
        if (code == U' ') {
            lastBreak = i;
            widthAtBreak = width;
        }
        // A space may hang over the edge, as it is trimmed below. A word with no space before it
        // on its line is not split and runs past maxWidth, which FittedSize answers by shrinking.
        // With advances of 10 and maxWidth 45, "ab cd" reaches 50 at 'd' and becomes [0, 2) and
        // [3, 5), each 20 wide.
        if (code != U' ' && width + step > maxWidth && lastBreak != SIZE_MAX && lastBreak > line.first) {
            // Break at the last space: the words after it start the next line.
            line.last = lastBreak;
            line.width = widthAtBreak;
            lines.push_back(line);
            line.first = lastBreak + 1;
            width = 0.0f;
            // The start of the word that moves down was counted on the old line, so it is measured
            // again for the new one.
            for (size_t k = line.first; k < i; ++k) width += advance(codes[k]);
            lastBreak = SIZE_MAX;
            step = advance(code);
        }
        width += step;
    }
    line.last = codes.size();
    line.width = width;
    lines.push_back(line);
    // Trailing spaces take no room at a line's end.
    for (Line& each : lines)
        while (each.last > each.first && codes[each.last - 1] == U' ') {
            each.width -= advance(U' ');
            --each.last;
        }
    return lines;
}

} // namespace

// Wrapping changes with size, so each try breaks the lines again. Every size tried leaves its
// atlas in `_baked`.
float FontAtlas::FittedSize(const std::string& text, const Engine::Rect& rect, float pixelSize) {
    if (!_face || text.empty()) return pixelSize;
    const std::vector<char32_t> codes = DecodeUtf8(text);
    float size = pixelSize;
    for (int attempt = 0; attempt < 8; ++attempt) {
        Baked* baked = BakedFor(static_cast<int>(std::lround(size)));
        if (!baked) return size;
        auto advance = [baked](char32_t code) {
            const stbtt_packedchar* glyph = baked->Find(code);
            if (!glyph) glyph = baked->Find(U'?');
            return glyph ? glyph->xadvance : 0.0f;
        };
        const std::vector<Line> lines = BreakLines(codes, _face->info, baked->scale, rect.width, advance);
        float widest = 0.0f;
        for (const Line& line : lines) widest = std::max(widest, line.width);
        const float height = static_cast<float>(lines.size()) * baked->LineHeight() - baked->lineGap;
        const float shrink = std::min(widest > rect.width ? rect.width / widest : 1.0f,
                                      height > rect.height ? rect.height / height : 1.0f);
        if (shrink >= 1.0f) return size;
        // Shrinks by at least 5% a try, so a near miss still makes progress: size 40 with a widest
        // line of 125 in a width of 100 goes to 32, with one of 102 to 38, and never below 14.
        const float next = std::max(size * std::min(shrink, 0.95f), pixelSize * SmallestShrink);
        // Stops at the shrink floor, or where BakedFor would round up to the minimum anyway; the
        // text may then still overflow.
        if (next >= size || next < MinimumPixelSize) return size;
        size = next;
    }
    return size;
}

// Appends to `quads` without clearing it. Their texture coordinates are valid only for the
// returned atlas; on null nothing was added.
FontAtlas::Atlas* FontAtlas::Layout(const std::string& text, const Engine::Rect& rect, float pixelSize,
                                    Engine::TextAnchor alignment, std::vector<GlyphQuad>& quads) {
    if (!_face || text.empty() || rect.IsEmpty()) return nullptr;
    const float size = FittedSize(text, rect, pixelSize);
    Baked* baked = BakedFor(static_cast<int>(std::lround(size)));
    if (!baked) return nullptr;
    const std::vector<char32_t> codes = DecodeUtf8(text);
    auto glyphOf = [baked](char32_t code) {
        const stbtt_packedchar* glyph = baked->Find(code);
        return glyph ? glyph : baked->Find(U'?');
    };
    auto advance = [&glyphOf](char32_t code) {
        const stbtt_packedchar* glyph = glyphOf(code);
        return glyph ? glyph->xadvance : 0.0f;
    };
    const std::vector<Line> lines = BreakLines(codes, _face->info, baked->scale, rect.width, advance);

    using Engine::TextAnchor;
    // Relies on TextAnchor's order, three columns to a row: value 5 is column 2, row 1, the middle
    // right.
    const int column = static_cast<int>(alignment) % 3; // left, centre, right
    const int row = static_cast<int>(alignment) / 3;    // upper, middle, lower
    const float blockHeight = static_cast<float>(lines.size()) * baked->LineHeight() - baked->lineGap;
    float top = rect.y + rect.height; // y of the block's top edge
    // With y 0, height 100 and a block of 40, the top is 70 and the text spans 70 down to 30.
    if (row == 1) top = rect.y + (rect.height + blockHeight) * 0.5f;
    else if (row == 2) top = rect.y + blockHeight;

    const float inverseWidth = 1.0f / static_cast<float>(baked->atlas.width);
    const float inverseHeight = 1.0f / static_cast<float>(baked->atlas.height);
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float x = rect.x;
        if (column == 1) x = rect.x + (rect.width - line.width) * 0.5f;
        else if (column == 2) x = rect.x + rect.width - line.width;
        x = std::round(x);
        // Whole-pixel baselines and pen positions keep the glyph bitmaps aligned with the screen's
        // pixels, so they stay sharp.
        const float baseline = std::round(top - baked->ascent - static_cast<float>(l) * baked->LineHeight());
        for (size_t i = line.first; i < line.last; ++i) {
            const char32_t code = codes[i];
            if (i > line.first)
                x += static_cast<float>(stbtt_GetCodepointKernAdvance(&_face->info, static_cast<int>(codes[i - 1]),
                                                                      static_cast<int>(code))) *
                     baked->scale;
            const stbtt_packedchar* glyph = glyphOf(code);
            if (!glyph) continue;
            // A glyph with no area, such as a space, adds no quad but still moves the pen.
            if (glyph->x1 > glyph->x0 && glyph->y1 > glyph->y0) {
                const float left = std::round(x) + glyph->xoff, right = std::round(x) + glyph->xoff2;
                // The packed offsets run down from the baseline; the screen runs up.
                const float upper = baseline - glyph->yoff, lower = baseline - glyph->yoff2;
                // Atlas rows run downwards, so the quad's lower edge takes y1 and its upper edge
                // y0.
                quads.push_back({left, lower, right, upper, glyph->x0 * inverseWidth, glyph->y1 * inverseHeight,
                                 glyph->x1 * inverseWidth, glyph->y0 * inverseHeight});
            }
            x += glyph->xadvance;
        }
    }
    return &baked->atlas;
}

// One entry for each size baked so far; the pointers hold until the next successful Load.
std::vector<FontAtlas::Atlas*> FontAtlas::Atlases() {
    std::vector<Atlas*> atlases;
    for (auto& [size, baked] : _baked) atlases.push_back(&baked->atlas);
    return atlases;
}

} // namespace App
