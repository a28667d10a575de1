/*
 * Checks how JavaBridge turns C++ calls into Java method lookups, with C++ lambdas answering in
 * place of Java methods. A call derives a signature from its template result type and its
 * arguments, or takes one given outright, and looks for a handler under class, name and signature.
 * Arguments reach the handler as JavaValue variants and the answer is converted back to the
 * requested type. A miss or an answer of the wrong type gives a zero value and a log line. The
 * miss test relies on no handler being registered for the class when it starts.
 */
#include "engine/platform/JavaBridge.h"

#include "tests/support/EngineTest.h"

namespace {

using engine::Data;
using engine::JavaBridge;
using engine::JavaByteArray;
using engine::JavaIntArray;
using engine::JavaString;
using engine::JavaValue;
using testing_support::EngineTest;

// Class names use the slashed form of JNI, not the dotted one of Java source.
constexpr const char* kBridge = "com/vornix/fenwa/Fenwa";

class JavaBridgeTest : public EngineTest {};

TEST_F(JavaBridgeTest, SignaturesFollowTheArgumentAndResultTypes) {
    // The result type comes first in the template list but last in the signature: void, long long,
    // int becomes "(JI)V". The extra parentheses keep the macro from splitting its argument at the
    // template commas.
    EXPECT_EQ((JavaBridge::signatureOf<void, long long, int>()), "(JI)V");
    EXPECT_EQ((JavaBridge::signatureOf<std::string>()), "()Ljava/lang/String;");
    EXPECT_EQ((JavaBridge::signatureOf<int, std::string>()), "(Ljava/lang/String;)I");
    // const char* and std::string both map to the Java string type, so callers may pass either one
    // to the same method.
    EXPECT_EQ((JavaBridge::signatureOf<bool, bool, float, double, const char*>()), "(ZFDLjava/lang/String;)Z");
    EXPECT_EQ((JavaBridge::signatureOf<std::int64_t>()), "()J");
    EXPECT_EQ((JavaBridge::signatureOf<float>()), "()F");
    EXPECT_EQ((JavaBridge::signatureOf<double>()), "()D");
    EXPECT_EQ((JavaBridge::signatureOf<std::vector<int>>()), "()[I");
    // Array elements keep their width: 64-bit vectors become [J and int vectors [I. Written
    // without separators, "([J[II)V" reads as long array, int array, int.
    EXPECT_EQ((JavaBridge::signatureOf<void, std::vector<std::int64_t>, std::vector<int>, int>()), "([J[II)V");
    EXPECT_EQ((JavaBridge::signatureOf<Data, std::string>()), "(Ljava/lang/String;)[B");
}

TEST_F(JavaBridgeTest, ARegisteredHandlerGetsTheConvertedArgumentsUnderItsExactTriple) {
    std::vector<JavaValue> seen;
    JavaBridge::registerStaticMethod(kBridge, "logEvent", "(Ljava/lang/String;JIZ)I",
                                     [&](const std::vector<JavaValue>& args) -> JavaValue {
                                         seen = args;
                                         return std::int32_t{7};
                                     });
    // The signature built from these arguments must equal the registered one letter for letter:
    // string, long long, int and bool give "(Ljava/lang/String;JIZ)" and the int result adds "I".
    // The value 5000000000 does not fit in 32 bits, so narrowing on the way would show.
    int result = JavaBridge::callStatic<int>(kBridge, "logEvent", std::string("Game_start"), 5000000000LL, 3, true);
    EXPECT_EQ(result, 7);
    ASSERT_EQ(seen.size(), 4u);
    // std::get throws when the variant holds another alternative, so these lines check the type of
    // each argument as well as its value.
    EXPECT_EQ(std::get<JavaString>(seen[0]), JavaString("Game_start"));
    EXPECT_EQ(std::get<std::int64_t>(seen[1]), 5000000000LL);
    EXPECT_EQ(std::get<std::int32_t>(seen[2]), 3);
    EXPECT_EQ(std::get<bool>(seen[3]), true);
    // Another signature for the same name is another method: a miss.
    EXPECT_EQ(JavaBridge::callStatic<int>(kBridge, "logEvent", std::string("x")), 0);
}

TEST_F(JavaBridgeTest, AMissReturnsZeroValuesAndLogsTheLookupFailure) {
    EXPECT_EQ(JavaBridge::callStatic<std::string>(kBridge, "getVersion"), "");
    EXPECT_EQ(JavaBridge::callStatic<int>(kBridge, "getIntConfig", std::string("enable_tutorial")), 0);
    EXPECT_FALSE(JavaBridge::callStatic<bool>(kBridge, "isSubjectToGDPR"));
    EXPECT_EQ(JavaBridge::callStatic<std::int64_t>(kBridge, "getFreeDiskSpaceInBytes"), 0);
    EXPECT_EQ(JavaBridge::callStatic<float>(kBridge, "getScaledTouchSlop"), 0.0f);
    EXPECT_EQ(JavaBridge::callStatic<double>(kBridge, "d"), 0.0);
    // A plain vector result cannot tell a missing array from an empty one. The next line asks for
    // the same method as JavaIntArray, which can, and gets no value.
    EXPECT_TRUE(JavaBridge::callStatic<std::vector<int>>(JavaBridge::kEngineSupportClass, "getSafeInsets").empty());
    EXPECT_FALSE(JavaBridge::callStatic<JavaIntArray>(JavaBridge::kEngineSupportClass, "getSafeInsets").has_value());
    EXPECT_TRUE(JavaBridge::callStaticWithSignature<Data>(kBridge, "readZipEntry", "(Ljava/lang/String;)[B",
                                                          std::string("assets/a.bin"))
                    .isNull());
    JavaBridge::callStatic(kBridge, "vibrate", 20);
    EXPECT_TRUE(logs().contains("JavaBridge: Failed to find class com/vornix/fenwa/Fenwa"));

    // One registered method is enough to make the class known. The next failing call then gets
    // past the class lookup and reports the method and its signature instead.
    JavaBridge::registerStaticMethod(kBridge, "getModel", "()Ljava/lang/String;",
                                     [](const auto&) -> JavaValue { return JavaString("desk"); });
    // Drops the lines of the earlier misses, so the match below can come only from the next call.
    logs().clear();
    JavaBridge::callStatic(kBridge, "vibrate", 20);
    EXPECT_TRUE(logs().contains("Failed to find static method id of vibrate (signature (I)V)"));
}

TEST_F(JavaBridgeTest, NullTextStaysNullAndEmptyStaysEmpty) {
    // Starts with a value, so finding it without one later proves that the handler ran and was
    // given null.
    JavaString received = JavaString("unset");
    JavaBridge::registerStaticMethod(kBridge, "getAdjustEventToken", "(Ljava/lang/String;)Ljava/lang/String;",
                                     [&](const std::vector<JavaValue>& args) -> JavaValue {
                                         received = std::get<JavaString>(args.at(0));
                                         // Null and "" are different JavaString values, so the
                                         // handler can answer each in its own way: a token, an
                                         // empty text or null.
                                         if (received == JavaString("known"))
                                             return JavaString("tok1");
                                         if (received == JavaString(""))
                                             return JavaString("");
                                         return JavaString();  // null
                                     });
    // The typed pointer matters: as const char* it yields the string signature the handler is
    // registered under, which a bare nullptr could not.
    const char* nullText = nullptr;
    EXPECT_EQ(JavaBridge::callStatic<JavaString>(kBridge, "getAdjustEventToken", nullText), JavaString());
    EXPECT_FALSE(received.has_value());
    EXPECT_EQ(JavaBridge::callStatic<JavaString>(kBridge, "getAdjustEventToken", std::string("unknown")), JavaString());
    EXPECT_EQ(JavaBridge::callStatic<JavaString>(kBridge, "getAdjustEventToken", std::string("")), JavaString(""));
    EXPECT_EQ(JavaBridge::callStatic<JavaString>(kBridge, "getAdjustEventToken", std::string("known")),
              JavaString("tok1"));
    // Read as plain text, null becomes "".
    EXPECT_EQ(JavaBridge::callStatic<std::string>(kBridge, "getAdjustEventToken", std::string("unknown")), "");
}

TEST_F(JavaBridgeTest, ArraysCrossBothWays) {
    std::vector<JavaValue> seen;
    JavaBridge::registerStaticMethod(kBridge, "vibrateWaveform", "([J[II)V", [&](const auto& args) -> JavaValue {
        seen = args;
        return {};
    });
    JavaBridge::registerStaticMethod(kBridge, "readZipEntry", "(Ljava/lang/String;)[B", [](const auto&) -> JavaValue {
        // The 0 and the 255 would expose code that stops at a zero byte or treats bytes as signed.
        return JavaByteArray(std::vector<unsigned char>{1, 2, 0, 255});
    });
    JavaBridge::callStaticWithSignature(kBridge, "vibrateWaveform", "([J[II)V", std::vector<std::int64_t>{0, 40, 80},
                                        std::vector<int>{0, 255, 0}, -1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(std::get<engine::JavaLongArray>(seen[0]), (std::vector<std::int64_t>{0, 40, 80}));
    EXPECT_EQ(std::get<JavaIntArray>(seen[1]), (std::vector<int>{0, 255, 0}));
    Data bytes = JavaBridge::callStaticWithSignature<Data>(kBridge, "readZipEntry", "(Ljava/lang/String;)[B",
                                                           std::string("assets/x"));
    EXPECT_EQ(bytes.bytes(), (std::vector<unsigned char>{1, 2, 0, 255}));
}

TEST_F(JavaBridgeTest, AnswerOfTheWrongTypeIsTheZeroValueWithALog) {
    JavaBridge::registerStaticMethod(kBridge, "getIntConfig", "(Ljava/lang/String;)I",
                                     [](const auto&) -> JavaValue { return JavaString("12"); });
    EXPECT_EQ(JavaBridge::callStatic<int>(kBridge, "getIntConfig", std::string("k")), 0);
    EXPECT_TRUE(logs().contains("another type"));
}

TEST_F(JavaBridgeTest, RecordingKeepsEveryCallFoundOrNot) {
    // Switched on before the calls, since the list is expected to hold both of them in call order,
    // including the one that finds no handler.
    JavaBridge::setRecording(true);
    JavaBridge::registerStaticMethod(kBridge, "vibrate", "(I)V", [](const auto&) -> JavaValue { return {}; });
    JavaBridge::callStatic(kBridge, "vibrate", 30);
    JavaBridge::callStatic(kBridge, "missing");
    auto calls = JavaBridge::recordedCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "vibrate");
    EXPECT_EQ(calls[0].signature, "(I)V");
    EXPECT_TRUE(calls[0].found);
    EXPECT_EQ(std::get<std::int32_t>(calls[0].args.at(0)), 30);
    EXPECT_FALSE(calls[1].found);
}

}  // namespace
