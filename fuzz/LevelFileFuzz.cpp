// The level reader: any text either reads as a playable level or is refused with a reason; a
// level it reads passes the check, and what the editor writes back reads again to the same
// level (written again, the same text).
#include <cstddef>
#include <cstdint>
#include <string>

#include "Board/LevelFile.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const LevelFile::ReadResult read = LevelFile::Parse(text);
    if (!read.level) {
        Fuzz::Expect(!read.error.empty(), "a refused level says why");
        return 0;
    }
    Fuzz::Expect(LevelFile::Check(*read.level).empty(), "a level that reads passes the check");
    const std::string written = LevelFile::Write(*read.level);
    const LevelFile::ReadResult again = LevelFile::Parse(written);
    if (!again.level) Fuzz::Broken("a written level reads again: " + again.error);
    Fuzz::Expect(LevelFile::Write(*again.level) == written, "a written level reads back to the same level");
    return 0;
}
