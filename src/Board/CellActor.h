// One cell of the board: its coordinate, its paint state and how it shows it. Cell objects
// belong to the "CellActor" pool and are lent to LevelManager for one level, which sets the
// coordinate and resets the cell each time. States: unpainted -> trail (DrawCell(false)) ->
// painted (DrawCell(true)), or unpainted -> painted when an area is captured; painted until the
// object goes back to its pool. The object carries the tag "Cell" and a trigger volume.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Board/GridPosition.h"
#include "Engine/Component.h"
#include "Engine/Ref.h"
#include "Engine/Rendering/Material.h"

namespace Engine {
class MeshRenderer;
} // namespace Engine

class LevelManager;

class CellActor final : public Engine::Component {
public:
    static constexpr const char* Tag = "Cell";
    // World z of the face of an unpainted tile, toward the camera: level with the tops of the
    // walls, which then hide no cell behind them (the painted top piece rises nearer still).
    static constexpr float TileFace = -0.5f;

    ::GridPosition GridPosition;
    Engine::Ref<Engine::MeshRenderer> _mesh; // the base tile
    Engine::Ref<Engine::MeshRenderer> Top;   // the raised top piece, shown while painted
    bool IsDrawing = false;                  // part of the trail being laid now
    bool IsDrawn = false;                    // part of the player's ground
    bool IsVisited = false;                  // scratch mark of the area capture

    // true paints the cell (and raises its top piece); false marks it as trail.
    void DrawCell(bool isComplete);

    // Paints many cells in one go, each exactly as DrawCell(true) paints it; what every cell
    // needs (the shared material, the board, the batch of rising tops) is looked up once.
    // Lives for one pass of painting, within one frame.
    class Painter {
    public:
        Painter();
        void Paint(CellActor& cell);
        // The player's ground as a flat table (x * height + y) covering the board, and what
        // marks a cell whose coordinate lies off its place on the map (which may grow the table).
        struct Ground {
            std::vector<uint8_t>& marks;
            const int& height;
            void (*markElsewhere)(void* owner, ::GridPosition at);
            void* owner;
        };
        // Paints a capture: the cells at `positions` of `map` (the board's map, x * boardHeight
        // + y), in that order, each getting its flood mark, its ground mark and then its paint
        // exactly as Paint gives it. One loop for the lot: a large capture paints thousands.
        void PaintCaptured(std::span<const int> positions, std::span<const Engine::Ref<CellActor>> map, int boardHeight,
                           const Ground& ground);

    private:
        const Engine::MaterialPtr& _shadow;
        LevelManager* _board;
        std::vector<Engine::Ref<Engine::MeshRenderer>>& _rising;
    };
    // Back to unpainted; called each time the pool lends the cell out.
    void ResetActor();
    // "x y", e.g. "12 3".
    std::string ToString() const;

    // An enemy entering the cell while it is trail reports a game over (which does nothing).
    void OnTriggerEnter(Engine::Component& other) override;

private:
    // Tells the board that the marks changed from these, so that its counts follow.
    void Changed(bool wasDrawn, bool wasDrawing);
};
