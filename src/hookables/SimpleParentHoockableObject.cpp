#include "hookables/SimpleParentHoockableObject.h"
