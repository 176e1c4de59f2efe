/* The native entries of libcellwright.so for a Java host: the static native methods of
 * org.cellwright.game.NativeLib (host/java/org/cellwright/game/NativeLib.java). Call them on
 * one thread, the game's main thread: nativeInit once before launch, nativeLaunch, then
 * nativeFrame once a frame and the input entries as events come. */
#ifndef CELLWRIGHT_HOST_H
#define CELLWRIGHT_HOST_H

#include <jni.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Key codes for nativeKey. */
enum {
    CELLWRIGHT_KEY_BACK = 6,
    CELLWRIGHT_KEY_BACKSPACE = 7,
    CELLWRIGHT_KEY_TAB = 8,
    CELLWRIGHT_KEY_DELETE = 9,
    CELLWRIGHT_KEY_LEFT = 26,
    CELLWRIGHT_KEY_RIGHT = 27,
    CELLWRIGHT_KEY_UP = 28,
    CELLWRIGHT_KEY_DOWN = 29,
    CELLWRIGHT_KEY_ENTER = 35,
    CELLWRIGHT_KEY_SPACE = 59,
    CELLWRIGHT_KEY_DIGIT_0 = 76, /* digits 0-9 follow in order */
    CELLWRIGHT_KEY_A = 124       /* letters a-z follow in order */
};

/* Touch actions for nativeTouch. */
enum {
    CELLWRIGHT_TOUCH_BEGAN = 0,
    CELLWRIGHT_TOUCH_MOVED = 1,
    CELLWRIGHT_TOUCH_ENDED = 2,
    CELLWRIGHT_TOUCH_CANCELLED = 3
};

/* Writes a debug line to the log and creates the application object, deleting an earlier
 * one. */
JNIEXPORT void JNICALL Java_org_cellwright_game_NativeLib_nativeInit(JNIEnv* env, jclass cls);
/* Asset and data folders (null or "" for the defaults), view pixels (0 x 0: the engine's
 * choice), headless: draw offscreen. JNI_FALSE when launching failed. */
JNIEXPORT jboolean JNICALL Java_org_cellwright_game_NativeLib_nativeLaunch(JNIEnv* env, jclass cls,
                                                                           jstring assetsDir,
                                                                           jstring dataDir,
                                                                           jint width, jint height,
                                                                           jboolean headless);
/* One frame of dt seconds; JNI_FALSE once the game asked to quit. */
JNIEXPORT jboolean JNICALL Java_org_cellwright_game_NativeLib_nativeFrame(JNIEnv* env, jclass cls,
                                                                          jfloat dt);
/* (x, y): fractions of the view from its top-left corner. */
JNIEXPORT jboolean JNICALL Java_org_cellwright_game_NativeLib_nativeTouch(JNIEnv* env, jclass cls,
                                                                          jint action, jint id,
                                                                          jfloat x, jfloat y);
JNIEXPORT jboolean JNICALL Java_org_cellwright_game_NativeLib_nativeKey(JNIEnv* env, jclass cls,
                                                                        jint keyCode,
                                                                        jboolean pressed);
JNIEXPORT void JNICALL Java_org_cellwright_game_NativeLib_nativeBackground(JNIEnv* env, jclass cls,
                                                                           jboolean inBackground);
/* The running scene's nodes as JSON: {"scene", "nodes": [...]}. */
JNIEXPORT jstring JNICALL Java_org_cellwright_game_NativeLib_nativeDump(JNIEnv* env, jclass cls);
JNIEXPORT jboolean JNICALL Java_org_cellwright_game_NativeLib_nativeScreenshot(JNIEnv* env,
                                                                               jclass cls,
                                                                               jstring path);
/* The last call: ends the game and deletes the application object. */
JNIEXPORT void JNICALL Java_org_cellwright_game_NativeLib_nativeShutdown(JNIEnv* env, jclass cls);

#ifdef __cplusplus
}
#endif

#endif
