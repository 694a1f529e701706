// The move sound "velm1.wav": a short wooden click the program makes
// itself and puts into its folder when the file is missing, so that a
// fresh folder has a sound without shipping a recording.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

inline constexpr std::string_view kMoveSoundFileName = "velm1.wav";

// Mono 16-bit samples at `sample_rate` per second.
struct PcmSound {
  int sample_rate = 22050;
  std::vector<std::int16_t> samples;
};

// A piece set down on a wooden board: a few milliseconds of low-passed
// noise and two damped low tones, fading out within about 40 ms. The same
// samples on every call.
PcmSound WoodenClick();

// The sound as the bytes of a RIFF WAVE file (PCM, little-endian).
std::string WavFileBytes(const PcmSound& sound);

// Writes the click into `folder` when the file is missing; an existing
// file is left as it is. False (with the reason) when the file is still
// not there afterwards.
bool EnsureMoveSound(const std::filesystem::path& folder, std::string& error);

}  // namespace velmora
