/*
 * Registers CameraController as a component and holds no behaviour itself.
 */
#include "level/camera_controller.h"

#include "platform/assets/component_registration.h"

NUTRUN_COMPONENT(CameraController);
