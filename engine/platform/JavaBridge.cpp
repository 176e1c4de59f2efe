/*
 * Carries calls between C++ and static Java methods, each named by class path, method and JNI
 * signature. Outgoing calls run through call, which checks signature and arguments, asks the host
 * table of C++ callables and then tries JNI. Incoming calls land on one of a fixed set of compiled
 * trampolines, whose shape and slot lead through slots to the entry in natives. All of this shares
 * one BridgeState. Natives may be registered before a VM is known: setJavaVM binds them later.
 * Without CW_HAVE_JNI the host table and callNativeMethod still work.
 */
#include "engine/platform/JavaBridge.h"

#include <utf8.h>

#include <array>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/base/Log.h"

#if CW_HAVE_JNI
#include <jni.h>
#endif

namespace cw {

namespace {

// --- signatures

// Parameter kinds: 'Z' boolean, 'I' int, 'S' java.lang.String.
struct Signature {
    // One letter for each parameter, in order, so its length is the number of arguments.
    std::string params;
    char result = 'V';
};

// Accepts the small part of the JNI signature language that the bridge can pass on:
// "(ZLjava/lang/String;)V" gives params "ZS" and result 'V'. Other types, such as J or arrays,
// give nullopt.
std::optional<Signature> parseSignature(const std::string& text) {
    // The shortest signature, "()V", has three characters.
    if (text.size() < 3 || text[0] != '(') {
        return std::nullopt;
    }
    Signature sig;
    std::size_t i = 1;
    static const std::string kString = "Ljava/lang/String;";
    while (i < text.size() && text[i] != ')') {
        if (text[i] == 'Z' || text[i] == 'I') {
            sig.params.push_back(text[i]);
            ++i;
        } else if (text.compare(i, kString.size(), kString) == 0) {
            sig.params.push_back('S');
            i += kString.size();
        } else {
            return std::nullopt;
        }
    }
    // One character must follow the ')'. The length test comes first and keeps text[i] and text[i
    // + 1] in range when the loop ran to the end without finding a ')'.
    if (i + 2 != text.size() || text[i] != ')' || (text[i + 1] != 'V' && text[i + 1] != 'Z')) {
        return std::nullopt;
    }
    sig.result = text[i + 1];
    return sig;
}

// Types must match exactly: a bool is not taken for an int or the other way round. The count is
// compared first, so that indexing params by the argument's position stays in range.
bool argsMatch(const Signature& sig, const JavaArgs& args) {
    if (sig.params.size() != args.size()) {
        return false;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        char p = sig.params[i];
        if ((p == 'Z' && !args[i].isBool()) || (p == 'I' && !args[i].isInt()) ||
            (p == 'S' && !args[i].isString())) {
            return false;
        }
    }
    return true;
}

// Class paths may come with dots or slashes. Both lead to the slashed form, which FindClass wants
// and the tables use.
std::string slashed(std::string classPath) {
    for (char& c : classPath) {
        if (c == '.') {
            c = '/';
        }
    }
    return classPath;
}

// The common key of both tables: "com.app.Main", "show" and "()V" give "com/app/Main.show()V".
// With the signature in it, overloads are separate entries.
std::string methodKey(const std::string& classPath, const std::string& method,
                      const std::string& signature) {
    return slashed(classPath) + '.' + method + signature;
}

// --- state

// Native method shapes that can be bound, and how many of each.
constexpr std::array<const char*, 5> kNativeShapes = {"()V", "(Z)V", "(I)V", "(ZI)V",
                                                      "(Ljava/lang/String;)V"};
// JNI binds a Java method to a plain function address that carries no data of its own, so the
// functions are compiled ahead: 5 shapes of 8 slots make 40. A shape's index in the array above
// must agree with the number its trampoline passes to dispatchNative and with its row in
// makeTrampolines.
constexpr std::size_t kSlotsPerShape = 8;

// One registered callable and its place in the trampoline table. shape and slot stay the same for
// the life of the entry; fn may be replaced.
struct NativeEntry {
    std::string classPath;  // with '/'
    std::string method;
    std::string signature;
    JavaBridge::NativeMethod fn;
    std::size_t shape = 0;
    std::size_t slot = 0;
    // True once RegisterNatives has succeeded for the current VM; it keeps bindNative from binding
    // twice.
    bool bound = false;
};

// The whole state of the bridge. The VM pointers are void* so that the struct also compiles
// without the JNI headers.
struct BridgeState {
    void* vm = nullptr;
    void* classLoader = nullptr;  // global ref of the loader that loaded our library
    std::map<std::string, JavaBridge::HostMethod> hostMethods;
    std::map<std::string, NativeEntry> natives;
    // The key in natives for each trampoline; an empty string marks a free slot.
    std::array<std::array<std::string, kSlotsPerShape>, kNativeShapes.size()> slots;
    std::set<std::string> reportedMissing;
};

// Built on first use, so a registration made while other static objects are being set up already
// finds it.
BridgeState& bridgeState() {
    static BridgeState s;
    return s;
}

void reportMissing(const std::string& key) {
    // Screens ask the same questions often; say it once per method.
    if (bridgeState().reportedMissing.insert(key).second) {
        log("JavaBridge: %s not found", key.c_str());
    }
}

// The way in from Java. The trampoline knows just its two numbers, and the callable is looked up
// at each call, so it can be replaced without binding again.
[[maybe_unused]] void dispatchNative(std::size_t shape, std::size_t slot, JavaArgs args) {
    const std::string& key = bridgeState().slots[shape][slot];
    auto it = bridgeState().natives.find(key);
    // A slot emptied by clearNativeMethods has the key "", which matches no entry, so a late call
    // from Java does nothing.
    if (it == bridgeState().natives.end()) {
        return;
    }
    JavaBridge::NativeMethod fn = it->second.fn;  // a copy: the callee may unregister it
    if (fn) {
        fn(args);
    }
}

// --- text between UTF-8 and UTF-16, bad sequences becoming U+FFFD

[[maybe_unused]] std::u16string utf8To16(const std::string& in) {
    std::string valid;
    // Done first because utf8to16 throws on a bad sequence.
    utf8::replace_invalid(in.begin(), in.end(), std::back_inserter(valid));
    std::u16string out;
    utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(out));
    return out;
}

[[maybe_unused]] std::string utf16To8(const char16_t* in, std::size_t n) {
    // utfcpp refuses lone surrogates: they become U+FFFD first.
    auto isLead = [](char16_t c) { return c >= 0xD800 && c <= 0xDBFF; };
    auto isTrail = [](char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
    std::u16string valid(in, n);
    // A sound pair is stepped over as a whole: D83D DE00 stays. In D83D 0041 the lead has no
    // trail, so it becomes FFFD and the 0041 is kept.
    for (std::size_t i = 0; i < n; ++i) {
        if (isLead(valid[i]) && i + 1 < n && isTrail(valid[i + 1])) {
            ++i;
        } else if (isLead(valid[i]) || isTrail(valid[i])) {
            valid[i] = 0xFFFD;
        }
    }
    std::string out;
    utf8::utf16to8(valid.begin(), valid.end(), std::back_inserter(out));
    return out;
}

#if CW_HAVE_JNI

// --- JNI backend

JavaVM* javaVM() { return static_cast<JavaVM*>(bridgeState().vm); }

// A JNIEnv belongs to one thread, so it is asked for at each use and not stored. Null means there
// is no VM or this thread cannot use it.
JNIEnv* currentEnv() {
    JavaVM* vm = javaVM();
    if (vm == nullptr) {
        return nullptr;
    }
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_EDETACHED) {
        // The main thread of a native host: attached once, for the life of the process.
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
            logWarning("JavaBridge: cannot attach this thread to the JavaVM");
            return nullptr;
        }
    } else if (rc != JNI_OK) {
        return nullptr;
    }
    return env;
}

