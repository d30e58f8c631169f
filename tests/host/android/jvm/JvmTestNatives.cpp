// Test-only natives for the JVM host-bridge test: loaded beside the game
// library, they reach the same engine through its exported symbols.
#include <jni.h>
#include <string>
#include <vector>

#include "JniMethods.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Log.hpp"
#include "engine/platform/FileUtils.hpp"

namespace {

std::vector<std::string> g_log;

// Copies the characters into a std::string before handing them back to the JVM, so the result
// stays valid after the release. A failed conversion gives an empty string.
std::string text(JNIEnv* env, jstring s)
{
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars ? chars : "";
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

jobjectArray toArray(JNIEnv* env, const std::vector<std::string>& lines)
{
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray out = env->NewObjectArray(static_cast<jsize>(lines.size()), stringClass, nullptr);
    for (size_t i = 0; i < lines.size(); ++i) {
        jstring s = env->NewStringUTF(lines[i].c_str());
        env->SetObjectArrayElement(out, static_cast<jsize>(i), s);
        // The array now refers to the string, so the local reference can go. Keeping them all
        // until the native returns could fill the JVM's local reference table when the log is
        // long.
        env->DeleteLocalRef(s);
    }
    env->DeleteLocalRef(stringClass);
    return out;
}

} // namespace

extern "C" {

// The JVM finds these functions by names made from the Java package, class and method, so renaming
// either side breaks the link. C linkage keeps the compiler from altering the names.
JNIEXPORT void JNICALL Java_vexaris_test_Natives_setUp(JNIEnv* env, jclass, jstring resources, jstring dataDir)
{
    vx::FileUtils::shared().setSearchPaths({text(env, resources)});
    vx::FileUtils::shared().setWritablePath(text(env, dataDir));
}

JNIEXPORT void JNICALL Java_vexaris_test_Natives_startLogCapture(JNIEnv*, jclass)
{
    // The sink captures nothing and appends to the file-level list, so it stays usable after this
    // call returns.
    vx::setLogSink([](vx::LogLevel, const std::string& line) { g_log.push_back(line); });
}

JNIEXPORT jobjectArray JNICALL Java_vexaris_test_Natives_capturedLog(JNIEnv* env, jclass)
{
    // Hands over a snapshot and does not empty the list, so a later call returns these lines
    // again.
    return toArray(env, g_log);
}

JNIEXPORT jobjectArray JNICALL Java_vexaris_test_Natives_audioCalls(JNIEnv* env, jclass)
{
    std::vector<std::string> ops;
    // Only the operation names are passed on, in call order, without their arguments.
    for (const vx::AudioCall& call : vx::AudioEngine::shared().recordedCalls())
        ops.push_back(call.op);
    return toArray(env, ops);
}

JNIEXPORT jboolean JNICALL Java_vexaris_test_Natives_isMusicEnable(JNIEnv*, jclass)
{
    return JniMethods::isMusicEnable();
}
JNIEXPORT jboolean JNICALL Java_vexaris_test_Natives_isEnterLogoScene(JNIEnv*, jclass)
{
    return JniMethods::isEnterLogoScene();
}
JNIEXPORT jboolean JNICALL Java_vexaris_test_Natives_isShowMoreGame(JNIEnv*, jclass)
{
    return JniMethods::isShowMoreGame();
}
JNIEXPORT void JNICALL Java_vexaris_test_Natives_exitGame(JNIEnv*, jclass) { JniMethods::exitGame(); }
JNIEXPORT void JNICALL Java_vexaris_test_Natives_showAD(JNIEnv*, jclass, jint code) { JniMethods::showAD(code); }

} // extern "C"
