#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

/// One static-method call that reached the Java side, its arguments written out as text:
/// ints and longs in decimal, bools as true/false, doubles and floats with %g, texts in double quotes
/// (a null text as null), arrays as [a,b].
struct JavaCall {
    std::string className;
    std::string method;
    std::string signature;
    std::vector<std::string> args;
};

/// What a handler answers; only the member that matches the method's result code is read.
struct JavaAnswer {
    bool z = false;
    std::int32_t i = 0;
    std::int64_t j = 0;
    float f = 0.0f;
    double d = 0.0;
    std::optional<std::string> text;  // nullopt: a null Java string
    std::optional<std::vector<std::int32_t>> ints;
    std::optional<std::vector<unsigned char>> bytes;
};

/// Registers handlers on the engine's Java-call layer that record each call and give a fixed answer.
/// Removes every handler it registered when it goes.
class JavaSideRecorder {
public:
    JavaSideRecorder() = default;
    ~JavaSideRecorder();
    JavaSideRecorder(const JavaSideRecorder&) = delete;
    JavaSideRecorder& operator=(const JavaSideRecorder&) = delete;

    /// Records calls of (class, method, signature) and answers `answer`.
    void handle(const std::string& className, const std::string& method, const std::string& signature,
                JavaAnswer answer = {});

    [[nodiscard]] const std::vector<JavaCall>& calls() const { return m_calls; }
    /// Calls of one method name, in order.
    [[nodiscard]] std::vector<JavaCall> callsOf(const std::string& method) const;
    void clear() { m_calls.clear(); }

private:
    struct Key {
        std::string className;
        std::string method;
        std::string signature;
    };
    std::vector<Key> m_registered;
    std::vector<JavaCall> m_calls;
};

}  // namespace testing_support
