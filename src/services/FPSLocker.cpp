#include "services/FPSLocker.h"

#include "platform/assets/component_registration.h"
#include "platform/core/time.h"

NUTRUN_COMPONENT(FPSLocker);

void FPSLocker::OnFirstFrame() {
    platform::Time::SetTargetFrameRate(count);
}
