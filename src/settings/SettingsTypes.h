// Registers the settings folder's component types.
#pragma once

void RegisterSettingsTypes();
