// The JNI environment of the bridge's virtual machine, for code that calls
// the Java library beside the bridge (the tests' hooks into the stand-in
// library). Needs the JDK's include folders.
#pragma once

#include <jni.h>

namespace tendra {

// The environment of the thread that started the virtual machine; null
// before HLAF_INIT created it.
JNIEnv* hla_bridge_env();

}  // namespace tendra
