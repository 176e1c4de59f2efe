// Calls between the game and the host's Java layer, by class path, method name and JNI
// signature.
//
// Towards Java (callStaticVoidMethod / callStaticBooleanMethod), two backends are asked in
// turn: the host table (methods a desktop host registers natively), then JNI on the JavaVM
// that loaded the native library (or that a test created). When neither has the method the
// call answers "not found": a void call does nothing, a query answers false.
//
// From Java, registerNativeMethod() binds a static native method of a Java class to a
// callable, with RegisterNatives as soon as a JavaVM is known; a desktop host with no JavaVM
// delivers the same calls through callNativeMethod().
//
// Signatures handled: parameters Z (boolean), I (int) and Ljava/lang/String; in any order,
// returning V or Z (Z only towards Java). Strings cross as UTF-8 on our side and UTF-16 on
// Java's; text that is not valid UTF-8 has its bad bytes replaced by U+FFFD.
// Class paths use '/' or '.' between package parts. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace cw {

class JavaArg {
public:
    explicit JavaArg(bool value) : value_(value) {}
    explicit JavaArg(int value) : value_(value) {}
    explicit JavaArg(std::string value) : value_(std::move(value)) {}
    explicit JavaArg(const char* value) : value_(std::string(value != nullptr ? value : "")) {}

    [[nodiscard]] bool isBool() const { return std::holds_alternative<bool>(value_); }
    [[nodiscard]] bool isInt() const { return std::holds_alternative<int>(value_); }
    [[nodiscard]] bool isString() const { return std::holds_alternative<std::string>(value_); }
    // The value, or false / 0 / "" when the argument is of another kind.
    [[nodiscard]] bool asBool() const;
    [[nodiscard]] int asInt() const;
    [[nodiscard]] const std::string& asString() const;

    bool operator==(const JavaArg&) const = default;

private:
    std::variant<bool, int, std::string> value_;
};

using JavaArgs = std::vector<JavaArg>;

class JavaBridge {
public:
    // A method the host answers natively. The result is the answer of a "...Z" method and is
    // ignored for "...V".
    using HostMethod = std::function<bool(const JavaArgs& args)>;
    // Our side of a Java native method.
    using NativeMethod = std::function<void(const JavaArgs& args)>;

    JavaBridge() = delete;

    // True when the method was found and called. Arguments must match the signature.
    static bool callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                     const std::string& signature, const JavaArgs& args = {});
    // The method's answer; std::nullopt when it was not found (or threw).
    static std::optional<bool> callStaticBooleanMethod(const std::string& classPath,
                                                       const std::string& method,
                                                       const std::string& signature,
                                                       const JavaArgs& args = {});

    // --- host table
    // False (logged) when the signature is not one of the handled shapes.
    static bool registerHostMethod(const std::string& classPath, const std::string& method,
                                   const std::string& signature, HostMethod fn);
    static void unregisterHostMethod(const std::string& classPath, const std::string& method,
                                     const std::string& signature);
    static void clearHostMethods();

    // --- calls from Java
    // Binds the Java class's static native method to fn (at most 8 per signature shape).
    // Returns false (logged) for a shape that cannot be bound. With a JavaVM the binding is
    // done now, else when setJavaVM() is called; a failed RegisterNatives is logged.
    static bool registerNativeMethod(const std::string& classPath, const std::string& method,
                                     const std::string& signature, NativeMethod fn);
    // Runs a registered native method as if Java had called it (the desktop host's way).
    // False when none is registered under that name and signature.
    static bool callNativeMethod(const std::string& classPath, const std::string& method,
                                 const std::string& signature, const JavaArgs& args);
    // Forgets every native method; those bound in a JavaVM are unregistered from their class.
    static void clearNativeMethods();

    // --- JNI
    // The JavaVM* to use (JNI_OnLoad of the shared library, or a test); nullptr forgets it.
    // Typed void* so that this header does not need jni.h.
    static void setJavaVM(void* javaVM);
    [[nodiscard]] static void* getJavaVM();
    [[nodiscard]] static bool hasJavaVM();
};

}  // namespace cw