// FindClass, then the class loader that loaded our library: FindClass from a thread that
// Java did not start sees only the system classes.
jclass findClass(JNIEnv* env, const std::string& classPath) {
    // Returns a local reference that the caller has to release, by DeleteLocalRef or by popping a
    // frame around the call.
    jclass klass = env->FindClass(classPath.c_str());
    if (klass != nullptr) {
        return klass;
    }
    // A failed lookup leaves a Java exception pending, and most JNI calls are not allowed until it
    // is cleared.
    env->ExceptionClear();
    auto loader = static_cast<jobject>(bridgeState().classLoader);
    if (loader == nullptr) {
        return nullptr;
    }
    jclass loaderClass = env->GetObjectClass(loader);
    jmethodID loadClass =
        env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    // The method id stays valid without this reference, because the loader object keeps its class
    // loaded.
    env->DeleteLocalRef(loaderClass);
    if (loadClass == nullptr) {
        env->ExceptionClear();
        return nullptr;
    }
    // loadClass wants the dotted name where FindClass wants slashes: "com/app/Main" goes back to
    // "com.app.Main".
    std::string dotted = classPath;
    for (char& c : dotted) {
        if (c == '/') {
            c = '.';
        }
    }
    jstring name = env->NewStringUTF(dotted.c_str());
    if (name == nullptr) {
        env->ExceptionClear();
        return nullptr;
    }
    auto found = static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name));
    env->DeleteLocalRef(name);
    // loadClass reports an unknown class by throwing. The exception is dropped here, and callers
    // see null and do their own logging.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    return found;
}

