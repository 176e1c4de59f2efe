// The JavaVM of a test program: one per process (a JavaVM cannot be made twice), created on
// first use from the JDK's libjvm and kept until exit.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

namespace testjvm {

// Runs just before the JavaVM is destroyed at exit (to unbind native methods, ...).
using BeforeDestroy = void (*)();

// The JavaVM, or null with the reason in `why`. Later calls return the first answer.
inline JavaVM* start(const std::string& jvmLibrary, const std::string& classPath, std::string& why,
                     BeforeDestroy beforeDestroy = nullptr) {
    static JavaVM* vm = nullptr;
    static std::string failure;
    static bool tried = false;
    static BeforeDestroy hook = nullptr;
    if (!tried) {
        tried = true;
        hook = beforeDestroy;
        void* lib = dlopen(jvmLibrary.c_str(), RTLD_NOW | RTLD_GLOBAL);
        using CreateFn = jint (*)(JavaVM**, void**, void*);
        auto create =
            lib != nullptr ? reinterpret_cast<CreateFn>(dlsym(lib, "JNI_CreateJavaVM")) : nullptr;
        if (create == nullptr) {
            failure = "no JVM library at " + jvmLibrary;
        } else {
            std::string classPathOption = "-Djava.class.path=" + classPath;
            JavaVMOption options[] = {
                {const_cast<char*>(classPathOption.c_str()), nullptr},
                {const_cast<char*>("-Xmx64m"), nullptr},
                {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
                {const_cast<char*>("-XX:-UsePerfData"), nullptr},
                {const_cast<char*>("-Xrs"), nullptr},
            };
            JavaVMInitArgs args{};
            args.version = JNI_VERSION_1_8;
            args.nOptions = static_cast<jint>(std::size(options));
            args.options = options;
            args.ignoreUnrecognized = JNI_FALSE;
            JNIEnv* env = nullptr;
            if (create(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
                vm = nullptr;
                failure = "JNI_CreateJavaVM failed";
            } else {
                std::atexit([] {
                    if (hook != nullptr) {
                        hook();
                    }
                    vm->DestroyJavaVM();
#if defined(CW_SANITIZE)
                    // The leak check at exit crashes walking the thread-local storage of the
                    // JavaVM's threads, which outlive DestroyJavaVM. A process that made a
                    // JavaVM (ctest runs each case alone) ends here, before that check; the
                    // address and behaviour checks have run through the whole test.
                    std::fflush(nullptr);
                    std::_Exit(::testing::UnitTest::GetInstance()->Passed() ? 0 : 1);
#endif
                });
            }
        }
    }
    why = failure;
    return vm;
}

}  // namespace testjvm
