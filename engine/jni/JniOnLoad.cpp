// Entry point of libcellwright.so when a Java host loads it with System.loadLibrary.
// Kept out of cw_engine so that programs which create their own JavaVM have none.
#include <jni.h>

#include "engine/platform/JavaBridge.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    cw::JavaBridge::setJavaVM(vm);
    return JNI_VERSION_1_6;
}
