/*
 * Starts the run through `movement`; an unset reference is skipped silently.
 */
#include "player/PlaygroundStarter.h"

#include "player/PlayerMovement.h"

void PlaygroundStarter::OnFirstFrame() {
    if (PlayerMovement* m = movement.get())
        m->SetRunningState();
}