// Stores the context class loader of the calling thread for findClass. If a step fails,
// classLoader stays null and findClass has to do with FindClass alone.
void rememberClassLoader(JNIEnv* env) {
    jclass threadClass = env->FindClass("java/lang/Thread");
    if (threadClass == nullptr) {
        env->ExceptionClear();
        return;
    }
    jmethodID current =
        env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
    jmethodID getLoader =
        env->GetMethodID(threadClass, "getContextClassLoader", "()Ljava/lang/ClassLoader;");
    jobject thread =
        current != nullptr ? env->CallStaticObjectMethod(threadClass, current) : nullptr;
    jobject loader = thread != nullptr && getLoader != nullptr
                         ? env->CallObjectMethod(thread, getLoader)
                         : nullptr;
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
    }
    if (loader != nullptr) {
        // A local reference would end with the current native call and be tied to this thread; the
        // global one lasts and can be used from other threads.
        bridgeState().classLoader = env->NewGlobalRef(loader);
        env->DeleteLocalRef(loader);
    }
    if (thread != nullptr) {
        env->DeleteLocalRef(thread);
    }
    env->DeleteLocalRef(threadClass);
}

std::string fromJavaString(JNIEnv* env, jstring text);

// The exception's toString(), for the log.
std::string describe(JNIEnv* env, jthrowable thrown) {
    // The caller must have cleared the exception already, since the calls here may not run while
    // one is pending.
    jclass klass = env->GetObjectClass(thrown);
    jmethodID toString = env->GetMethodID(klass, "toString", "()Ljava/lang/String;");
    std::string text = "an exception";
    if (toString != nullptr) {
        auto s = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        // toString may itself throw or return null; the general wording set above then stands.
        if (!env->ExceptionCheck() && s != nullptr) {
            text = fromJavaString(env, s);
        }
    }
    // Drops whatever the lookup or toString raised, so that the caller goes on with a clean state.
    env->ExceptionClear();
    return text;
}

// Goes through UTF-16 because NewStringUTF expects Java's modified UTF-8, which writes characters
// above U+FFFF differently. Returns a local reference, or null with an exception pending.
jstring newJavaString(JNIEnv* env, const std::string& text) {
    std::u16string u16 = utf8To16(text);
    return env->NewString(reinterpret_cast<const jchar*>(u16.data()),
                          static_cast<jsize>(u16.size()));
}

