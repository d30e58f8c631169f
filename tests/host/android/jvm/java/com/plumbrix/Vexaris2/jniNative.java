package com.plumbrix.Vexaris2;

// The native entries of the game library, as the host declares them.
public class jniNative {
    public static native void nativeInit(int width, int height);
    public static native void nativeRender();
    public static native void handleOnWindowFocusChanged(boolean focus);
    public static native void nativeCloseGame();
}
