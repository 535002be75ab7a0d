// Found singleton: Instance() searches the loaded scenes for the component of T while its slot
// is empty or stale, and never creates one. Two or more of them is an error in the log (the
// first found is used); none is a notice in the log and an empty result, so callers test it.
#pragma once

#include "Engine/Find.h"
#include "Engine/Log.h"
#include "Engine/TypeName.h"

template <class T>
class MonoSingleton : public Engine::Component {
public:
    static T* Instance() {
        if (_sInstance) return _sInstance.Get();
        _sInstance = Engine::FindObjectOfType<T>();
        if (Engine::FindObjectsOfType<T>().size() >= 2) {
            Engine::Log::Error("[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                               "Reopening the scene might fix it.");
            return _sInstance.Get();
        }
        if (!_sInstance) {
            Engine::Log::Warning("[Singleton] An instance of " + Engine::FullTypeName<T>() +
                                 " is needed in the scene, but there is none, and it is not made to survive scene loads.");
            return nullptr;
        }
        return _sInstance.Get();
    }

protected:
    static inline Engine::Ref<T> _sInstance;
};