std::string fromJavaString(JNIEnv* env, jstring text) {
    if (text == nullptr) {
        return "";
    }
    // The length counts UTF-16 units, not characters. GetStringRegion copies them into our buffer,
    // so nothing has to be released afterwards.
    jsize n = env->GetStringLength(text);
    std::u16string u16(static_cast<std::size_t>(n), u'\0');
    env->GetStringRegion(text, 0, n, reinterpret_cast<jchar*>(u16.data()));
    return utf16To8(u16.data(), u16.size());
}

// Calls a static method; false when it is not there. `answer` is null for a void method.
bool jniCall(const std::string& classPath, const std::string& method, const std::string& signature,
             const Signature& sig, const JavaArgs& args, std::optional<bool>* answer) {
    // call has parsed sig from signature and matched args against it before coming here, so the
    // loop below can index params by argument.
    JNIEnv* env = currentEnv();
    if (env == nullptr) {
        return false;
    }
    // The frame collects the local references made below and frees them in one go. It asks for one
    // for each argument plus some spare. When the push fails there is no frame, so this return
    // must not pop one.
    if (env->PushLocalFrame(static_cast<jint>(args.size() + 8)) != JNI_OK) {
        env->ExceptionClear();
        return false;
    }
    bool found = false;
    jclass klass = findClass(env, classPath);
    jmethodID id = nullptr;
    if (klass != nullptr) {
        id = env->GetStaticMethodID(klass, method.c_str(), signature.c_str());
        if (id == nullptr) {
            env->ExceptionClear();
        }
    }
    if (id != nullptr) {
        // Set before the method runs: one that throws still exists and must not be reported as
        // missing.
        found = true;
        std::vector<jvalue> values(args.size());
        bool ready = true;
        for (std::size_t i = 0; i < args.size(); ++i) {
            switch (sig.params[i]) {
                case 'Z':
                    values[i].z = args[i].asBool() ? JNI_TRUE : JNI_FALSE;
                    break;
                case 'I':
                    values[i].i = args[i].asInt();
                    break;
                default:
                    values[i].l = newJavaString(env, args[i].asString());
                    // A string that could not be created stops the call, since its exception is
                    // pending. The remaining arguments are still visited, but the method is not
                    // run.
                    ready = ready && values[i].l != nullptr;
                    break;
            }
        }
        if (ready) {
            if (answer != nullptr) {
                // After a throw the returned value means nothing, which is why the answer is reset
                // below.
                jboolean r = env->CallStaticBooleanMethodA(klass, id, values.data());
                *answer = r != JNI_FALSE;
            } else {
                env->CallStaticVoidMethodA(klass, id, values.data());
            }
        }
        // Catches an exception of the method as well as one from making the strings.
        if (jthrowable thrown = env->ExceptionOccurred(); thrown != nullptr) {
            // Cleared before describe, which makes JNI calls of its own; thrown stays usable as a
            // local reference until the frame is popped.
            env->ExceptionClear();
            log("JavaBridge: %s.%s%s threw %s", classPath.c_str(), method.c_str(),
                signature.c_str(), describe(env, thrown).c_str());
            if (answer != nullptr) {
                // An empty answer reaches the caller of callStaticBooleanMethod as nullopt,
                // although the method was found.
                answer->reset();
            }
        }
    }
    env->PopLocalFrame(nullptr);  // the class and the strings
    return found;
}

// Each Slot value yields a separate function with its own address, and that address is all that
// tells one bound method from another. The first number passed on is the shape's index in
// kNativeShapes.
template <std::size_t Slot>
void JNICALL nativeV(JNIEnv*, jclass) {
    dispatchNative(0, Slot, {});
}
template <std::size_t Slot>
void JNICALL nativeZ(JNIEnv*, jclass, jboolean z) {
    dispatchNative(1, Slot, {JavaArg(z != JNI_FALSE)});
}
template <std::size_t Slot>
void JNICALL nativeI(JNIEnv*, jclass, jint i) {
    dispatchNative(2, Slot, {JavaArg(static_cast<int>(i))});
}
template <std::size_t Slot>
void JNICALL nativeZI(JNIEnv*, jclass, jboolean z, jint i) {
    dispatchNative(3, Slot, {JavaArg(z != JNI_FALSE), JavaArg(static_cast<int>(i))});
}
// The text is copied out before dispatching, so the callable gets an ordinary std::string and may
// keep it after the Java reference has ended.
template <std::size_t Slot>
void JNICALL nativeS(JNIEnv* env, jclass, jstring s) {
    dispatchNative(4, Slot, {JavaArg(fromJavaString(env, s))});
}

