/*
 * Compares the steering and video condition with the stored flag each frame, and touches the
 * target only when the two differ.
 */
#include "Flow/RewardBtn.h"

#include "Board/PlayerController.h"
#include "Engine/SceneObject.h"
#include "Vorl/Monetization.h"

void RewardBtn::actived(bool value) {
    _actived = value;
    if (target) target->SetActive(value);
}

void RewardBtn::OnUpdate() {
    const PlayerController* controller = PlayerController::instance.Get();
    // No controller counts as unable to steer.
    const bool canSteer = controller && !controller->IsInputDisabled;
    if (canSteer && Vorl::Monetization::instance()->isRewardVideoAvaiable()) {
        if (!_actived) actived(true);
    } else if (_actived) {
        actived(false);
    }
}
