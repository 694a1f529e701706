/*
 * Checks the generated move sound, from its samples to the file on disk. WoodenClick makes the
 * samples, WavFileBytes puts a 44-byte header before them, and EnsureMoveSound stores the result
 * as velm1.wav unless that file is already there. The header is read back field by field at its
 * byte offsets.
 */
#include "shell/move_sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::ReadFile;
using testing::TemporaryFolder;
using testing::WriteFile;

// Starts at the highest byte so that the first one ends up lowest: the bytes 01 02 give 0x0201.
// The cast to an unsigned byte keeps values from 0x80 up from being sign-extended.
std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

double Energy(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return sum;
}

TEST(MoveSound, IsAShortMonoPcmWaveThatDiesAway) {
  const PcmSound click = WoodenClick();
  const std::string wav = WavFileBytes(click);
  ASSERT_EQ(wav.size(), 44 + 2 * click.samples.size());
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  // The RIFF size leaves out its own 8 bytes.
  EXPECT_EQ(LittleEndian(wav, 4, 4), wav.size() - 8);
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(LittleEndian(wav, 20, 2), 1u) << "PCM";
  EXPECT_EQ(LittleEndian(wav, 22, 2), 1u) << "mono";
  EXPECT_EQ(LittleEndian(wav, 24, 4), static_cast<std::uint32_t>(click.sample_rate));
  EXPECT_EQ(LittleEndian(wav, 28, 4), static_cast<std::uint32_t>(click.sample_rate * 2));
  EXPECT_EQ(LittleEndian(wav, 34, 2), 16u);
  EXPECT_EQ(wav.substr(36, 4), "data");
  EXPECT_EQ(LittleEndian(wav, 40, 4), 2 * click.samples.size());
  // Samples take two bytes each, so sample 10 starts 20 bytes into the data. The cast brings back
  // its sign.
  EXPECT_EQ(static_cast<std::int16_t>(LittleEndian(wav, 44 + 20, 2)), click.samples[10]);

  // A click, not a tone: well under 0.1 s, loud at the start, silent at the end.
  const std::size_t n = click.samples.size();
  EXPECT_LT(static_cast<double>(n) / click.sample_rate, 0.1);
  int peak = 0;
  for (std::int16_t s : click.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_GT(peak, 10000);
  EXPECT_LT(peak, 32767) << "no clipping";
  // The last quarter must hold less than a thousandth of the first quarter's energy.
  EXPECT_LT(Energy(click.samples, 3 * n / 4, n), Energy(click.samples, 0, n / 4) / 1000);
  EXPECT_EQ(WoodenClick().samples, click.samples) << "every folder gets the same file";
}

TEST(MoveSound, IsWrittenOnlyWhenMissing) {
  TemporaryFolder folder;
  std::string error;
  ASSERT_TRUE(EnsureMoveSound(folder.path(), error)) << error;
  EXPECT_EQ(ReadFile(folder / "velm1.wav"), WavFileBytes(WoodenClick()));

  // Different content shows that an existing file is not overwritten.
  WriteFile(folder / "velm1.wav", "the user's own sound");
  EXPECT_TRUE(EnsureMoveSound(folder.path(), error));
  EXPECT_EQ(ReadFile(folder / "velm1.wav"), "the user's own sound");
  EXPECT_FALSE(std::filesystem::exists(folder / "velm1.wav.part"));
}

}  // namespace
}  // namespace velmora
