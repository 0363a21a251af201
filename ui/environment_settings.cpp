// The environment settings in memory and the Alt-V snow switch.
#include "ui/environment_settings.h"

#include "ui/window.h"

EnvironmentSettings& environment() {
    static EnvironmentSettings settings;
    return settings;
}

void applySnowWait() { screenState.snowCheck = static_cast<uint16_t>(environment().snowWait); }

void toggleSnowWait() {
    EnvironmentSettings& s = environment();
    s.snowWait = s.snowWait != 0 ? 0 : 1;
    applySnowWait();
    s.settingsChanged = 1;
}