// Each row expands over I = 0 to 7 into eight addresses. The rows stand in the order of
// kNativeShapes.
template <std::size_t... I>
std::array<std::array<void*, kSlotsPerShape>, kNativeShapes.size()> makeTrampolines(
    std::index_sequence<I...>) {
    return {{
        {reinterpret_cast<void*>(&nativeV<I>)...},
        {reinterpret_cast<void*>(&nativeZ<I>)...},
        {reinterpret_cast<void*>(&nativeI<I>)...},
        {reinterpret_cast<void*>(&nativeZI<I>)...},
        {reinterpret_cast<void*>(&nativeS<I>)...},
    }};
}

void* trampoline(std::size_t shape, std::size_t slot) {
    // Filled once, at the first call; the addresses do not change afterwards.
    static const auto table = makeTrampolines(std::make_index_sequence<kSlotsPerShape>{});
    return table[shape][slot];
}

// Without an environment it returns quietly and the entry stays unbound, to be tried again by
// setJavaVM. A failure to bind is logged and leaves the entry registered, so callNativeMethod
// still reaches it.
void bindNative(NativeEntry& entry) {
    JNIEnv* env = currentEnv();
    if (env == nullptr || entry.bound) {
        return;
    }
    jclass klass = findClass(env, entry.classPath);
    if (klass == nullptr) {
        logWarning("JavaBridge: cannot bind native %s.%s: class not found", entry.classPath.c_str(),
                   entry.method.c_str());
        return;
    }
    // The JNI struct may declare its texts as plain char*, hence the casts. They point into entry,
    // which outlives the call.
    JNINativeMethod m{const_cast<char*>(entry.method.c_str()),
                      const_cast<char*>(entry.signature.c_str()),
                      trampoline(entry.shape, entry.slot)};
    if (env->RegisterNatives(klass, &m, 1) == JNI_OK) {
        entry.bound = true;
    } else {
        // A class that does not declare the method makes RegisterNatives raise an exception, which
        // must not stay pending.
        env->ExceptionClear();
        logWarning("JavaBridge: cannot bind native %s.%s%s", entry.classPath.c_str(),
                   entry.method.c_str(), entry.signature.c_str());
    }
    // On a thread attached from native code no return to Java would free this reference, so it is
    // released by hand.
    env->DeleteLocalRef(klass);
}

void unbindNatives() {
    JNIEnv* env = currentEnv();
    // UnregisterNatives works on a whole class, so the set makes one call do for several methods
    // of the same class.
    std::set<std::string> classes;
    for (auto& [key, entry] : bridgeState().natives) {
        if (entry.bound) {
            classes.insert(entry.classPath);
            // The flags are cleared even when there is no environment to unregister with, as the
            // entries are about to be dropped.
            entry.bound = false;
        }
    }
    if (env == nullptr) {
        return;
    }
    for (const auto& classPath : classes) {
        if (jclass klass = findClass(env, classPath); klass != nullptr) {
            env->UnregisterNatives(klass);
            env->DeleteLocalRef(klass);
        }
    }
}

#else  // no JNI headers: only the host table and callNativeMethod

bool jniCall(const std::string&, const std::string&, const std::string&, const Signature&,
             const JavaArgs&, std::optional<bool>*) {
    // With this answer call goes on to report the method as missing, unless the host table had it.
    return false;
}
void bindNative(NativeEntry&) {}
void unbindNatives() {}

#endif

