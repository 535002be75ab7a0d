// The interface's manager object in the game scene. It has no behaviour of its own; it marks
// the object under which the scene keeps its interface.
#pragma once

#include "Engine/Component.h"

class UiManager : public Engine::Component {};
