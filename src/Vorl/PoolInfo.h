// One pool of the "Pool" settings asset: its key, how many copies are made at the start, and
// the engine object template the copies are built from (Engine::Templates).
#pragma once

#include <string>

namespace Vorl {

class PoolInfo {
public:
    std::string key;     // the pool's name (a PoolList member's name)
    int poolAmount = 10; // copies made at the start
    std::string source;  // name of the object template; empty: none

    template <class V>
    void Fields(V& v) {
        v("key", key);
        v("poolAmount", poolAmount);
        v("source", source);
    }

    // Editor label: "" for an empty key, else the key form of key with blanks between words.
    std::string Title() const;
    // Editor action: an empty key takes the key form of the template's name, when there is one.
    // Always answers true.
    bool AutoSetName();
};

} // namespace Vorl
