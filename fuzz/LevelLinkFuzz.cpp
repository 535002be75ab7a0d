// The level link's decoder: any text is either a sound board or refused with one line; a text
// the reader accepts is exactly what the writer makes of it; a board a link gives passes the
// level check and travels again to the same level. The input is also read as the numbers of a
// link (sides, piece, walls, enemies) written with a right check, so the board rules are
// reached without the fuzzer having to find the check.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Board/LevelFile.h"
#include "FuzzSupport.h"
#include "Levels/LevelLink.h"

namespace {

namespace Link = Levels::LevelLink;

void Promise(std::string_view text) {
    const Link::Decoded decoded = Link::Decode(text);
    const Link::ReadResult read = Link::Read(text);
    if (read.contents) Fuzz::Expect(Link::Write(*read.contents) == text, "a text that reads is what Write makes");
    else
        Fuzz::Expect(!decoded.level, "a text that does not read is no board");
    if (!decoded.level) {
        Fuzz::Expect(!decoded.error.empty(), "a refused link says why");
        Fuzz::Expect(decoded.error.find('\n') == std::string::npos, "a refusal is one line");
        return;
    }
    const LevelModel& level = *decoded.level;
    Fuzz::Expect(LevelFile::Check(level).empty(), "a link's board passes the level check");
    Fuzz::Expect(Link::Problem(level).empty(), "a link's board can be a link");
    const std::string file = LevelFile::Write(level);
    const LevelFile::ReadResult again = LevelFile::Parse(file);
    if (!again.level) Fuzz::Broken("a link's board reads as a level file: " + again.error);
    std::string error;
    const std::optional<std::string> relinked = Link::Encode(level, &error);
    if (!relinked) Fuzz::Broken("a link's board links again: " + error);
    const Link::Decoded twice = Link::Decode(*relinked);
    Fuzz::Expect(twice.level && LevelFile::Write(*twice.level) == file, "a board travels twice to the same level");
}

// The bytes as a link's numbers: width, height, piece, the form of the walls, then walls and
// enemies two or four bytes each, to the end.
Link::Contents ContentsOf(const uint8_t* data, size_t size) {
    size_t at = 0;
    auto next = [&]() -> int { return at < size ? data[at++] : 0; };
    Link::Contents contents;
    contents.width = next() % 28;
    contents.height = next() % 28;
    contents.piece = {next() % 30, next() % 30};
    contents.wallsAsCells = next() % 4 == 0;
    const int walls = next() % 16;
    for (int i = 0; i < walls && at < size; ++i) {
        if (contents.wallsAsCells) {
            const size_t cell = static_cast<size_t>(next() * 256 + next());
            contents.wallCells.resize(static_cast<size_t>(contents.width * contents.height), 0);
            if (cell < contents.wallCells.size()) contents.wallCells[cell] = 1;
        } else {
            contents.walls.push_back({next() % 28, next() % 28, 1 + next() % 28, 1 + next() % 28});
        }
    }
    while (at < size && contents.enemies.size() < 600) contents.enemies.push_back({next() % 30, next() % 30});
    return contents;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Promise(std::string_view(reinterpret_cast<const char*>(data), size));
    if (size > 0 && size < 2000) Promise(Link::Write(ContentsOf(data, size)));
    return 0;
}
