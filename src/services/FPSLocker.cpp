/*
 * Applies the authored rate once, from the first-frame hook, not on creation.
 */
#include "services/FPSLocker.h"

#include "platform/core/time.h"

void FPSLocker::OnFirstFrame() {
    platform::Time::SetTargetFrameRate(count);
}
