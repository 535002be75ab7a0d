// How the board is seen: the fixed tilt of the main camera under its rig, the field of view the
// shipped levels use, and the part of a portrait screen the board must stay inside so the
// interface has room above and below it. The Game scene turns its main camera by `Tilt`; the
// level tools place each level's camera record (rig position) so that, seen with this tilt,
// the whole board lies inside the safe area on every portrait screen from 9:16 to 9:21.
//
// The rig carries no rotation; the camera hangs at the rig's position, turned about x by
// `Tilt` degrees. Negative is upward (Engine::Math::Euler, left-handed): the camera stands
// below and in front of the board and looks up at it, so the bottom rows are the nearest, as
// if the board lay on a table in front of the player.
#pragma once

namespace CameraFraming {

// Degrees about x of the main camera's local rotation.
inline constexpr float Tilt = -18.5f;
// Vertical field of view, degrees, of the shipped levels' camera records.
inline constexpr float FieldOfView = 20.6f;

// The safe area, as fractions of the screen from its bottom-left corner: the top bar, the level
// label and the par live above SafeTop (the par's box ends 268 of 1920 reference pixels below
// the top, Scenes/InterfaceParts.h), banner ads below SafeBottom. At the sides a thin border is kept; the board
// should fill the width of the narrowest screen, so that it is as large as it can be on all.
inline constexpr float SafeLeft = 0.03f;
inline constexpr float SafeRight = 0.97f;
inline constexpr float SafeBottom = 0.08f;
inline constexpr float SafeTop = 0.855f;

// The screens the levels are framed for, width : height in portrait: the widest, a common
// phone, and the narrowest.
inline constexpr float Aspect9x16 = 9.0f / 16.0f;
inline constexpr float Aspect9x19_5 = 9.0f / 19.5f;
inline constexpr float Aspect9x21 = 9.0f / 21.0f;

} // namespace CameraFraming
