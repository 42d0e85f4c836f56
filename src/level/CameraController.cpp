#include "level/CameraController.h"

#include "platform/assets/component_registration.h"

NUTRUN_COMPONENT(CameraController);
