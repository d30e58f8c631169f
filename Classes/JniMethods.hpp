#pragma once
// The static methods of the Java host class, looked up by name and signature
// at every call. A missing method is skipped (a query counts as false) with
// the debug lines the host side expects.
class JniMethods {
public:
    static constexpr const char* kHostClass = "com/Orvane/Keltrum/obvalis51173/Vexaris";

    static bool isMusicEnable();
    static bool isEnterLogoScene();
    static bool isShowMoreGame();
    static void exitGame();
    static void showAD(int code);
};
