// The runner's `editor` command. See EditorCommands.h.
#include "App/Runner/EditorCommands.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "App/Runner/Commands.h"
#include "App/Runner/ScriptRunner.h"
#include "Engine/Application.h"
#include "Engine/Input.h"
#include "Engine/Log.h"
#include "Engine/SceneObject.h"
#include "Flow/LevelEditor.h"

namespace App {

// Turns the words after `editor` into calls on the open LevelEditor. EditorCommand finds the
// editor and passes the words to Edit, which checks their count, parses them and makes one edit,
// followed by a frame. Malformed words throw UsageError; an edit the level cannot take is logged
// and the script goes on. Positions and sizes are read by Number and may be fractions, while the
// cells to look up or paint are read by ParseWhole.
const char* const EditorUsage =
    "editor wall X Y [ANGLE] [SX SY] | enemy X Y | remove X Y | move X Y TO_X TO_Y | snap X Y | piece X Y | "
    "camera X Y Z [FOV] | paint X Y [on|off] | drag DX DY | level N | next | previous | save";

namespace {

using Args = std::vector<std::string>;

// The whole word has to be a number: "1.5x" and an empty word fail because the parse must succeed
// and end at the last character. from_chars also accepts "inf" and "nan", which is why the finite
// check is needed.
float Number(const std::string& text) {
    float value = 0.0f;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        throw UsageError{Quoted(text) + " is not a number"};
    return value;
}

// The counts include the command word, and several may be allowed because some arguments are
// optional.
void Expect(const Args& args, std::initializer_list<size_t> counts) {
    for (size_t count : counts)
        if (args.size() == count) return;
    throw UsageError{"editor " + args.front() + " does not take " + std::to_string(args.size() - 1) + " argument" +
                     (args.size() == 2 ? "" : "s")};
}

// A mouse drag as the desktop delivers it in the editor: down, held still, moved, up. The
// editor's steering takes the held frame as its starting point and reads the move after it.
void Drag(ScriptRunner& runner, Engine::Vector2 delta) {
    const Engine::Vector2 centre(540.0f, 960.0f);
    Engine::Input::QueueMousePosition(centre);
    // The position is queued before the button so that the press lands on the starting point.
    Engine::Input::QueueMouseButton(0, true);
    runner.Host().frame();
    runner.Host().frame();
    Engine::Input::QueueMousePosition(centre + delta);
    runner.Host().frame();
    Engine::Input::QueueMouseButton(0, false);
    runner.Host().frame();
}

// Runs one edit; false when the board could not take it (the reason is logged).
bool Edit(ScriptRunner& runner, LevelEditor& editor, const Args& args) {
    const std::string& what = args.front();
    // Returning through this leaves Edit before its closing frame, so a refused edit runs no
    // frame.
    auto fail = [&](const std::string& why) {
        Engine::Log::Error("editor " + what + ": " + why);
        return false;
    };
    if (what == "wall") {
        // Five words are refused because SX needs SY with it. `wall 3 4 90 2 1` has six and makes
        // a wall at (3, 4, 0), turned 90 degrees about z and scaled (2, 1, 1).
        Expect(args, {3, 4, 6});
        const float angle = args.size() >= 4 ? Number(args[3]) : 0.0f;
        const Engine::Vector3 scale =
            args.size() == 6 ? Engine::Vector3(Number(args[4]), Number(args[5]), 1.0f) : Engine::Vector3(1.0f);
        if (!editor.AddWall({Number(args[1]), Number(args[2]), 0.0f}, {0.0f, 0.0f, angle}, scale))
            return fail("the wall pool lent no wall");
    } else if (what == "enemy") {
        Expect(args, {3});
        if (!editor.AddEnemy({Number(args[1]), Number(args[2]), -1.0f})) return fail("the enemy pool lent no enemy");
    } else if (what == "remove") {
        Expect(args, {3});
        // RemoveAt's result is compared with 0 because one call may take several objects; only
        // removing none is a failure.
        if (editor.RemoveAt(ParseWhole(args[1]), ParseWhole(args[2])) == 0)
            return fail("no wall or enemy of the level at " + args[1] + "," + args[2]);
    } else if (what == "move") {
        Expect(args, {5});
        Engine::SceneObject* object = editor.ObjectAt(ParseWhole(args[1]), ParseWhole(args[2]));
        if (!object) return fail("no wall or enemy of the level at " + args[1] + "," + args[2]);
        const Engine::Vector3 from = object->Transform().Position();
        // Only x and y change: the object's own z, turn and scale are passed back in, so a moved
        // enemy or wall keeps its depth and shape.
        editor.Place(*object, {Number(args[3]), Number(args[4]), from.z}, LevelEditor::TurnOf(*object),
                     object->Transform().LocalScale());
    } else if (what == "snap") {
        Expect(args, {3});
        Engine::SceneObject* object = editor.ObjectAt(ParseWhole(args[1]), ParseWhole(args[2]));
        // An empty cell and an object that SnapToCells turns down end in the same error; the null
        // test has to come first.
        if (!object || !editor.SnapToCells(*object)) return fail("no wall of the level at " + args[1] + "," + args[2]);
    } else if (what == "piece") {
        Expect(args, {3});
        editor.PlacePiece({Number(args[1]), Number(args[2]), -1.0f});
    } else if (what == "camera") {
        Expect(args, {4, 5});
        // Zero stands for no field of view given. The range check below excludes 0, so a script
        // cannot pass that value by hand.
        const float fieldOfView = args.size() == 5 ? Number(args[4]) : 0.0f;
        if (args.size() == 5 && !(fieldOfView > 0.0f && fieldOfView < 180.0f))
            throw UsageError{"the field of view is between 0 and 180 degrees"};
        editor.PlaceCamera({Number(args[1]), Number(args[2]), Number(args[3])}, fieldOfView);
    } else if (what == "paint") {
        Expect(args, {3, 4});
        // Checked before painting, since the call below would take any word other than "on" as a
        // wish to clear. With no word the cell is painted.
        if (args.size() == 4 && args[3] != "on" && args[3] != "off") throw UsageError{"paint takes on or off"};
        if (!editor.PaintCell(ParseWhole(args[1]), ParseWhole(args[2]), args.size() == 3 || args[3] == "on"))
            return fail("no cell at " + args[1] + "," + args[2]);
    } else if (what == "drag") {
        Expect(args, {3});
        Drag(runner, {Number(args[1]), Number(args[2])});
        return true; // the drag ran its own frames
    } else if (what == "level") {
        Expect(args, {2});
        editor.EditLevel(ParseWhole(args[1]));
    } else if (what == "next" || what == "previous") {
        Expect(args, {1});
        if (what == "next") editor.OnNextButton();
        else
            editor.OnPreviousButton();
    } else if (what == "save") {
        Expect(args, {1});
        editor.SaveLevel();
    } else {
        throw UsageError{"unknown editor command " + Quoted(what)};
    }
    runner.Host().frame();
    return true;
}

} // namespace

// Returns false only when the game has been asked to quit. Edit's own result is not used, because
// a failed edit has already logged its reason and does not end the script.
bool EditorCommand(ScriptRunner& runner, const Args& args) {
    if (args.empty()) throw UsageError{"expected an editor command"};
    LevelEditor* editor = LevelEditor::Current();
    if (!editor) {
        // Still check the line, so that a script's mistakes show up wherever it runs.
        static const std::vector<std::string> known{"wall",  "enemy", "remove", "move", "snap",     "piece", "camera",
                                                    "paint", "drag",  "level",  "next", "previous", "save"};
        if (std::find(known.begin(), known.end(), args.front()) == known.end())
            throw UsageError{"unknown editor command " + Quoted(args.front())};
        Engine::Log::Error("editor " + args.front() + ": the level editor is not open (debug Editor opens it)");
        return true;
    }
    Edit(runner, *editor, args);
    return !Engine::Application::IsQuitRequested();
}

} // namespace App
