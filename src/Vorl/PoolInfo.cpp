/*
 * Derives a pool's editor label and, when no key is set, the key itself.
 */
#include "Vorl/PoolInfo.h"

#include "Vorl/AudioKey.h"

namespace Vorl {

std::string PoolInfo::Title() const { return detail::TitleForm(key); }

bool PoolInfo::AutoSetName() {
    if (key.empty() && !source.empty()) key = detail::KeyForm(source);
    return true;
}

} // namespace Vorl
