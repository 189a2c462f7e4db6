// FFmpeg's allocations are bounded: a sound file of a few hundred bytes that
// claims gigabytes is refused or read without them. Each case runs in a
// child process, whose peak memory is measured.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "media/AudioSource.h"
#include "media/MediaError.h"
#include "media/VideoEncoder.h"

namespace vemlo {
namespace {

namespace fs = std::filesystem;

void Put32(std::string& bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes += char((value >> (8 * i)) & 0xFF);
}

// A mono 16-bit PCM WAV of 32 samples at rate, with extra chunks before
// its data.
std::string Wav(uint32_t rate, const std::string& chunks = {}) {
  std::string fmt = "fmt ";
  Put32(fmt, 16);
  fmt += std::string("\x01\x00\x01\x00", 4);  // PCM, one channel
  Put32(fmt, rate);
  Put32(fmt, rate * 2);
  fmt += std::string("\x02\x00\x10\x00", 4);  // 2 bytes a sample, 16 bits
  std::string data = "data";
  Put32(data, 64);
  for (int i = 0; i < 32; ++i) data += std::string{char(i * 8), char(i)};
  const std::string body = "WAVE" + fmt + chunks + data;
  std::string wav = "RIFF";
  Put32(wav, uint32_t(body.size()));
  return wav + body;
}

// An INFO list whose one tag claims 1.7 GB of a file that holds 6 bytes.
std::string HugeInfoTag() {
  std::string list = "LIST";
  Put32(list, 0x70000000);
  list += "INFOISFT";
  Put32(list, 0x67000000);
  return list + std::string("vemlo\0", 6);
}

struct TChildRun {
  int ExitCode = -1;  // 0 done, 1 refused with EMediaError, 2 anything else
  long PeakKiB = 0;
};

TChildRun RunInChild(const std::function<void()>& run) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    int code = 0;
    try {
      run();
    } catch (const EMediaError&) {
      code = 1;
    } catch (...) {
      code = 2;
    }
    ::_exit(code);
  }
  int status = 0;
  rusage usage{};
  TChildRun result;
  if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status))
    result.ExitCode = WEXITSTATUS(status);
  result.PeakKiB = usage.ru_maxrss;
  return result;
}

class AvAllocation : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vemlo-av-allocation-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
  }
  fs::path dir;
};

// Far above what the cases take when bounded (under 100 MiB, sanitizers
// included), far below the 1.7 and 2.1 GB the files make FFmpeg take
// without the bound.
constexpr long GenerousKiB = 768 * 1024;

TEST_F(AvAllocation, ASoundFileClaimingGigabytesIsReadWithoutThem) {
  const struct {
    const char* name;
    std::string bytes;
    const char* video;  // the sound goes into it
  } cases[] = {
      // The WAV reader allocates an INFO tag's claimed length.
      {"info.wav", Wav(8000, HugeInfoTag()), "show.mkv"},
      // Encoded again as Opus at 48 kHz: the resampler's filters for
      // 2046828352 Hz take 2.1 GB.
      {"fast.wav", Wav(2046828352), "show.webm"},
  };
  for (const auto& c : cases) {
    const fs::path sound = Write(c.name, c.bytes);
    const fs::path video = dir / c.video;
    const TChildRun child = RunInChild([&] {
      TVideoSettings settings;
      settings.Width = settings.Height = 16;
      TVideoEncoder encoder(video, settings,
                            std::make_unique<TAudioSource>(sound, *VideoContainerOf(video)));
      encoder.Write(TBitmap(16, 16));
      encoder.Finish();
    });
    EXPECT_TRUE(child.ExitCode == 0 || child.ExitCode == 1) << c.name << ": " << child.ExitCode;
    EXPECT_LT(child.PeakKiB, GenerousKiB) << c.name;
  }
}

TEST_F(AvAllocation, ASampleRateNoSoundHasIsRefusedNamingIt) {
  for (const uint32_t rate : {768001u, 100000001u, 2046828352u}) {
    const fs::path sound = Write("rate.wav", Wav(rate));
    const fs::path video = dir / "show.webm";
    try {
      TAudioSource source(sound, *VideoContainerOf(video));
      ADD_FAILURE() << rate << " Hz was taken";
    } catch (const EMediaError& e) {
      EXPECT_EQ(std::string(e.what()), "its sample rate of " + std::to_string(rate) +
                                           " Hz is beyond the 768000 Hz of any sound: the "
                                           "file is damaged");
    }
  }
  // The highest rate in use is taken.
  EXPECT_NO_THROW(TAudioSource(Write("768k.wav", Wav(768000)), *VideoContainerOf(dir / "s.mkv")));
}

}  // namespace
}  // namespace vemlo
