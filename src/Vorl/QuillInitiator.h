// Starts the display adapter (Vorl::Quill) once per run.
#pragma once

#include "Vorl/AdsInitiator.h"

namespace Vorl {

class QuillInitiator : public AdsInitiator<QuillInitiator> {
public:
    void Init() override;
};

} // namespace Vorl
