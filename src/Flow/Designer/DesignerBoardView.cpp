// See DesignerBoardView.h.
#include "Flow/Designer/DesignerBoardView.h"

#include <algorithm>
#include <cmath>

#include "Board/GameConfig.h"
#include "Engine/SceneObject.h"
#include "Engine/Screen.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"

namespace {

// The index x * Side + y uses this fixed stride whatever the board's size, so a cell keeps its
// images when the board grows or shrinks.
constexpr int Side = BoardDesign::MaxSide;
// The frame of border walls around the grid, in cells on each side.
constexpr float FrameCells = 0.28f;
// The gap between two cells, as a share of a cell.
constexpr float Gap = 0.05f;

const Engine::Color WallColour{0.34f, 0.36f, 0.45f, 1.0f}; // the game's walls, as their lit top
const Engine::Color GroutColour{0.11f, 0.12f, 0.17f, 1.0f};

// A configured colour with alpha 0 counts as not set, and the light fallback is used instead.
Engine::Color CellColour() {
    const Engine::Color configured = GameConfig::instance()->data.defaultCellColor;
    return configured.a > 0.0f ? configured : Engine::Color{0.914f, 0.929f, 0.957f, 1.0f};
}

Engine::SceneObject* Child(Engine::SceneObject& parent, const char* name) {
    Engine::SceneObject* object = Engine::SceneObject::Create(name);
    object->Transform().SetParent(&parent.Transform(), false);
    object->AddComponent<Engine::RectTransform>();
    return object;
}

// The rect is used unchecked, so the object must already have a RectTransform, as those made by
// Child do. Both anchors share one point, so the size is given outright.
void Place(Engine::SceneObject& object, Engine::Vector2 anchor, Engine::Vector2 pivot, Engine::Vector2 position,
           Engine::Vector2 size) {
    auto* rect = object.GetComponent<Engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
}

} // namespace