// Checks the call and asks the host table, then JNI. `answer` is null for a void call.
bool call(const std::string& classPath, const std::string& method, const std::string& signature,
          const JavaArgs& args, std::optional<bool>* answer) {
    // Returns true when the method was found, in the host table or in Java, whatever came of
    // running it.
    std::string key = methodKey(classPath, method, signature);
    std::optional<Signature> sig = parseSignature(signature);
    // The kind of call fixes the result type: a void call on "()Z" is refused, and so is a boolean
    // call on "()V".
    char wanted = answer != nullptr ? 'Z' : 'V';
    if (!sig || sig->result != wanted) {
        log("JavaBridge: %s: signature not handled by a %s call", key.c_str(),
            answer != nullptr ? "boolean" : "void");
        return false;
    }
    if (!argsMatch(*sig, args)) {
        log("JavaBridge: %s: the arguments do not match the signature", key.c_str());
        return false;
    }
    // Asked before JNI, so a host method takes the place of a Java method with the same key.
    if (auto it = bridgeState().hostMethods.find(key); it != bridgeState().hostMethods.end()) {
        JavaBridge::HostMethod fn = it->second;  // a copy: the callee may unregister it
        // An empty callable counts as found and answers false. For a void method the result is not
        // used.
        bool r = fn ? fn(args) : false;
        if (answer != nullptr) {
            *answer = r;
        }
        return true;
    }
    if (jniCall(slashed(classPath), method, signature, *sig, args, answer)) {
        return true;
    }
    reportMissing(key);
    return false;
}

}  // namespace

// The getters do not throw on another type: they give false, 0 or an empty text. argsMatch has
// checked the types on the bridge's own paths.
bool JavaArg::asBool() const {
    const bool* v = std::get_if<bool>(&value_);
    return v != nullptr && *v;
}

int JavaArg::asInt() const {
    const int* v = std::get_if<int>(&value_);
    return v != nullptr ? *v : 0;
}

const std::string& JavaArg::asString() const {
    // Static because a reference is returned, which must outlive the call.
    static const std::string empty;
    const std::string* v = std::get_if<std::string>(&value_);
    return v != nullptr ? *v : empty;
}

// True says that the method exists. If it threw, that is in the log and the result is still true.
bool JavaBridge::callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                      const std::string& signature, const JavaArgs& args) {
    return call(classPath, method, signature, args, nullptr);
}

std::optional<bool> JavaBridge::callStaticBooleanMethod(const std::string& classPath,
                                                        const std::string& method,
                                                        const std::string& signature,
                                                        const JavaArgs& args) {
    std::optional<bool> answer;
    // nullopt can mean a refused signature, wrong arguments or a missing method; answer itself is
    // empty when the Java method threw.
    if (!call(classPath, method, signature, args, &answer)) {
        return std::nullopt;
    }
    return answer;
}

bool JavaBridge::registerHostMethod(const std::string& classPath, const std::string& method,
                                    const std::string& signature, HostMethod fn) {
    // Uses the same parser as call, so a method whose signature call would refuse is turned away
    // here.
    if (!parseSignature(signature)) {
        logWarning("JavaBridge: cannot register %s%s: signature not handled", method.c_str(),
                   signature.c_str());
        return false;
    }
    std::string key = methodKey(classPath, method, signature);
    // Registering the same key again replaces the earlier callable.
    bridgeState().hostMethods[key] = std::move(fn);
    // If the method is unregistered later, its absence is logged anew.
    bridgeState().reportedMissing.erase(key);
    return true;
}

// Later calls with this key go on to JNI. Dotted and slashed class paths name the same entry.
void JavaBridge::unregisterHostMethod(const std::string& classPath, const std::string& method,
                                      const std::string& signature) {
    bridgeState().hostMethods.erase(methodKey(classPath, method, signature));
}

void JavaBridge::clearHostMethods() {
    bridgeState().hostMethods.clear();
    bridgeState().reportedMissing.clear();
}

