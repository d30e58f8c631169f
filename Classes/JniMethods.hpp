#pragma once
// The host layer's calls as the game makes them. Each forwards to the
// installed HostBridge: on Android that bridge (host/android/JniHostBridge)
// looks the static methods of kHostClass up by name and signature, and skips
// a missing one (a query counts as false); on the desktop and in tests the
// bridge answers itself (HostBridge.hpp).
class JniMethods {
public:
    static constexpr const char* kHostClass = "com/Orvane/Keltrum/obvalis51173/Vexaris";

    static bool isMusicEnable();
    static bool isEnterLogoScene();
    static bool isShowMoreGame();
    // Whether the host has a store page to rate the game in.
    static bool canRate();
    static void exitGame();
    static void showAD(int code);
};
