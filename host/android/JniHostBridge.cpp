/*
 * Answers the game's host questions by calling static methods on the Java host class. Each
 * forwarding method builds a new StaticMethod from a name and a JNI signature, so no handle is
 * kept from one call to the next. The Java VM has to be set before the first call, which is why
 * JNI_OnLoad sets it ahead of installing the bridge.
 */
#include "host/android/JniHostBridge.hpp"

#include <memory>
#include <string>

#include "HostBridge.hpp"
#include "JniMethods.hpp"
#include "engine/base/Log.hpp"
#include "engine/platform/jni/JniHelper.hpp"

namespace {

// Seven U+FFFD replacement characters: the host side matches these lines.
constexpr const char* kGarbled = "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD";

class JniHostBridge final : public HostBridge {
public:
    bool isMusicEnable() override
    {
        // The signature must match the Java declaration exactly: "()Z" takes nothing and returns a
        // boolean, "(I)V" takes an int and returns nothing.
        vx::jni::StaticMethod m(JniMethods::kHostClass, "isMusicEnable", "()Z");
        if (!m.found()) {
            VX_LOG_DEBUG("jni::%sisMusicEnable()", kGarbled);
            return false;
        }
        return m.callBoolean();
    }
    bool isEnterLogoScene() override
    {
        vx::jni::StaticMethod m(JniMethods::kHostClass, "isEnterLogoScene", "()Z");
        if (!m.found()) {
            VX_LOG_DEBUG("jni::isEnterLogoScene()");
            return false;
        }
        return m.callBoolean();
    }
    bool isShowMoreGame() override
    {
        // A missing method and a Java false give the same answer, with no debug line.
        vx::jni::StaticMethod m(JniMethods::kHostClass, "isShowMoreGame", "()Z");
        return m.found() && m.callBoolean();
    }
    // The Java host opens its store page for the rate advertisement code.
    bool canRate() override { return true; }
    void exitGame() override
    {
        vx::jni::StaticMethod m(JniMethods::kHostClass, "exitGame", "()V");
        if (!m.found()) {
            VX_LOG_DEBUG("jni::%sexitGame()", kGarbled);
            return;
        }
        m.callVoid();
    }
    void showAD(int code) override
    {
        vx::jni::StaticMethod m(JniMethods::kHostClass, "showAD", "(I)V");
        m.callVoid(code);
    }
};

} // namespace

void installJniHostBridge() { HostBridge::install(std::make_unique<JniHostBridge>()); }
