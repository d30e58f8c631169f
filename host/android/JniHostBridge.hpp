#pragma once
// The host bridge of the Android library: every call goes to a static method
// of the Java host class (JniMethods::kHostClass). A missing method is
// skipped (a query counts as false) with the debug lines the host side
// expects.

// Installs the JNI bridge as HostBridge::current(); called once the Java VM is known.
void installJniHostBridge();
