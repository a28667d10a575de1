/*
 * Synthesises a sound row as float samples, converts them to 16-bit integers and writes them
 * behind a hand-built WAV header. The row needs at least one note and a positive length; an effect
 * uses only its first note, while a track divides its length equally among all of them.
 */
#include "tools/standin/ToneWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <vector>

namespace standin {
namespace {

constexpr int kSampleRate = 22050;

// WAV numbers are little-endian; writing byte by byte gives that order on any host.
void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

bool writeTone(const SoundRow& row, const std::string& outputDir) {
    // The product is an int, which holds up to 97391 milliseconds. 500 milliseconds give 11025
    // samples.
    const int total = kSampleRate * row.milliseconds / 1000;
    std::vector<float> samples(static_cast<std::size_t>(total), 0.0f);
    const double twoPi = 2.0 * std::numbers::pi;
    if (!row.track) {
        const double f = row.notes.front();
        for (int i = 0; i < total; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            const double attack = std::min(1.0, t / 0.005);
            // The exponential alone would stop at about 0.018; the linear factor brings the end
            // down to silence, so the cut is not heard.
            const double decay =
                std::exp(-4.0 * static_cast<double>(i) / total) * (1.0 - static_cast<double>(i) / total);
            const double tone = std::sin(twoPi * f * t) + 0.3 * std::sin(twoPi * 2.0 * f * t);
            samples[static_cast<std::size_t>(i)] = static_cast<float>(0.45 * attack * decay * tone);
        }
    } else {
        const int noteLength = total / static_cast<int>(row.notes.size());
        const double noteSeconds = static_cast<double>(noteLength) / kSampleRate;
        for (std::size_t n = 0; n < row.notes.size(); ++n) {
            // A whole number of cycles per note: every note starts and ends at phase 0.
            const double cycles = std::max(1.0, std::round(row.notes[n] * noteSeconds));
            const double f = cycles / noteSeconds;
            for (int i = 0; i < noteLength; ++i) {
                const double t = static_cast<double>(i) / kSampleRate;
                const double edge = std::min({1.0, t / 0.01, (noteSeconds - t) / 0.01});
                const double tone = std::sin(twoPi * f * t) + 0.25 * std::sin(twoPi * 2.0 * f * t);
                samples[n * noteLength + static_cast<std::size_t>(i)] = static_cast<float>(0.3 * edge * tone);
            }
        }
        // Drops the samples left over by the integer division, which would be a silent gap at the
        // loop: 22050 samples over four notes become 22048.
        samples.resize(noteLength * row.notes.size());
    }

    std::string data;
    // Clamping first keeps the rounded value within 16 bits. The signed step gives negatives their
    // two's complement form: -1 is stored as 0x8001.
    for (float s : samples)
        put16(data, static_cast<std::uint16_t>(
                        static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    std::string wav = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    put32(wav, static_cast<std::uint32_t>(36 + data.size()));
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, 1);  // PCM
    put16(wav, 1);  // mono
    put32(wav, kSampleRate);
    // Bytes per second, then bytes per sample frame, then bits per sample; all three must change
    // together with the sample format.
    put32(wav, kSampleRate * 2);
    put16(wav, 2);
    put16(wav, 16);
    wav += "data";
    put32(wav, static_cast<std::uint32_t>(data.size()));
    wav += data;

    const std::filesystem::path path = std::filesystem::path(outputDir) / row.name;
    std::error_code ec;
    // The error code is not examined, because a missing folder shows up as a failed stream below.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out << wav;
    if (!out) {
        std::fprintf(stderr, "standin: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace standin
