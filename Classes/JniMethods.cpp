/*
 * Looks the current bridge up afresh on each call and keeps no pointer to it, so a newly installed
 * bridge answers from the next call on.
 */
#include "JniMethods.hpp"

#include "HostBridge.hpp"

bool JniMethods::isMusicEnable() { return HostBridge::current().isMusicEnable(); }
bool JniMethods::isEnterLogoScene() { return HostBridge::current().isEnterLogoScene(); }
bool JniMethods::isShowMoreGame() { return HostBridge::current().isShowMoreGame(); }
bool JniMethods::canRate() { return HostBridge::current().canRate(); }
void JniMethods::exitGame() { HostBridge::current().exitGame(); }
void JniMethods::showAD(int code) { HostBridge::current().showAD(code); }
