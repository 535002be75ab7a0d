// The two channels of the toolkit's audio: effects and background music, each with its own
// shared source (see Vorl/Audio.h).
#pragma once

namespace Vorl {

enum class AudioCategory : int { SoundEffect = 0, BackgroundMusic = 1 };

} // namespace Vorl
