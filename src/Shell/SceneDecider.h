// Sends the player on to the game: on its first frame step (and on the frame step after
// either ready call) it loads the scene "Game". The ready calls stand where start-up once
// waited for outside services; none is called any more.
#pragma once

#include "Engine/Component.h"

class SceneDecider : public Engine::Component {
public:
    bool IsReady = false; // a change to "Game" is due on the next frame step

    void OnStart() override { IsReady = true; }
    void OnUpdate() override;

    void ChangeScene();
    void InitializeFirebase() { IsReady = true; }
    void FetchComplete() { IsReady = true; }
};
