// The level editor's inspector. See LevelEditorInspector.h. Sections:
//   [Level]    level file, previous / next / load, save
//   [Board]    camera rig and piece
//   [Objects]  the walls and enemies, the selected one, adding
//   [Paint]    the cells as a grid of toggles
#include "App/Desktop/LevelEditorInspector.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Board/CellActor.h"
#include "Board/EnemyActor.h"
#include "Board/GameConfig.h"
#include "Board/LevelManager.h"
#include "Board/PlayerActor.h"
#include "Engine/Ref.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/SceneObject.h"
#include "Flow/CameraController.h"
#include "Flow/LevelEditor.h"

namespace App {
namespace {

// What the inspector remembers between frames: the selection and the values of the "add" rows.
struct InspectorState {
    // Held as a Ref and read through Get(), with a null test before use in DrawSelected, because
    // the object can leave the board without this window being told.
    Engine::Ref<Engine::SceneObject> selected;
    // Negative until the first DrawLevel, which then takes the level being edited.
    int levelId = -1;
    int editedSeen = -1; // the level edited when last drawn: a change from elsewhere shows
    float newWall[5] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f}; // x, y, angle, width, height
    int newEnemy[2] = {0, 0};
    std::string lastSave;
};

// One state for the whole process, shared by the sections below. ImGui's input widgets write into
// the caller's variables and keep no value themselves, so the numbers must outlive the frame.
InspectorState& State() {
    static InspectorState state;
    return state;
}

// Only x and y are shown. The buffer fits even the largest floats: at most 43 characters each, 4
// for the punctuation and the terminator make 91 of 96.
std::string Describe(const Engine::SceneObject& object) {
    const Engine::Vector3 at = object.Transform().Position();
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", at.x, at.y);
    return text;
}

// [Level] ----------------------------------------------------------------------------------------

void DrawLevel(LevelEditor& editor) {
    InspectorState& state = State();
    const int maxLevel = GameConfig::instance()->data.maxLevel;
    // The field follows the editor only when the edited level changes. With level 3 open, a typed
    // 7 therefore stays in the field until Load is pressed, instead of being reset to 3 on the
    // next frame.
    if (state.levelId < 0 || state.editedSeen != editor.EditedLevel()) state.levelId = editor.EditedLevel();
    state.editedSeen = editor.EditedLevel();
    ImGui::SetNextItemWidth(110.0f);
    ImGui::InputInt("##level", &state.levelId);
    // Levels run from 0 to maxLevel - 1, so a maxLevel of 10 allows 0 to 9. The inner max keeps
    // the upper bound from falling below the lower one, which std::clamp does not allow.
    state.levelId = std::clamp(state.levelId, 0, std::max(0, maxLevel - 1));
    ImGui::SameLine();
    if (ImGui::Button("Load")) editor.EditLevel(state.levelId);
    ImGui::SameLine();
    if (ImGui::ArrowButton("##previous", ImGuiDir_Left)) {
        editor.OnPreviousButton();
        // Read back from the editor rather than counted here, so the field shows the level it
        // really went to and drops any number typed but not loaded.
        state.levelId = editor.EditedLevel();
    }
    ImGui::SameLine();
    if (ImGui::ArrowButton("##next", ImGuiDir_Right)) {
        editor.OnNextButton();
        state.levelId = editor.EditedLevel();
    }
    ImGui::Text("Editing level %d: %s", editor.EditedLevel(), LevelEditor::LevelPath(editor.EditedLevel()).c_str());
    if (const std::string notice = editor.Notice(); !notice.empty())
        ImGui::TextColored(ImVec4(1.0f, 0.75f, 0.3f, 1.0f), "%s", notice.c_str());
    // Button is true only in the frame of the click, so the result is kept in the state to stay
    // readable afterwards.
    if (ImGui::Button("Save (I)")) state.lastSave = editor.SaveLevel() ? "saved" : "not saved: see the log";
    if (!state.lastSave.empty()) {
        ImGui::SameLine();
        ImGui::TextUnformatted(state.lastSave.c_str());
    }
}

// [Board] ----------------------------------------------------------------------------------------

void DrawCameraAndPiece(LevelEditor& editor) {
    if (CameraController* rig = CameraController::instance.Get()) {
        Engine::Vector3 at = rig->Transform().Position();
        const Engine::Camera* camera = Engine::Camera::Main();
        // Without a main camera the slider still needs a starting value; 20.6 stands in for it.
        float fieldOfView = camera ? camera->fieldOfView : 20.6f;
        // DragFloat3 edits three floats in a row from the address given, so this relies on x, y
        // and z lying next to each other in Vector3.
        bool changed = ImGui::DragFloat3("Camera rig", &at.x, 0.1f);
        // The |= matters: a short-circuiting || would skip drawing the slider in a frame where the
        // drag had changed.
        changed |= ImGui::SliderFloat("Field of view", &fieldOfView, 5.0f, 90.0f, "%.1f deg");
        if (changed) editor.PlaceCamera(at, fieldOfView);
    }
    if (PlayerActor* piece = PlayerActor::instance.Get()) {
        Engine::Vector3 at = piece->Transform().Position();
        // Only x and y are dragged; z goes back to the editor as it was read.
        if (ImGui::DragFloat2("Piece", &at.x, 0.05f)) editor.PlacePiece(at);
        ImGui::SameLine();
        ImGui::TextDisabled("(saved on its nearest cell)");
    }
}

// [Objects] --------------------------------------------------------------------------------------

void DrawSelected(LevelEditor& editor) {
    InspectorState& state = State();
    Engine::SceneObject* object = state.selected.Get();
    // An object that is gone or inactive is dropped from the selection here, before anything below
    // dereferences it.
    if (!object || !object->ActiveInHierarchy()) {
        state.selected = nullptr;
        ImGui::TextDisabled("Select a wall or an enemy above.");
        return;
    }
    // Only walls and enemies get selected, so whatever lacks an EnemyActor is treated as a wall.
    const bool enemy = object->GetComponent<EnemyActor>() != nullptr;
    ImGui::Text("Selected %s %s", enemy ? "enemy" : "wall", Describe(*object).c_str());
    Engine::Vector3 position = object->Transform().Position();
    Engine::Vector3 euler = LevelEditor::TurnOf(*object);
    Engine::Vector3 scale = object->Transform().LocalScale();
    bool changed = ImGui::DragFloat3("Position", &position.x, 0.05f);
    changed |= ImGui::DragFloat3("Rotation", &euler.x, 1.0f);
    // Enemies get no scale row; their present scale is passed to Place unchanged.
    if (!enemy) changed |= ImGui::DragFloat3("Scale", &scale.x, 0.05f, 0.1f, 100.0f);
    if (changed) editor.Place(*object, position, euler, scale);
    if (!enemy && ImGui::Button("Snap to cells")) editor.SnapToCells(*object);
    ImGui::SameLine();
    if (ImGui::Button("Remove")) {
        editor.Remove(*object);
        state.selected = nullptr;
    }
}

// The lists come before DrawSelected, so a click shows its object in the same frame, and Remove
// runs only once both loops over the objects have ended.
void DrawObjects(LevelEditor& editor) {
    InspectorState& state = State();
    int index = 0;
    for (Engine::SceneObject* wall : editor.LevelWalls()) {
        // ImGui derives a widget's identity from its label; the running number keeps two walls at
        // the same position apart.
        const std::string label = "Wall " + std::to_string(++index) + " " + Describe(*wall);
        if (ImGui::Selectable(label.c_str(), state.selected.Get() == wall)) state.selected = wall;
    }
    index = 0;
    for (EnemyActor* enemy : editor.Enemies()) {
        const std::string label = "Enemy " + std::to_string(++index) + " " + Describe(enemy->Object());
        if (ImGui::Selectable(label.c_str(), state.selected.Get() == &enemy->Object()))
            state.selected = &enemy->Object();
    }
    ImGui::TextDisabled("The four border walls are the board's own and are not saved.");
    ImGui::Separator();
    DrawSelected(editor);
    ImGui::Separator();
    // The three rows edit slices of one array: elements 0 and 1, then 2, then 3 and 4.
    ImGui::DragFloat2("New wall at", state.newWall, 0.5f);
    ImGui::DragFloat("Turned (deg)", &state.newWall[2], 1.0f);
    ImGui::DragFloat2("Size", &state.newWall[3], 0.5f, 0.5f, 50.0f);
    if (ImGui::Button("Add wall")) {
        // The angle turns the wall about z, and its depth is fixed at 1. The new wall becomes the
        // selection, ready to be adjusted.
        state.selected = editor.AddWall({state.newWall[0], state.newWall[1], 0.0f}, {0.0f, 0.0f, state.newWall[2]},
                                        {state.newWall[3], state.newWall[4], 1.0f});
    }
    ImGui::InputInt2("New enemy on cell", state.newEnemy);
    if (ImGui::Button("Add enemy")) {
        // When no enemy comes back, the earlier selection stays.
        if (EnemyActor* enemy =
                editor.AddEnemy({static_cast<float>(state.newEnemy[0]), static_cast<float>(state.newEnemy[1]), -1.0f}))
            state.selected = &enemy->Object();
    }
}

// [Paint] ----------------------------------------------------------------------------------------

void DrawPaint(LevelEditor& editor) {
    const LevelManager* board = editor.Board();
    if (!board) return;
    ImGui::TextDisabled("Painted cells are saved with the level; play starts unpainted.");
    const float side = 18.0f;
    // ImGui lays rows out downward while y grows upward, so the top row is drawn first: a height
    // of 3 gives y = 2, 1, 0.
    for (int y = board->Height() - 1; y >= 0; --y) {
        for (int x = 0; x < board->Width(); ++x) {
            if (x > 0) ImGui::SameLine(0.0f, 2.0f);
            // The buttons share their labels, so each cell needs its own ID. Cell (3, 2) gets 2 *
            // 1024 + 3 = 2051; the numbers stay distinct while the board is at most 1024 wide.
            ImGui::PushID(y * 1024 + x);
            CellActor* cell = board->CellAt(x, y);
            if (!cell) {
                ImGui::BeginDisabled();
                ImGui::Button("X", ImVec2(side, side));
                ImGui::EndDisabled();
            } else {
                // Read once before the button: PaintCell may change IsDrawn, and the push and pop
                // of the colour must both follow the same value.
                const bool painted = cell->IsDrawn;
                if (painted) ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.3f, 0.6f, 1.0f, 1.0f));
                if (ImGui::Button("##cell", ImVec2(side, side))) editor.PaintCell(x, y, !painted);
                if (painted) ImGui::PopStyleColor();
            }
            ImGui::PopID();
        }
    }
}

} // namespace

void DrawLevelEditorInspector(LevelEditor& editor) {
    // FirstUseEver applies the position and size only when ImGui has none remembered for this
    // window, so the user's own layout is kept.
    ImGui::SetNextWindowPos(ImVec2(12.0f, 120.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(330.0f, 520.0f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Level editor")) {
        if (ImGui::CollapsingHeader("Level", ImGuiTreeNodeFlags_DefaultOpen)) DrawLevel(editor);
        if (ImGui::CollapsingHeader("Camera and piece")) DrawCameraAndPiece(editor);
        if (ImGui::CollapsingHeader("Walls and enemies", ImGuiTreeNodeFlags_DefaultOpen)) DrawObjects(editor);
        if (ImGui::CollapsingHeader("Paint")) DrawPaint(editor);
    }
    // End must be called even when Begin returns false for a collapsed window, hence its place
    // outside the if.
    ImGui::End();
}

} // namespace App
