#ifndef VX_CORE_SETTINGSUPGRADE_H
#define VX_CORE_SETTINGSUPGRADE_H

// Carries a configuration that an older version of the lobby wrote over to the
// current layout. Run once per start, after the translations and before the content
// library is loaded; nothing runs on a first start.

class Settings;

// The cache check, then every conversion step the stored settings version calls for,
// in their order. The versions themselves are written by the next save.
void RunSettingsUpgrades(Settings& store);

#endif
