#pragma once
// The `tap NAME` finder of the headless scripts for the game's screens: the
// centre of the topmost visible widget of that name in the running scene's
// UI layers (menus, HUD, dialogs).
namespace vxhost {

// Registers under the id "ui"; registering again replaces it.
void registerUiTapFinder();

} // namespace vxhost
