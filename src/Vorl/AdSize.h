// Banner sizes of the display network, as the Quill settings name them. Each selects the
// network's size preset of the same name; any other value selects the smart banner
// (Quill::GetAdSize).
#pragma once

namespace Vorl {

enum class AdSize { BANNER = 0, SMART_BANNER = 1, IAB_BANNER = 2, LEADERBOARD = 3, MEDIUM_RECTANGLE = 4 };

} // namespace Vorl
