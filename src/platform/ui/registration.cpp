// File names of the UI toolkit's components, so scenes and prefabs can create them.
#include "platform/assets/component_registration.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

NUTRUN_COMPONENT_NAMED(platform::RectTransform, "RectTransform");
NUTRUN_COMPONENT_NAMED(platform::Canvas, "Canvas");
NUTRUN_COMPONENT_NAMED(platform::Image, "Image");
NUTRUN_COMPONENT_NAMED(platform::Text, "Text");
NUTRUN_COMPONENT_NAMED(platform::Button, "Button");
NUTRUN_COMPONENT_NAMED(platform::Slider, "Slider");
NUTRUN_COMPONENT_NAMED(platform::Toggle, "Toggle");
