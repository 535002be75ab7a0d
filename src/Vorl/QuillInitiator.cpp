/*
 * Passes the start on to the static Init of Quill's settings singleton.
 */
#include "Vorl/QuillInitiator.h"

#include "Vorl/Quill.h"

namespace Vorl {

void QuillInitiator::Init() { ScriptableSingleton<Quill>::Init(); }

} // namespace Vorl
