// The "Designer" scene, as an engine editor would author it: the player's level designer, laid
// out for a thumb on a portrait phone. In reference units (1080 wide, 1920 or more tall):
//   top      MENU, the title, MY BOARDS; under them the board's size, W and H with - and +
//   middle   the board, as large as the space between the rows allows (never under them)
//   bottom   the message line, the tool row (WALL ENEMY PIECE ERASE), the action row (CLEAR
//            UNDO REDO TEST SHARE)
// Every control is at least 130 units on each side: 47 CSS pixels on a 390-pixel-wide phone,
// where a unit is 390 / 1080 of a CSS pixel. The list of the player's boards is a panel on a
// canvas of its own above everything.
#include "Scenes/DesignerScene.h"

#include "Engine/Ref.h"
#include "Engine/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/InputField.h"
#include "Engine/UI/Text.h"
#include "Flow/Designer/DesignDrafts.h"
#include "Flow/Designer/Designer.h"
#include "Flow/Designer/DesignerBoardView.h"
#include "Scenes/InterfaceParts.h"
#include "Vorl/HapticsManager.h"

namespace Scenes {
namespace {

constexpr float Margin = 24.0f;
constexpr float TopRow = 130.0f; // MENU, title, MY BOARDS
constexpr float SizeRowTop = Margin + TopRow + 20.0f;
constexpr float SizeRow = 130.0f;   // - and + of the two sides
constexpr float ActionRow = 140.0f; // CLEAR UNDO REDO TEST SHARE
constexpr float ToolRow = 150.0f;   // WALL ENEMY PIECE ERASE
constexpr float ToolRowBottom = Margin + ActionRow + 16.0f;
constexpr float MessageBottom = ToolRowBottom + ToolRow + 8.0f;
constexpr float MessageHeight = 96.0f;
// What the board may take: everything between the rows.
constexpr float BoardTop = SizeRowTop + SizeRow + 16.0f;
constexpr float BoardBottom = MessageBottom + MessageHeight + 8.0f;

const Engine::Color Background{0.16f, 0.18f, 0.24f, 1.0f}; // the game's backdrop

Layout FromTop(float x, float top, float width, float height) {
    return {{0.5f, 1}, {0.5f, 1}, {x, -top}, {width, height}, {0.5f, 1}};
}
Layout FromBottom(float x, float bottom, float width, float height) {
    return {{0.5f, 0}, {0.5f, 0}, {x, bottom}, {width, height}, {0.5f, 0}};
}

// A handler of the designer bound by name to a button.
template <class Action>
void Bind(Engine::Button& button, const char* handler, Engine::Ref<Designer> designer, Action action) {
    button.Bind(handler, [designer, action] {
        if (designer) action(*designer);
    });
}

// A row of equal buttons across the screen's width, from the centre out.
float SlotX(int slot, int count, float width, float gap) {
    const float span = static_cast<float>(count) * width + static_cast<float>(count - 1) * gap;
    return -span / 2 + width / 2 + static_cast<float>(slot) * (width + gap);
}

void BuildSizeRow(Engine::SceneObject& canvas, Engine::Ref<Designer> designer) {
    struct Side {
        const char* letter;
        float centre;
        const char* less;
        const char* more;
        bool width;
    };
    for (const Side& side :
         {Side{"W", -250, "NarrowerBoard", "WiderBoard", true}, Side{"H", 250, "ShorterBoard", "TallerBoard", false}}) {
        MakeLabel(canvas, side.width ? "WidthLetter" : "HeightLetter", side.letter, 48,
                  FromTop(side.centre - 205, SizeRowTop, 70, SizeRow))
            ->color = {0.7f, 0.72f, 0.78f, 1.0f};
        Engine::Button* less =
            MakeButton(canvas, side.width ? "NarrowerButton" : "ShorterButton", "-",
                       FromTop(side.centre - 105, SizeRowTop, 130, SizeRow), InterfaceColours::Bar, 72);
        Engine::Text* number = MakeLabel(canvas, side.width ? "WidthLabel" : "HeightLabel", "6", 60,
                                         FromTop(side.centre + 15, SizeRowTop, 110, SizeRow));
        Engine::Button* more =
            MakeButton(canvas, side.width ? "WiderButton" : "TallerButton", "+",
                       FromTop(side.centre + 135, SizeRowTop, 130, SizeRow), InterfaceColours::Bar, 72);
        if (side.width) {
            designer->widthLabel = number;
            Bind(*less, side.less, designer, [](Designer& d) { d.WiderOrNarrower(-1); });
            Bind(*more, side.more, designer, [](Designer& d) { d.WiderOrNarrower(+1); });
        } else {
            designer->heightLabel = number;
            Bind(*less, side.less, designer, [](Designer& d) { d.TallerOrShorter(-1); });
            Bind(*more, side.more, designer, [](Designer& d) { d.TallerOrShorter(+1); });
        }
    }
}

void BuildToolRows(Engine::SceneObject& canvas, Engine::Ref<Designer> designer) {
    struct Tool {
        const char* caption;
        const char* handler;
        DesignTool tool;
    };
    const Tool tools[] = {{"WALL", "ToolWall", DesignTool::Wall},
                          {"ENEMY", "ToolEnemy", DesignTool::Enemy},
                          {"PIECE", "ToolPiece", DesignTool::Piece},
                          {"ERASE", "ToolErase", DesignTool::Erase}};
    for (int i = 0; i < 4; ++i) {
        const Tool& tool = tools[i];
        Engine::Button* button =
            MakeButton(canvas, (std::string(tool.caption) + "Tool").c_str(), tool.caption,
                       FromBottom(SlotX(i, 4, 248, 16), ToolRowBottom, 248, ToolRow), InterfaceColours::Bar, 50);
        const DesignTool chosen = tool.tool;
        Bind(*button, tool.handler, designer, [chosen](Designer& d) { d.ChooseTool(chosen); });
        designer->toolButtons.push_back(
            {chosen, button->GetComponent<Engine::Image>(), button->Object().GetComponentInChildren<Engine::Text>()});
    }

    struct Action {
        const char* caption;
        const char* handler;
        void (Designer::*run)();
    };
    const Action actions[] = {{"CLEAR", "ClearDesign", &Designer::Clear},
                              {"UNDO", "UndoDesign", &Designer::Undo},
                              {"REDO", "RedoDesign", &Designer::Redo},
                              {"TEST", "TestDesign", &Designer::Test},
                              {"SHARE", "ShareDesign", &Designer::Share}};
    for (int i = 0; i < 5; ++i) {
        const Action& action = actions[i];
        // All in the panel grey: the one light button of the screen is the chosen tool.
        Engine::Button* button =
            MakeButton(canvas, (std::string(action.caption) + "Button").c_str(), action.caption,
                       FromBottom(SlotX(i, 5, 196, 15), Margin, 196, ActionRow), InterfaceColours::Secondary, 42);
        auto run = action.run;
        Bind(*button, action.handler, designer, [run](Designer& d) { (d.*run)(); });
        if (action.run == &Designer::Undo) designer->undoButton = button;
        if (action.run == &Designer::Redo) designer->redoButton = button;
    }
}

void BuildBoardsPanel(Engine::Ref<Designer> designer) {
    Engine::SceneObject* canvas = MakeCanvas("DesignerBoardsUI", 20);
    Engine::SceneObject* panel = UiObject(*canvas, "Boards", FullScreenLayout());
    Engine::Color backdrop = InterfaceColours::Backdrop;
    backdrop.a = 1.0f;
    panel->AddComponent<Engine::Image>(backdrop); // takes the taps meant for what it covers
    MakeLabel(*panel, "Title", "MY BOARDS", 80, FromTop(0, 40, 1000, 120));
    designer->boardsNote = MakeLabel(*panel, "Note", "", 34, FromTop(0, 165, 1020, 80));
    for (int slot = 0; slot < Designer::RowsPerPage; ++slot) {
        const float top = 260.0f + static_cast<float>(slot) * 190.0f;
        Engine::SceneObject* row = UiObject(*panel, "BoardRow", FromTop(0, top, 1040, 170));
        row->AddComponent<Engine::Image>(Engine::Color{0.14f, 0.15f, 0.2f, 1.0f});
        Designer::BoardRow wired;
        wired.row = row;
        // The name is a text field: a tap on it renames the board.
        Engine::InputField* nameField =
            MakeField(*row, "Name", Layout{{0, 0.5f}, {0, 1}, {16, 0}, {450, -12}, {0, 0.5f}});
        nameField->characterLimit = static_cast<int>(DesignDrafts::MaxNameLength);
        nameField->textComponent->fontSize = 40;
        nameField->onEndEdit.AddListener([designer, slot](const std::string& text) {
            if (designer) designer->RenameBoard(designer->RowIndex(slot), text);
        });
        wired.name = nameField;
        wired.detail = MakeLabel(*row, "Detail", "", 30, Layout{{0, 0}, {0, 0.5f}, {24, 0}, {440, 0}, {0, 0.5f}});
        wired.detail->alignment = Engine::TextAnchor::MiddleLeft;
        wired.detail->color = {0.7f, 0.72f, 0.78f, 1.0f};
        auto rowButton = [&](const char* name, const char* caption, float right, Engine::Color colour,
                             Engine::Color captionColour) {
            return MakeButton(*row, name, caption, Layout{{1, 0.5f}, {1, 0.5f}, {-right, 0}, {176, 140}, {1, 0.5f}},
                              colour, 38, captionColour);
        };
        Engine::Button* open =
            rowButton("OpenButton", "OPEN", 2 * 190 + 14, InterfaceColours::Primary, InterfaceColours::PrimaryCaption);
        Engine::Button* share =
            rowButton("ShareButton", "SHARE", 190 + 14, InterfaceColours::Secondary, Engine::Color::White());
        Engine::Button* remove =
            rowButton("DeleteButton", "DELETE", 14, Engine::Color{0.45f, 0.2f, 0.22f, 1.0f}, Engine::Color::White());
        wired.deleteCaption = remove->Object().GetComponentInChildren<Engine::Text>();
        Bind(*open, "OpenBoard", designer, [slot](Designer& d) { d.OpenBoard(d.RowIndex(slot)); });
        Bind(*share, "ShareBoard", designer, [slot](Designer& d) { d.ShareBoard(d.RowIndex(slot)); });
        Bind(*remove, "DeleteBoard", designer, [slot](Designer& d) { d.DeleteBoard(d.RowIndex(slot)); });
        designer->boardRows.push_back(wired);
    }
    struct Foot {
        const char* name;
        const char* caption;
        const char* handler;
        float x, width;
        void (*run)(Designer&);
    };
    const Foot feet[] = {
        {"NewBoardButton", "NEW BOARD", "NewBoard", -330, 360, [](Designer& d) { d.NewBoard(); }},
        {"PreviousPageButton", "<", "PreviousBoards", -20, 150, [](Designer& d) { d.NextPage(-1); }},
        {"NextPageButton", ">", "NextBoards", 150, 150, [](Designer& d) { d.NextPage(+1); }},
        {"CloseBoardsButton", "CLOSE", "HideBoards", 385, 260, [](Designer& d) { d.HideBoards(); }},
    };
    for (const Foot& foot : feet) {
        const bool primary = foot.run == feet[3].run;
        Engine::Button* button = MakeButton(*panel, foot.name, foot.caption, FromBottom(foot.x, 40, foot.width, 140),
                                            primary ? InterfaceColours::Primary : InterfaceColours::Secondary, 46,
                                            primary ? InterfaceColours::PrimaryCaption : Engine::Color::White());
        auto run = foot.run;
        Bind(*button, foot.handler, designer, [run](Designer& d) { run(d); });
    }
    designer->boardsPanel = panel;
}

} // namespace

void BuildDesignerScene() {
    Engine::SceneObject::Create("HapticsManager")->AddComponent<Vorl::HapticsManager>();

    Engine::SceneObject* canvas = MakeCanvas("DesignerUI");
    UiObject(*canvas, "Background", FullScreenLayout())->AddComponent<Engine::Image>(Background);
    Engine::Ref<Designer> designer = canvas->AddComponent<Designer>();

    // The board between the rows, as large as that space allows.
    Engine::SceneObject* area =
        UiObject(*canvas, "BoardArea",
                 Layout{{0, 0}, {1, 1}, {0, (BoardBottom - BoardTop) / 2}, {-2 * 20.0f, -(BoardTop + BoardBottom)}});
    designer->board = area->AddComponent<DesignerBoardView>();

    // Straight to the menu: MHome's own way home goes back to where a tested board came from,
    // which is here.
    Bind(*MakeButton(*canvas, "MenuButton", "MENU", Layout{{0, 1}, {0, 1}, {Margin, -Margin}, {200, TopRow}, {0, 1}},
                     InterfaceColours::Bar, 40),
         "LoadHome", designer, [](Designer& d) { d.Leave(); });
    MakeLabel(*canvas, "Title", "CREATE", 56, FromTop(-20, Margin, 360, TopRow));
    Bind(*MakeButton(*canvas, "BoardsButton", "MY BOARDS",
                     Layout{{1, 1}, {1, 1}, {-Margin, -Margin}, {300, TopRow}, {1, 1}}, InterfaceColours::Bar, 40),
         "ShowBoards", designer, [](Designer& d) { d.ShowBoards(); });
    BuildSizeRow(*canvas, designer);

    designer->message = MakeLabel(*canvas, "Message", "", 34, FromBottom(0, MessageBottom, 1040, MessageHeight));
    BuildToolRows(*canvas, designer);
    BuildBoardsPanel(designer);
    MakeEventSystem();
}

} // namespace Scenes
