// The JNI side of NativeLib: Java strings cross as UTF-16 and become UTF-8 here.
#include <utf8.h>

#include <string>

#include "host/NativeLib.h"
#include "host/cellwright_host.h"

namespace {

// A null string and a failed GetStringChars both give "", so a caller can't tell them from an
// empty string. The length counts UTF-16 units rather than characters, and it has to be passed
// along because the returned buffer need not end in a zero.
std::string toUtf8(JNIEnv* env, jstring text) {
    if (text == nullptr) {
        return "";
    }
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (chars == nullptr) {
        return "";
    }
    // The text is copied before the release because the pointer is no longer valid after
    // ReleaseStringChars. Releasing this early also means that an exception from the conversion
    // below can't leave the buffer held.
    std::u16string utf16(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length));
    env->ReleaseStringChars(text, chars);
    std::string out;
    try {
        // Units before a bad surrogate have already been appended when the conversion throws, so
        // the handler clears the output rather than return a shortened path.
        utf8::utf16to8(utf16.begin(), utf16.end(), std::back_inserter(out));
    } catch (const utf8::exception&) {
        out.clear();  // an unpaired surrogate: no usable path
    }
    return out;
}

// Malformed UTF-8 is replaced first because utf8to16 throws on it. The string is built with
// NewString from UTF-16, since NewStringUTF expects JNI's modified UTF-8, which encodes characters
// beyond U+FFFF differently.
jstring toJava(JNIEnv* env, const std::string& text) {
    std::string valid;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    std::u16string utf16;
    utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(utf16));
    return env->NewString(reinterpret_cast<const jchar*>(utf16.data()),
                          static_cast<jsize>(utf16.size()));
}

jboolean jbool(bool value) { return value ? JNI_TRUE : JNI_FALSE; }

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_cellwright_game_NativeLib_nativeInit(JNIEnv*, jclass) {
    NativeLib::init();
}

JNIEXPORT jboolean JNICALL Java_org_cellwright_game_NativeLib_nativeLaunch(JNIEnv* env, jclass,
                                                                           jstring assetsDir,
                                                                           jstring dataDir,
                                                                           jint width, jint height,
                                                                           jboolean headless) {
    // A null folder reaches launch as "", which the header defines as a request for the default.
    return jbool(NativeLib::launch(toUtf8(env, assetsDir), toUtf8(env, dataDir), width, height,
                                   headless == JNI_TRUE));
}

JNIEXPORT jboolean JNICALL Java_org_cellwright_game_NativeLib_nativeFrame(JNIEnv*, jclass,
                                                                          jfloat dt) {
    return jbool(NativeLib::frame(dt));
}

JNIEXPORT jboolean JNICALL Java_org_cellwright_game_NativeLib_nativeTouch(JNIEnv*, jclass,
                                                                          jint action, jint id,
                                                                          jfloat x, jfloat y) {
    return jbool(NativeLib::touch(action, id, x, y));
}

JNIEXPORT jboolean JNICALL Java_org_cellwright_game_NativeLib_nativeKey(JNIEnv*, jclass,
                                                                        jint keyCode,
                                                                        jboolean pressed) {
    return jbool(NativeLib::key(keyCode, pressed == JNI_TRUE));
}

JNIEXPORT void JNICALL Java_org_cellwright_game_NativeLib_nativeBackground(JNIEnv*, jclass,
                                                                           jboolean inBackground) {
    NativeLib::background(inBackground == JNI_TRUE);
}

JNIEXPORT jstring JNICALL Java_org_cellwright_game_NativeLib_nativeDump(JNIEnv* env, jclass) {
    // The result is a JNI local reference, so it belongs to the calling Java frame and needs no
    // release here.
    return toJava(env, NativeLib::dump());
}

JNIEXPORT jboolean JNICALL Java_org_cellwright_game_NativeLib_nativeScreenshot(JNIEnv* env, jclass,
                                                                               jstring path) {
    return jbool(NativeLib::screenshot(toUtf8(env, path)));
}

JNIEXPORT void JNICALL Java_org_cellwright_game_NativeLib_nativeShutdown(JNIEnv*, jclass) {
    NativeLib::shutdown();
}

}  // extern "C"
