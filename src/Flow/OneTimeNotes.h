// Words the player is told once and never again: the goal ("Paint every cell") on the first
// level, while its swipe hint shows, and what enemies are on the first board that has one.
// A note shows in the strip under the board from the start of the attempt until the first
// swipe, and stays at least MinSeconds so a quick first swipe does not take it away unread.
// Once shown it is remembered in the saved preferences (prefs.json), so a restart of the
// level or of the game does not show it again.
#pragma once

#include <string>

#include "Engine/Component.h"
#include "Engine/Ref.h"

namespace Engine {
class SceneObject;
class Text;
} // namespace Engine

class OneTimeNotes : public Engine::Component {
public:
    static constexpr const char* GoalKey = "seen_goal_note";
    static constexpr const char* EnemyKey = "seen_enemy_note";
    static constexpr const char* GoalText = "Paint every cell";
    static constexpr const char* EnemyText = "Stars stop you like walls. Paint around them.";
    static constexpr float MinSeconds = 3.0f; // real time

    Engine::Ref<Engine::SceneObject> backing; // shown with the note
    Engine::Ref<Engine::Text> label;

    void OnStart() override;
    void OnUpdate() override;

    // The note showing now (empty when none is).
    std::string Showing() const { return _showing; }

private:
    // The note this board owes the player, or nothing.
    static const char* Due();
    void Show(const char* note);
    void Hide();

    std::string _showing;
    unsigned long long _board = 0; // the build whose attempt was looked at
    float _shownFor = 0.0f;
    bool _swiped = false;
};
