// The designed board on screen: a grid of interface images in the game's board colours (light
// cells, raised dark walls, the dark enemy stars with their red core, the piece on its light
// ring), framed by the border walls, as large as the area its object is laid out in allows,
// centred there. It maps screen points to cells for the designer's taps and drags.
// The images are made once for the largest board and shown as the board needs them.
#pragma once

#include <optional>
#include <vector>

#include "Board/GridPosition.h"
#include "Engine/Component.h"
#include "Engine/Ref.h"
#include "Engine/UI/Rect.h"
#include "Flow/Designer/BoardDesign.h"

namespace Engine {
class Image;
class RectTransform;
class SceneObject;
} // namespace Engine

class DesignerBoardView : public Engine::Component {
public:
    // Draws `board` (again only when it, or the screen, changed since the last call).
    void Show(const DesignBoard& board);

    // The cell under a screen point (pixels, origin bottom-left), or nothing off the grid.
    std::optional<GridPosition> CellAt(const Engine::Vector2& point) const;
    // The nearest cell to a point, off the grid too (a drag that leaves the board).
    GridPosition NearestCell(const Engine::Vector2& point) const;
    // The whole area the board may take (its frame included), and the grid of cells, in pixels.
    Engine::Rect AreaScreenRect() const;
    Engine::Rect GridScreenRect() const;
    Engine::Vector2 CellCentre(int x, int y) const;

private:
    struct CellImages {
        Engine::Ref<Engine::SceneObject> object;
        Engine::Ref<Engine::Image> face;
        Engine::Ref<Engine::SceneObject> mark;
        Engine::Ref<Engine::Image> markImage;
    };
    void MakeImages();
    void Layout(int width, int height);

    std::vector<CellImages> _cells; // MaxSide x MaxSide, x * MaxSide + y
    Engine::Ref<Engine::SceneObject> _grid;
    Engine::Ref<Engine::SceneObject> _frame;
    DesignBoard _shown;
    Engine::Vector2 _shownScreen{0.0f};
    float _cellUnits = 0.0f; // reference units per cell
};
