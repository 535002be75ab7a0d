// The MS-NRBF reader of encrypted saves: any bytes either give the root string or are refused
// with a reason, and a string it reads is written back as a stream that reads to the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "Vorl/NrbfString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view stream(reinterpret_cast<const char*>(data), size);
    std::string text, error;
    if (!Vorl::NrbfString::Read(stream, text, error)) {
        Fuzz::Expect(!error.empty(), "a refused stream says why");
        return 0;
    }
    std::string again;
    if (!Vorl::NrbfString::Read(Vorl::NrbfString::Write(text), again, error))
        Fuzz::Broken("a written stream reads again: " + error);
    Fuzz::Expect(again == text, "a written stream reads back to the same text");
    return 0;
}
