// A saved record: something with the full path of its file. The path is not file content.
#pragma once

#include <string>

namespace Vorl {

class ISerializable {
public:
    virtual ~ISerializable() = default;
    // Full path of the record's file; empty until the record is opened from a file.
    virtual const std::string& path() const = 0;
    virtual void path(std::string value) = 0;
};

} // namespace Vorl
