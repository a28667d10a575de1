#pragma once

#include "engine/base/Data.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

/// A Java string: text, or null. Null stays distinct from the empty text across the bridge.
using JavaString = std::optional<std::string>;
/// Java arrays, which can be null too.
using JavaIntArray = std::optional<std::vector<std::int32_t>>;
using JavaLongArray = std::optional<std::vector<std::int64_t>>;
using JavaByteArray = std::optional<std::vector<unsigned char>>;

/// One argument or result crossing the bridge. monostate is "no value" (a void result).
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, JavaString,
                               JavaIntArray, JavaLongArray, JavaByteArray>;

namespace java_detail {

template <class T>
inline constexpr bool kAlwaysFalse = false;

/// The JNI type code of a C++ type.
template <class T>
constexpr const char* code() {
    if constexpr (std::is_void_v<T>) {
        return "V";
    } else if constexpr (std::is_same_v<T, bool>) {
        return "Z";
    } else if constexpr (std::is_same_v<T, int>) {
        return "I";
    } else if constexpr (std::is_same_v<T, long> || std::is_same_v<T, long long>) {
        return "J";
    } else if constexpr (std::is_same_v<T, float>) {
        return "F";
    } else if constexpr (std::is_same_v<T, double>) {
        return "D";
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, const char*> || std::is_same_v<T, char*> ||
                         std::is_same_v<T, JavaString>) {
        return "Ljava/lang/String;";
    } else if constexpr (std::is_same_v<T, std::vector<std::int32_t>> || std::is_same_v<T, JavaIntArray>) {
        return "[I";
    } else if constexpr (std::is_same_v<T, std::vector<std::int64_t>> || std::is_same_v<T, JavaLongArray>) {
        return "[J";
    } else if constexpr (std::is_same_v<T, Data> || std::is_same_v<T, JavaByteArray>) {
        return "[B";
    } else {
        static_assert(kAlwaysFalse<T>, "no Java type for this C++ type");
        return "";
    }
}

template <class T>
using Bare = std::remove_cv_t<std::remove_reference_t<std::decay_t<T>>>;

inline JavaValue toJava(bool value) {
    return value;
}
inline JavaValue toJava(int value) {
    return static_cast<std::int32_t>(value);
}
inline JavaValue toJava(long value) {
    return static_cast<std::int64_t>(value);
}
inline JavaValue toJava(long long value) {
    return static_cast<std::int64_t>(value);
}
inline JavaValue toJava(float value) {
    return value;
}
inline JavaValue toJava(double value) {
    return value;
}
inline JavaValue toJava(const std::string& value) {
    return JavaString(value);
}
inline JavaValue toJava(const char* value) {
    return value ? JavaString(value) : JavaString();
}
inline JavaValue toJava(const JavaString& value) {
    return value;
}
inline JavaValue toJava(const std::vector<std::int32_t>& value) {
    return JavaIntArray(value);
}
inline JavaValue toJava(const JavaIntArray& value) {
    return value;
}
inline JavaValue toJava(const std::vector<std::int64_t>& value) {
    return JavaLongArray(value);
}
inline JavaValue toJava(const JavaLongArray& value) {
    return value;
}
inline JavaValue toJava(const Data& value) {
    return JavaByteArray(value.bytes());
}
inline JavaValue toJava(const JavaByteArray& value) {
    return value;
}

}  // namespace java_detail

/// The Java-call layer. On a phone it would call static Java methods; here it is a registry of C++
/// handlers keyed on the exact (class, method, JNI signature) triple: the desktop Java side (host/java)
/// registers its answers at start-up and tests register their own. A call that finds no handler logs
/// the lookup failure and returns the zero value of its result: "", 0, false, 0.0, no array. Main thread.
class JavaBridge {
public:
    /// The class of the engine's own Java support (safe-area insets).
    static constexpr const char* kEngineSupportClass = "org/tarnesk/engine/EngineSupport";

    using Handler = std::function<JavaValue(const std::vector<JavaValue>& args)>;
    struct Call {
        std::string className;
        std::string method;
        std::string signature;
        std::vector<JavaValue> args;
        bool found = false;
    };

