// Settings asset "PolicySettings" (Assets/Resources/PolicySettings.json): where the privacy
// policy page is. The start scene hands the address to its Loader; the address goes to the
// system browser only if it is a plain http or https address (Engine::OpenAddress).
#pragma once

#include <string>

#include "Vorl/ScriptableSingleton.h"

class PolicySettings : public Vorl::ScriptableSingleton<PolicySettings> {
public:
    std::string policyUrl;

    template <class V>
    void Fields(V& v) {
        v("policyUrl", policyUrl);
    }
};
