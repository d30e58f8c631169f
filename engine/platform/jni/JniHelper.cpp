/*
 * Finds the JNIEnv of the current thread and wraps calls to a static Java method looked up by
 * name. setJavaVM() has to come first: until then getEnv() returns null and a StaticMethod stays
 * not found, its calls doing nothing. The constructor resolves the class and then the method, the
 * call methods clear whatever the Java side throws, and the destructor drops the class reference.
 */
#include "engine/platform/jni/JniHelper.hpp"

#include "engine/base/Log.hpp"

namespace vx::jni {

namespace {
JavaVM* g_vm = nullptr;
} // namespace

void setJavaVM(JavaVM* vm) { g_vm = vm; }

JavaVM* getJavaVM() { return g_vm; }

JNIEnv* getEnv()
{
    if (!g_vm)
        return nullptr;
    void* env = nullptr;
    const jint status = g_vm->GetEnv(&env, JNI_VERSION_1_4);
    if (status == JNI_OK)
        return static_cast<JNIEnv*>(env);
    // Only a detached thread can be helped by attaching it; another status, such as an unsupported
    // version, gives null.
    if (status != JNI_EDETACHED)
        return nullptr;
    JNIEnv* attached = nullptr;
    if (g_vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK)
        return nullptr;
    return attached;
}

// A JNIEnv is valid only on its own thread, so the object must be used and destroyed on the thread
// that made it.
StaticMethod::StaticMethod(const char* className, const char* method, const char* signature) : m_name(method)
{
    m_env = getEnv();
    if (!m_env)
        return;
    // A missing class or method is an answer the callers expect (they log
    // it their own way, or not at all): its exception is cleared silently.
    m_class = m_env->FindClass(className);
    if (!m_class) {
        m_env->ExceptionClear();
        return;
    }
    m_method = m_env->GetStaticMethodID(m_class, method, signature);
    if (!m_method)
        m_env->ExceptionClear();
}

StaticMethod::~StaticMethod()
{
    if (m_env && m_class)
        m_env->DeleteLocalRef(m_class);
}

void StaticMethod::clearException(const char* when)
{
    if (!m_env->ExceptionCheck())
        return;
    VX_LOG_DEBUG("jni: %s for %s raised an exception; cleared", when, m_name.c_str());
    m_env->ExceptionClear();
}

bool StaticMethod::callBoolean()
{
    if (!found())
        return false;
    const jboolean result = m_env->CallStaticBooleanMethod(m_class, m_method);
    // The returned value means nothing if the method threw, so the exception is checked before it
    // is used.
    if (m_env->ExceptionCheck()) {
        clearException("call");
        return false;
    }
    return result == JNI_TRUE;
}

void StaticMethod::callVoid()
{
    if (!found())
        return;
    m_env->CallStaticVoidMethod(m_class, m_method);
    clearException("call");
}

void StaticMethod::callVoid(jint arg)
{
    if (!found())
        return;
    m_env->CallStaticVoidMethod(m_class, m_method, arg);
    clearException("call");
}

} // namespace vx::jni
