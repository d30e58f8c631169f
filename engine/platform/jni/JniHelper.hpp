#pragma once
// The engine's JNI facility: the Java VM handed over by JNI_OnLoad, the
// calling thread's environment, and static-method lookup by class, name and
// signature. Nothing is cached: every call looks its method up again, as the
// host expects. Failed lookups and throwing calls leave no pending exception
// behind (a throwing call is logged), and every local reference is deleted.
#include <jni.h>
#include <string>

namespace vx::jni {

void setJavaVM(JavaVM* vm);
JavaVM* getJavaVM();
// The environment of the calling thread (attached on demand); null without a VM.
JNIEnv* getEnv();

// A looked-up static method. Owns the local class reference it holds and
// deletes it when destroyed.
class StaticMethod {
public:
    StaticMethod(const char* className, const char* method, const char* signature);
    ~StaticMethod();
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;

    bool found() const { return m_method != nullptr; }

    // A false result when the method was not found or threw.
    bool callBoolean();
    void callVoid();
    void callVoid(jint arg);

private:
    void clearException(const char* when);

    JNIEnv* m_env = nullptr;
    jclass m_class = nullptr;
    jmethodID m_method = nullptr;
    std::string m_name;
};

} // namespace vx::jni