// A filled _cells marks the work as done, so later calls return at once. The frame is made before
// the grid, which then lies over its middle and leaves only the border visible.
void DesignerBoardView::MakeImages() {
    if (!_cells.empty()) return;
    _frame = Child(Object(), "BorderWalls");
    _frame->AddComponent<Engine::Image>(WallColour)->raycastTarget = false;
    _grid = Child(Object(), "Grid");
    _grid->AddComponent<Engine::Image>(GroutColour)->raycastTarget = false;
    const Engine::Color cellColour = CellColour();
    _cells.resize(static_cast<size_t>(Side * Side));
    for (int x = 0; x < Side; ++x)
        for (int y = 0; y < Side; ++y) {
            CellImages& cell = _cells[static_cast<size_t>(x * Side + y)];
            cell.object = Child(*_grid, "Cell");
            cell.face = cell.object->AddComponent<Engine::Image>(cellColour);
            cell.face->raycastTarget = false;
            cell.mark = Child(*cell.object, "Mark");
            cell.markImage = cell.mark->AddComponent<Engine::Image>(Engine::Sprite("designEnemy"));
            cell.markImage->raycastTarget = false;
            cell.markImage->preserveAspect = true;
            Place(*cell.mark, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
            // Cells start hidden; Layout turns on those the board uses.
            cell.object->SetActive(false);
        }
}

void DesignerBoardView::Layout(int width, int height) {
    auto* area = GetComponent<Engine::RectTransform>();
    const Engine::Rect units = area ? area->LayoutRect() : Engine::Rect{};
    // The tighter direction decides, with the frame counted in. A 10 x 8 board in an area of 1056
    // x 1284 units gives min(1056 / 10.56, 1284 / 8.56) = min(100, 150) = 100. The floor of 1
    // keeps the size positive when the area is empty.
    _cellUnits = std::max(1.0f, std::min(units.width / (static_cast<float>(width) + 2 * FrameCells),
                                         units.height / (static_cast<float>(height) + 2 * FrameCells)));
    const float cell = _cellUnits;
    const Engine::Vector2 grid(cell * static_cast<float>(width), cell * static_cast<float>(height));
    Place(*_grid, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, grid);
    Place(*_frame, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, grid + Engine::Vector2(2 * FrameCells * cell));
    // The inset is taken on every side of a face: a cell of 100 units gets a face of 90 starting 5
    // in, so 10 units of grout show between neighbours.
    const float gap = Gap * cell;
    for (int x = 0; x < Side; ++x)
        for (int y = 0; y < Side; ++y) {
            CellImages& images = _cells[static_cast<size_t>(x * Side + y)];
            const bool used = x < width && y < height;
            images.object->SetActive(used);
            if (!used) continue;
            Place(*images.object, {0, 0}, {0, 0},
                  {static_cast<float>(x) * cell + gap, static_cast<float>(y) * cell + gap},
                  Engine::Vector2(cell - 2 * gap));
            Place(*images.mark, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, Engine::Vector2((cell - 2 * gap) * 0.86f));
        }
}

// The images must exist before Layout and the loop below index them. A change of contents alone
// only recolours the cells; Layout runs again when the board's dimensions or the screen change.
void DesignerBoardView::Show(const DesignBoard& board) {
    MakeImages();
    const Engine::Vector2 screen(static_cast<float>(Engine::Screen::width), static_cast<float>(Engine::Screen::height));
    // _shownScreen starts at zero, so the first call on a real screen lays the board out.
    const bool resized = board.width != _shown.width || board.height != _shown.height || screen != _shownScreen;
    if (!resized && board == _shown) return;
    if (resized) Layout(board.width, board.height);
    const Engine::Color cellColour = CellColour();
    for (int x = 0; x < board.width; ++x)
        for (int y = 0; y < board.height; ++y) {
            CellImages& images = _cells[static_cast<size_t>(x * Side + y)];
            const DesignThing thing = board.At(x, y);
            const bool piece = board.piece == GridPosition{x, y};
            images.face->color = thing == DesignThing::Wall ? WallColour : cellColour;
            // The piece wins over whatever the cell holds: its mark shows even where there is no
            // enemy.
            images.mark->SetActive(piece || thing == DesignThing::Enemy);
            images.markImage->sprite = Engine::Sprite(piece ? "designPiece" : "designEnemy");
        }
    // Kept for the next comparison, and because the point mapping below divides the grid by this
    // board's width and height.
    _shown = board;
    _shownScreen = screen;
}

Engine::Rect DesignerBoardView::AreaScreenRect() const {
    auto* area = GetComponent<Engine::RectTransform>();
    return area ? area->ScreenRect() : Engine::Rect{};
}

Engine::Rect DesignerBoardView::GridScreenRect() const {
    // There is no grid until the first Show, and callers then get an empty rect.
    if (!_grid) return {};
    auto* rect = _grid->GetComponent<Engine::RectTransform>();
    return rect ? rect->ScreenRect() : Engine::Rect{};
}

std::optional<GridPosition> DesignerBoardView::CellAt(const Engine::Vector2& point) const {
    const Engine::Rect grid = GridScreenRect();
    if (!grid.Contains(point) || _shown.width <= 0) return std::nullopt;
    return NearestCell(point);
}

// Before anything is shown the answer is cell 0, 0, which also avoids dividing by a zero size.
GridPosition DesignerBoardView::NearestCell(const Engine::Vector2& point) const {
    const Engine::Rect grid = GridScreenRect();
    if (grid.IsEmpty() || _shown.width <= 0) return {0, 0};
    const float cellX = grid.width / static_cast<float>(_shown.width);
    const float cellY = grid.height / static_cast<float>(_shown.height);
    // Floor, then the clamp below: with the grid at 100, 500 pixels wide and 5 columns, 370 gives
    // 2, 50 gives -1 and so 0, and 600 gives 5 and so 4.
    const int x = static_cast<int>(std::floor((point.x - grid.x) / cellX));
    const int y = static_cast<int>(std::floor((point.y - grid.y) / cellY));
    return {std::clamp(x, 0, _shown.width - 1), std::clamp(y, 0, _shown.height - 1)};
}

// The half step reaches the middle: in a grid at 100 with cells 100 pixels wide, column 2 gives
// 350. The indexes are not clamped, so a cell off the board gives a point off the grid.
Engine::Vector2 DesignerBoardView::CellCentre(int x, int y) const {
    const Engine::Rect grid = GridScreenRect();
    if (_shown.width <= 0) return grid.Center();
    return {grid.x + (static_cast<float>(x) + 0.5f) * grid.width / static_cast<float>(_shown.width),
            grid.y + (static_cast<float>(y) + 0.5f) * grid.height / static_cast<float>(_shown.height)};
}
