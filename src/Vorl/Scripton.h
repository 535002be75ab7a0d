// Self-made singleton: the first read of instance() creates a persistent object named
// "----------TypeName----------" holding the one component of T. Objects made any other way
// are ignored by the accessor.
#pragma once

#include <string>

#include "Engine/Log.h"
#include "Engine/SceneObject.h"
#include "Engine/TypeName.h"
#include "Vorl/String.h"

namespace Vorl {

template <class T>
class Scripton : public Engine::Component {
public:
    static constexpr const char* pattern = "----------";

    static T* instance() {
        if (!_instance) {
            Engine::SceneObject* object =
                Engine::SceneObject::Create(std::string(pattern) + Engine::SimpleTypeName<T>() + pattern);
            _instance = object->AddComponent<T>();
            Engine::DontDestroyOnLoad(object);
        }
        return _instance.Get();
    }

    // Creates the instance if there is none and says so in the log (always, in blue).
    static void Init() {
        if (_instance) return;
        T* made = instance();
        Engine::Log::Info(Vorl::String::blue(made->Object().Name() + " Initialized."));
    }

protected:
    static inline Engine::Ref<T> _instance;
};

} // namespace Vorl
