#include "shell/move_sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <system_error>

#include "shell/write_fully.h"

namespace velmora {

namespace {

constexpr int kSampleRate = 22050;
constexpr double kLengthSeconds = 0.045;
constexpr double kAttackSeconds = 0.0006;
// How fast the parts die away: the noise of the impact first, the body of
// the board a little later.
constexpr double kNoiseDecaySeconds = 0.0035;
constexpr double kToneDecaySeconds = 0.008;
constexpr double kLowToneHz = 520.0;
constexpr double kHighToneHz = 1480.0;
constexpr double kPeakShare = 0.7;  // of full scale, leaving headroom

// A fixed pseudo-random sequence in [-1, 1], so that every program folder
// gets the same file.
class NoiseSource {
 public:
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
  }

 private:
  std::uint32_t state_ = 0x5EED1234u;
};

void AppendLittleEndian(std::string& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

PcmSound WoodenClick() {
  const int count = static_cast<int>(kSampleRate * kLengthSeconds);
  std::vector<double> wave(static_cast<std::size_t>(count));
  NoiseSource noise;
  double smoothed = 0.0;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // A one-pole low-pass takes the hiss out of the noise: wood thuds.
    smoothed += 0.35 * (noise.Next() - smoothed);
    const double impact = smoothed * std::exp(-t / kNoiseDecaySeconds);
    const double body = (0.6 * std::sin(2 * std::numbers::pi * kLowToneHz * t) +
                         0.3 * std::sin(2 * std::numbers::pi * kHighToneHz * t)) *
                        std::exp(-t / kToneDecaySeconds);
    const double attack = std::min(1.0, t / kAttackSeconds);
    wave[static_cast<std::size_t>(i)] = attack * (impact + body);
  }
  double peak = 0.0;
  for (double value : wave) peak = std::max(peak, std::abs(value));
  const double scale = peak > 0 ? kPeakShare * 32767.0 / peak : 0.0;

  PcmSound sound;
  sound.sample_rate = kSampleRate;
  sound.samples.reserve(wave.size());
  for (double value : wave) sound.samples.push_back(static_cast<std::int16_t>(std::lround(value * scale)));
  return sound;
}

std::string WavFileBytes(const PcmSound& sound) {
  constexpr int kChannels = 1;
  constexpr int kBytesPerSample = 2;
  const auto data_bytes = static_cast<std::uint32_t>(sound.samples.size() * kBytesPerSample);
  std::string bytes;
  bytes.reserve(44 + data_bytes);
  bytes.append("RIFF");
  AppendLittleEndian(bytes, 36 + data_bytes, 4);
  bytes.append("WAVE");
  bytes.append("fmt ");
  AppendLittleEndian(bytes, 16, 4);  // the size of a PCM format chunk
  AppendLittleEndian(bytes, 1, 2);   // PCM
  AppendLittleEndian(bytes, kChannels, 2);
  AppendLittleEndian(bytes, static_cast<std::uint32_t>(sound.sample_rate), 4);
  AppendLittleEndian(bytes, static_cast<std::uint32_t>(sound.sample_rate * kChannels * kBytesPerSample), 4);
  AppendLittleEndian(bytes, kChannels * kBytesPerSample, 2);
  AppendLittleEndian(bytes, 8 * kBytesPerSample, 2);
  bytes.append("data");
  AppendLittleEndian(bytes, data_bytes, 4);
  for (std::int16_t sample : sound.samples) AppendLittleEndian(bytes, static_cast<std::uint16_t>(sample), 2);
  return bytes;
}

bool EnsureMoveSound(const std::filesystem::path& folder, std::string& error) {
  const std::filesystem::path file = folder / kMoveSoundFileName;
  std::error_code ignored;
  if (std::filesystem::exists(file, ignored)) return true;
  // Written beside the target and renamed, so that a crash never leaves
  // half a sound that a later start would take as present.
  const std::filesystem::path partial = folder / (std::string(kMoveSoundFileName) + ".part");
  if (!write_whole_file(partial, WavFileBytes(WoodenClick()), error)) {
    std::filesystem::remove(partial, ignored);
    return false;
  }
  std::filesystem::rename(partial, file, ignored);
  if (ignored) {
    error = "cannot write " + file.string();
    std::filesystem::remove(partial, ignored);
    return false;
  }
  return true;
}

}  // namespace velmora
