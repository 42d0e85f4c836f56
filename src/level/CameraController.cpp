#include "level/CameraController.h"
