// The one copy of nlohmann's JSON classes that every other file of the native builds links to
// (see JsonInstances.h). The browser build compiles each file's own copy instead.
#define SLIDEPAINT_JSON_INSTANTIATE
#include "Engine/JsonInstances.h"
