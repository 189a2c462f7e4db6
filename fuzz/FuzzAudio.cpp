// A slideshow video's sound track under libFuzzer: hostile bytes opened as
// vemlo-render opens its --audio file (TAudioSource: FFmpeg's demuxers and
// probing), then its first second written into an audio-only video of the
// container the first byte picks, as the video encoder writes it: the packets
// copied, or decoded, resampled and encoded again. Any input may be refused
// with EMediaError; anything else escaping, a crash, a sanitizer report or a
// hang is a bug.
//
// The reader takes a path: the bytes go into a file that has no name
// (O_TMPFILE), reached through /proc/self/fd, so that nothing is left on the
// disk however the process ends. FFmpeg prints nothing (SetUpAvLibraries).

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "media/AudioSource.h"
#include "media/AudioTrack.h"
#include "media/AvHandles.h"
#include "media/MediaError.h"
#include "media/VideoContainer.h"

namespace {

using namespace vemlo;

// A file without a name in the temporary folder, open for the process's life.
class TUnnamedFile {
 public:
  TUnnamedFile() {
    const char* folder = std::getenv("TMPDIR");
    const std::string dir = folder && *folder ? folder : "/tmp";
    FFd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (FFd < 0) {
      // No O_TMPFILE there: a named file, unlinked at once.
      std::string name = dir + "/vemlo-fuzz-XXXXXX";
      FFd = ::mkostemp(name.data(), O_CLOEXEC);
      if (FFd >= 0) ::unlink(name.c_str());
    }
    if (FFd < 0) std::abort();
  }
  TUnnamedFile(const TUnnamedFile&) = delete;
  TUnnamedFile& operator=(const TUnnamedFile&) = delete;
  ~TUnnamedFile() { ::close(FFd); }

  std::filesystem::path Path() const { return "/proc/self/fd/" + std::to_string(FFd); }

  void Fill(const uint8_t* data, size_t size) {
    if (::ftruncate(FFd, 0) != 0) std::abort();
    for (size_t done = 0; done < size;) {
      const ssize_t n = ::pwrite(FFd, data + done, size - done, off_t(done));
      if (n <= 0) std::abort();
      done += size_t(n);
    }
  }

 private:
  int FFd = -1;
};

// The sound track of an audio-only video, written to out.
void WriteTrack(std::unique_ptr<TAudioSource> source, const TVideoContainer& container,
                const std::filesystem::path& out) {
  const std::string url = "file:" + out.string();
  AVFormatContext* raw = nullptr;
  AvCheck(avformat_alloc_output_context2(&raw, nullptr, container.Muxer, url.c_str()), "muxer");
  TOutputFormatPtr format(raw);
  const std::unique_ptr<TAudioTrack> track = MakeAudioTrack(std::move(source), *format, url);
  AvCheck(avio_open(&format->pb, url.c_str(), AVIO_FLAG_WRITE), "open");
  AvCheck(avformat_write_header(format.get(), nullptr), "header");
  track->WriteUntil(500, {1, 1000});
  track->Finish(1000, {1, 1000});
  AvCheck(av_write_trailer(format.get()), "trailer");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TUnnamedFile in, out;
  static const char* const Extensions[] = {".mkv", ".mp4", ".webm"};
  if (size < 1) return 0;
  const std::optional<TVideoContainer> container =
      VideoContainerOf(std::string("show") + Extensions[data[0] % std::size(Extensions)]);
  if (!container) std::abort();
  in.Fill(data + 1, size - 1);
  try {
    auto source = std::make_unique<TAudioSource>(in.Path(), *container);
    if (source->Codec().empty() || source->OutputCodec().empty()) std::abort();
    WriteTrack(std::move(source), *container, out.Path());
  } catch (const EMediaError&) {
  }
  return 0;
}