bool JavaBridge::registerNativeMethod(const std::string& classPath, const std::string& method,
                                      const std::string& signature, NativeMethod fn) {
    // The array size stands for "no match". The signature must equal one of the shapes exactly;
    // what parseSignature accepts is wider, for example "()Z".
    std::size_t shape = kNativeShapes.size();
    for (std::size_t i = 0; i < kNativeShapes.size(); ++i) {
        if (signature == kNativeShapes[i]) {
            shape = i;
        }
    }
    if (shape == kNativeShapes.size()) {
        log("JavaBridge: native %s%s: signature not handled", method.c_str(), signature.c_str());
        return false;
    }
    std::string key = methodKey(classPath, method, signature);
    BridgeState& s = bridgeState();
    if (auto it = s.natives.find(key); it != s.natives.end()) {
        // Slot and Java binding stay as they are, because the trampoline looks the callable up at
        // each call.
        it->second.fn = std::move(fn);  // same binding, new callable
        return true;
    }
    std::size_t slot = kSlotsPerShape;
    // The slots of a shape are shared by all classes, so a ninth "()V" method is refused whatever
    // its class. Replacing a callable takes no new slot, and slots become free again through
    // clearNativeMethods.
    for (std::size_t i = 0; i < kSlotsPerShape; ++i) {
        if (s.slots[shape][i].empty()) {
            slot = i;
            break;
        }
    }
    if (slot == kSlotsPerShape) {
        log("JavaBridge: native %s%s: no free slot for this signature", method.c_str(),
            signature.c_str());
        return false;
    }
    // Slot and entry are filled in before binding, since Java may call the method as soon as it is
    // bound.
    s.slots[shape][slot] = key;
    NativeEntry& entry = s.natives[key];
    entry = NativeEntry{slashed(classPath), method, signature, std::move(fn), shape, slot, false};
    // The outcome does not change the result: true means registered, and the entry may still be
    // waiting for a VM.
    bindNative(entry);
    return true;
}

// Runs the registered callable directly, as a call from Java would, but without a VM and whether
// or not the entry is bound. False means that it is not registered or the arguments do not fit.
bool JavaBridge::callNativeMethod(const std::string& classPath, const std::string& method,
                                  const std::string& signature, const JavaArgs& args) {
    std::string key = methodKey(classPath, method, signature);
    auto it = bridgeState().natives.find(key);
    if (it == bridgeState().natives.end()) {
        return false;
    }
    std::optional<Signature> sig = parseSignature(signature);
    if (!sig || !argsMatch(*sig, args)) {
        log("JavaBridge: native %s: the arguments do not match the signature", key.c_str());
        return false;
    }
    // Copied for the same reason as in dispatchNative: the callable may clear the table it was
    // found in.
    NativeMethod fn = it->second.fn;
    if (fn) {
        fn(args);
    }
    return true;
}

void JavaBridge::clearNativeMethods() {
    // Must come first, as it reads the class names and bound flags from the entries erased next.
    unbindNatives();
    bridgeState().natives.clear();
    for (auto& shape : bridgeState().slots) {
        // Marks the slots free for new registrations.
        shape.fill(std::string());
    }
}

void JavaBridge::setJavaVM(void* javaVM) {
    BridgeState& s = bridgeState();
    // Setting the same VM again changes nothing, so bindings and class loader are kept.
    if (s.vm == javaVM) {
        return;
    }
    // Bindings belong to the VM being replaced. Clearing the flags lets bindNative work again for
    // the new one.
    for (auto& [key, entry] : s.natives) {
        entry.bound = false;
    }
    s.vm = javaVM;
    s.classLoader = nullptr;  // belonged to the previous VM
    s.reportedMissing.clear();
#if CW_HAVE_JNI
    // currentEnv reads the VM stored above, so this cannot move up. A null javaVM gives no
    // environment: the natives stay unbound and outgoing calls are left to the host table.
    if (JNIEnv* env = currentEnv(); env != nullptr) {
        // Runs before the binding loop, because findClass may need the loader to see the
        // application's classes. It takes the loader of the thread that called setJavaVM.
        rememberClassLoader(env);
        for (auto& [key, entry] : s.natives) {
            bindNative(entry);
        }
    }
#endif
}

void* JavaBridge::getJavaVM() { return bridgeState().vm; }

bool JavaBridge::hasJavaVM() { return bridgeState().vm != nullptr; }

}  // namespace cw
