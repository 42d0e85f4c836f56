#include "player/PlaygroundStarter.h"

#include "platform/assets/component_registration.h"
#include "player/PlayerMovement.h"

NUTRUN_COMPONENT(PlaygroundStarter);

void PlaygroundStarter::OnFirstFrame() {
    if (PlayerMovement* m = movement.get())
        m->SetRunningState();
}
