// The binary stream that holds an encrypted record: a stream in the published MS-NRBF remoting
// format whose root object is one string. Only that shape is written or read: the reader
// never builds any other kind of object from a file, and it checks every length against the
// bytes that remain before it allocates anything.
#pragma once

#include <string>
#include <string_view>

namespace Vorl::NrbfString {

// Header (root id 1, header id -1, version 1.0), the string as object 1 with its UTF-8 byte
// length written 7 bits a byte, low group first, then the message end.
std::string Write(std::string_view text);

// The root string of `stream`. False, with the reason in `error`, for an empty or cut stream,
// a damaged record or a root object that is not a string. Library records, which a writer may
// put before the root, are skipped; bytes after the message end are ignored, as the format's
// own readers ignore them.
bool Read(std::string_view stream, std::string& text, std::string& error);

} // namespace Vorl::NrbfString
