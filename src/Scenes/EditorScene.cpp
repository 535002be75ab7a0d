// The "EditorScene" scene, as an engine editor would author it: the game scene, then the editor.
#include "Scenes/EditorScene.h"

#include "Engine/Find.h"
#include "Engine/Log.h"
#include "Engine/Ref.h"
#include "Engine/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/InputField.h"
#include "Flow/IntInputField.h"
#include "Flow/LevelEditor.h"
#include "Scenes/GameScene.h"
#include "Scenes/InterfaceParts.h"

namespace Scenes {
namespace {

// The game's interface root. The designer edits the board, not a level in play: the start
// prompt and panels would only cover it (and take the mouse's touches).
constexpr const char* GameInterface = "GameUI";

} // namespace

void BuildEditorScene() {
    BuildGameScene();
    if (Engine::SceneObject* gameInterface = Engine::FindObject(GameInterface)) gameInterface->SetActive(false);
    else
        Engine::Log::Warning(std::string("The editor scene found no ") + GameInterface + " to switch off.");

    Engine::SceneObject* canvas = MakeCanvas("EditorUI", 5);
    Engine::Ref<LevelEditor> editor = canvas->AddComponent<LevelEditor>();
    MakeLabel(*canvas, "Title", "LEVEL EDITOR", 56, Layout{{0.5f, 1}, {0.5f, 1}, {0, -40}, {800, 90}, {0.5f, 1}});
    // What the designer must know about the level file: that it cannot be read, or is new.
    editor->noticeText =
        MakeLabel(*canvas, "Notice", "", 26, Layout{{0.5f, 1}, {0.5f, 1}, {0, -135}, {1040, 230}, {0.5f, 1}});

    Engine::SceneObject* strip = UiObject(*canvas, "Strip", Layout{{0, 0}, {1, 0}, {0, 0}, {0, 200}, {0.5f, 0}});
    strip->AddComponent<Engine::Image>(Engine::Color{0.05f, 0.06f, 0.09f, 0.8f});
    const Engine::Color buttonColour{0.25f, 0.28f, 0.36f, 1.0f};
    auto bind = [&](const char* name, const char* caption, float x, float width, const char* handler, auto action) {
        MakeButton(*strip, name, caption, Layout{{0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {width, 140}}, buttonColour)
            ->Bind(handler, [editor, action] {
                if (editor) action(*editor);
            });
    };
    bind("PreviousButton", "<", -430, 140, "OnPreviousButton", [](LevelEditor& e) { e.OnPreviousButton(); });
    bind("NextButton", ">", -70, 140, "OnNextButton", [](LevelEditor& e) { e.OnNextButton(); });
    bind("LoadButton", "LOAD", 140, 220, "OnLoadLevelButton", [](LevelEditor& e) { e.OnLoadLevelButton(); });
    bind("SaveButton", "SAVE", 390, 220, "SaveLevel", [](LevelEditor& e) { e.SaveLevel(); });

    Engine::InputField* field =
        MakeField(*strip, "LevelField", Layout{{0.5f, 0.5f}, {0.5f, 0.5f}, {-250, 0}, {180, 140}});
    field->contentType = Engine::InputField::ContentType::IntegerNumber;
    auto* number = field->Object().AddComponent<IntInputField>();
    number->numberOfFormat = 2;
    Engine::Ref<IntInputField> numberRef = number;
    field->onValueChanged.AddListener([numberRef](const std::string& text) {
        if (numberRef) numberRef->OnValueChanged(text);
    });
    editor->levelField = number;
}

} // namespace Scenes
