// The native entries the Java host calls. The host loads the library
// (JNI_OnLoad), creates its GL surface (nativeInit, again after a lost
// context), draws every frame (nativeRender), reports focus changes and
// finally closes the game.
#include <jni.h>
#include <memory>

#include "AppDelegate.hpp"
#include "GameWorld.hpp"
#include "engine/director/Director.hpp"
#include "engine/platform/jni/JniHelper.hpp"
#include "engine/textures/TextureCache.hpp"
#include "host/android/JniHostBridge.hpp"

namespace {
std::unique_ptr<AppDelegate> g_app;
} // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*)
{
    vx::jni::setJavaVM(vm);
    installJniHostBridge();
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_plumbrix_Vexaris2_jniNative_nativeInit(JNIEnv*, jobject, jint width, jint height)
{
    if (!g_app) {
        vx::Director::shared().setFrameSize({static_cast<float>(width), static_cast<float>(height)});
        g_app = std::make_unique<AppDelegate>();
        g_app->applicationDidFinishLaunching();
        return;
    }
    // The GL context was lost and made again: every texture is uploaded anew.
    vx::TextureCache::shared().invalidateGlNames();
    g_app->applicationWillEnterForeground();
}

JNIEXPORT void JNICALL Java_com_plumbrix_Vexaris2_jniNative_nativeRender(JNIEnv*, jobject)
{
    vx::Director::shared().mainLoop();
}

JNIEXPORT void JNICALL Java_com_plumbrix_Vexaris2_jniNative_handleOnWindowFocusChanged(JNIEnv*, jobject, jboolean focus)
{
    GameWorld::shared()->onFocusChanged(focus);
}

JNIEXPORT void JNICALL Java_com_plumbrix_Vexaris2_jniNative_nativeCloseGame(JNIEnv*, jobject)
{
    GameWorld::shared()->destroyGame();
}

} // extern "C"
