package com.Orvane.Keltrum.obvalis51173;

import java.util.ArrayList;
import java.util.List;

// A host class with every method the game calls; it records each call.
public class Vexaris {
    public static final List<String> calls = new ArrayList<>();

    public static boolean isMusicEnable() { calls.add("isMusicEnable"); return true; }
    public static boolean isEnterLogoScene() { calls.add("isEnterLogoScene"); return true; }
    public static boolean isShowMoreGame() { calls.add("isShowMoreGame"); return true; }
    public static void exitGame() { calls.add("exitGame"); }
    public static void showAD(int code) { calls.add("showAD " + code); }
}
