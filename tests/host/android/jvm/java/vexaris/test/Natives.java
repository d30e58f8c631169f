package vexaris.test;

// Test-only natives (a separate library) that reach into the loaded game.
public class Natives {
    public static native void setUp(String resources, String dataDir);
    public static native void startLogCapture();
    public static native String[] capturedLog();
    public static native String[] audioCalls();
    public static native boolean isMusicEnable();
    public static native boolean isEnterLogoScene();
    public static native boolean isShowMoreGame();
    public static native void exitGame();
    public static native void showAD(int code);
}