    /// The signature of a static method taking Args and returning R: "(" + argument codes + ")" + result.
    template <class R, class... Args>
    [[nodiscard]] static std::string signatureOf() {
        std::string signature = "(";
        (signature.append(java_detail::code<java_detail::Bare<Args>>()), ...);
        signature += ")";
        signature += java_detail::code<java_detail::Bare<R>>();
        return signature;
    }

    /// Calls with the signature derived from R and the argument types.
    template <class R = void, class... Args>
    static R callStatic(const std::string& className, const std::string& method, const Args&... args) {
        return callStaticWithSignature<R>(className, method, signatureOf<R, Args...>(), args...);
    }

    /// Calls with a signature given by hand (a "[B" result, "[J" and "[I" arguments).
    template <class R = void, class... Args>
    static R callStaticWithSignature(const std::string& className, const std::string& method,
                                     const std::string& signature, const Args&... args) {
        std::vector<JavaValue> values{java_detail::toJava(args)...};
        std::optional<JavaValue> result = invoke(className, method, signature, std::move(values));
        if constexpr (std::is_void_v<R>) {
            return;
        } else {
            return convertResult<R>(result, className, method);
        }
    }

    /// Registers (or replaces) the handler of one triple.
    static void registerStaticMethod(const std::string& className, const std::string& method,
                                     const std::string& signature, Handler handler);
    static void unregisterStaticMethod(const std::string& className, const std::string& method,
                                       const std::string& signature);
    [[nodiscard]] static bool hasStaticMethod(const std::string& className, const std::string& method,
                                              const std::string& signature);

    /// Tests: record every call, found or not.
    static void setRecording(bool recording);
    [[nodiscard]] static std::vector<Call> recordedCalls();
    static void clearRecordedCalls();

private:
    static std::optional<JavaValue> invoke(const std::string& className, const std::string& method,
                                           const std::string& signature, std::vector<JavaValue> args);
    static void logWrongResult(const std::string& className, const std::string& method);

    template <class R>
    static R convertResult(const std::optional<JavaValue>& result, const std::string& className,
                           const std::string& method) {
        using T = java_detail::Bare<R>;
        if (!result)
            return zeroOf<T>();
        const JavaValue& value = *result;
        if constexpr (std::is_same_v<T, bool>) {
            if (auto* v = std::get_if<bool>(&value))
                return *v;
        } else if constexpr (std::is_same_v<T, int>) {
            if (auto* v = std::get_if<std::int32_t>(&value))
                return *v;
        } else if constexpr (std::is_same_v<T, long> || std::is_same_v<T, long long>) {
            if (auto* v = std::get_if<std::int64_t>(&value))
                return static_cast<T>(*v);
        } else if constexpr (std::is_same_v<T, float>) {
            if (auto* v = std::get_if<float>(&value))
                return *v;
        } else if constexpr (std::is_same_v<T, double>) {
            if (auto* v = std::get_if<double>(&value))
                return *v;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (auto* v = std::get_if<JavaString>(&value))
                return v->value_or(std::string());
        } else if constexpr (std::is_same_v<T, JavaString>) {
            if (auto* v = std::get_if<JavaString>(&value))
                return *v;
        } else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>) {
            if (auto* v = std::get_if<JavaIntArray>(&value))
                return v->value_or(T());
        } else if constexpr (std::is_same_v<T, JavaIntArray>) {
            if (auto* v = std::get_if<JavaIntArray>(&value))
                return *v;
        } else if constexpr (std::is_same_v<T, JavaLongArray>) {
            if (auto* v = std::get_if<JavaLongArray>(&value))
                return *v;
        } else if constexpr (std::is_same_v<T, Data>) {
            if (auto* v = std::get_if<JavaByteArray>(&value))
                return v->has_value() ? Data(std::vector(**v)) : Data();
        } else if constexpr (std::is_same_v<T, JavaByteArray>) {
            if (auto* v = std::get_if<JavaByteArray>(&value))
                return *v;
        } else {
            static_assert(java_detail::kAlwaysFalse<T>, "no Java type for this result");
        }
        logWrongResult(className, method);
        return zeroOf<T>();
    }

    template <class T>
    static T zeroOf() {
        return T{};
    }
};

}  // namespace engine
