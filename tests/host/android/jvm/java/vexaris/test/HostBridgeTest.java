package vexaris.test;

import com.Orvane.Keltrum.obvalis51173.Vexaris;
import com.plumbrix.Vexaris2.jniNative;
import java.io.File;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

// Runs in a real JVM: the game library talks to the host class through JNI.
// Usage: HostBridgeTest full|missing GAME_LIB TEST_LIB RESOURCES DATA_DIR
public class HostBridgeTest {
    private static int passed = 0;
    private static int failed = 0;
    private static final String GARBLED = "\uFFFD".repeat(7);

    private static void check(boolean ok, String what) {
        if (ok) {
            passed++;
        } else {
            failed++;
            System.out.println("FAILED: " + what);
        }
    }

    private static boolean logHas(String line) {
        return Arrays.asList(Natives.capturedLog()).contains(line);
    }

    private static boolean logHasPrefix(String prefix) {
        for (String l : Natives.capturedLog()) {
            if (l.startsWith(prefix)) return true;
        }
        return false;
    }

    private static void bridgeWithEveryMethod() {
        check(Natives.isMusicEnable(), "isMusicEnable answers true");
        check(Natives.isEnterLogoScene(), "isEnterLogoScene answers true");
        check(Natives.isShowMoreGame(), "isShowMoreGame answers true");
        Vexaris.calls.clear();
        Natives.exitGame();
        Natives.showAD(1);
        Natives.showAD(8);
        Natives.showAD(5);
        check(Vexaris.calls.equals(List.of("exitGame", "showAD 1", "showAD 8", "showAD 5")),
              "calls arrive in order: " + Vexaris.calls);
        check(!logHasPrefix("jni::"), "no failure lines when every method exists");
    }

    private static void bridgeWithoutMethods() {
        check(!Natives.isMusicEnable(), "a missing isMusicEnable counts as false");
        check(logHas("jni::" + GARBLED + "isMusicEnable()"), "isMusicEnable failure line");
        check(!Natives.isEnterLogoScene(), "a missing isEnterLogoScene counts as false");
        check(logHas("jni::isEnterLogoScene()"), "isEnterLogoScene failure line");
        int before = Natives.capturedLog().length;
        check(!Natives.isShowMoreGame(), "a missing isShowMoreGame counts as false");
        Natives.showAD(7);
        check(Natives.capturedLog().length == before, "isShowMoreGame and showAD log nothing");
        Natives.exitGame();
        check(logHas("jni::" + GARBLED + "exitGame()"), "exitGame failure line");
    }

    private static void nativeEntries(boolean soundOn, String dataDir) {
        jniNative.nativeInit(480, 800);
        for (int i = 0; i < 10; i++) jniNative.nativeRender();
        check(logHas("check sound on ;" + soundOn), "loading asked the host for the sound setting");
        String[] before = Natives.audioCalls();
        jniNative.handleOnWindowFocusChanged(false);
        List<String> paused = new ArrayList<>(Arrays.asList(Natives.audioCalls()).subList(before.length, Natives.audioCalls().length));
        check(paused.contains("pauseBackgroundMusic") && paused.contains("pauseAllEffects"), "focus lost pauses sound: " + paused);
        int mark = Natives.audioCalls().length;
        jniNative.handleOnWindowFocusChanged(true);
        List<String> resumed = Arrays.asList(Natives.audioCalls()).subList(mark, Natives.audioCalls().length);
        check(resumed.contains("resumeBackgroundMusic") == soundOn, "focus regained resumes only with sound on: " + resumed);
        jniNative.nativeCloseGame();
        File[] saved = new File(dataDir).listFiles((d, n) -> new File(d, n).length() == 562);
        check(saved != null && saved.length == 1, "closing the game saved the 562-byte record");
    }

    public static void main(String[] args) {
        String mode = args[0];
        System.load(new File(args[1]).getAbsolutePath());
        System.load(new File(args[2]).getAbsolutePath());
        Natives.setUp(args[3], args[4]);
        Natives.startLogCapture();
        boolean full = mode.equals("full");
        if (full) bridgeWithEveryMethod(); else bridgeWithoutMethods();
        nativeEntries(full, args[4]);
        System.out.println("jvm host bridge (" + mode + "): " + passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
