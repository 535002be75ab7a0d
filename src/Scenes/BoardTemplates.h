// The object templates of the board: "CellActor" (tile, top piece, trigger volume), "WallActor"
// (a solid block), "EnemyActor" (body, solid collider, trail, burst) and "Player" (the piece:
// body, box collider, trail). The pools of the game scene build from the first three;
// PlayerController builds the piece from the last.
#pragma once

namespace Scenes {

void RegisterBoardTemplates();

} // namespace Scenes
