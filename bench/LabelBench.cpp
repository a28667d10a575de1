// Laying out long label texts of N characters at a width of 600: cut to one line, and wrapped into lines,
// beside one decoding and measurement of the whole text with the label's own font face (the floor: every
// character read once). Each iteration changes the text's last character, so the label lays out again.

#include "engine/base/AutoreleasePool.h"
#include "engine/render/FontFace.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace engine;

constexpr float kWidth = 600.0f;
constexpr float kFontSize = 32.0f;

/// Words of varied lengths, as in a long description, to `count` characters (ASCII, so bytes are characters).
std::string prose(int count) {
    static const char* const kWords[] = {"tap",    "the",    "blocks", "to",    "clear", "a",   "row",   "or",
                                         "column", "before", "the",    "board", "fills", "up",  "combo", "streak",
                                         "bonus",  "coins",  "levels", "daily", "wheel", "spin"};
    std::string text;
    for (std::size_t i = 0; static_cast<int>(text.size()) < count; ++i) {
        text += kWords[(i * 7 + i / 5) % std::size(kWords)];
        text += ' ';
    }
    text.resize(static_cast<std::size_t>(count));
    text.back() = 'x';
    return text;
}

/// Two texts of `count` characters that differ in their last one.
struct Texts {
    explicit Texts(int count) : first(prose(count)), second(first) { second.back() = 'y'; }
    std::string first;
    std::string second;
};

Label* makeLabel() {
    Director::shared();
    Label* label = Label::createWithTTF("", "fonts/Roboto-Regular.ttf", kFontSize);
    label->retain();
    AutoreleasePool::shared()->clear();
    return label;
}

void perCharacter(benchmark::State& state) {
    state.counters["per_char"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void layOut(benchmark::State& state, Label* label) {
    const Texts texts(static_cast<int>(state.range(0)));
    label->setString(texts.second);
    benchmark::DoNotOptimize(label->getContentSize());  // loads the font and its advances
    int i = 0;
    for (auto _ : state) {
        label->setString(++i % 2 ? texts.first : texts.second);
        benchmark::DoNotOptimize(label->getContentSize().width);
    }
    state.counters["lines"] = static_cast<double>(label->getStringNumLines());
    perCharacter(state);
    label->release();
}

void BM_LabelCutToOneLine(benchmark::State& state) {
    Label* label = makeLabel();
    label->setDimensions(kWidth, 0.0f);
    label->setOverflow(Label::Overflow::CutSingleLine);
    layOut(state, label);
}
BENCHMARK(BM_LabelCutToOneLine)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_LabelWrapped(benchmark::State& state) {
    Label* label = makeLabel();
    label->setDimensions(kWidth, 0.0f);
    layOut(state, label);
}
BENCHMARK(BM_LabelWrapped)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The reference: the whole text decoded and measured once with the same face and size.
void BM_MeasureWholeTextOnce(benchmark::State& state) {
    Label* label = makeLabel();
    const FontFace* face = FontFace::forFile(label->getFontFilePath());
    const Texts texts(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(face->measure(decodeUtf8(++i % 2 ? texts.first : texts.second), kFontSize));
    perCharacter(state);
    label->release();
}
BENCHMARK(BM_MeasureWholeTextOnce)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
