// Readable names of C++ types, for log lines and object names: "Vorl.FileDelegate" and its
// simple form "FileDelegate".
#pragma once

#include <string>
#include <typeinfo>

namespace Engine {

// The demangled name with "::" written as ".", e.g. "Vorl.FileDelegate".
std::string FullTypeName(const std::type_info& type);
// The last part of the full name, e.g. "FileDelegate".
std::string SimpleTypeName(const std::type_info& type);

template <class T>
std::string FullTypeName() {
    return FullTypeName(typeid(T));
}
template <class T>
std::string SimpleTypeName() {
    return SimpleTypeName(typeid(T));
}

} // namespace Engine
