// vemlo-render --slideshow --audio: sound files made with FFmpeg's encoders,
// the video's sound track read back and decoded.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

#include "codecs/PngEncoder.h"
#include "tests/support/Command.h"
#include "tests/tools/AudioFiles.h"
#include "tests/tools/VideoReader.h"

namespace vemlo {
namespace {

namespace fs = std::filesystem;

// Three pictures, one second each with one-second transitions at 4 fps:
// 20 frames, 5 seconds.
constexpr int VideoFrames = 20;
// Three pictures and the two transitions between them last 3 + 2 = 5 seconds, and 5 * 4 fps gives
// the 20 frames. Both constants depend on VideoArgs and on the number of pictures SetUp writes, so
// change them together.
constexpr double VideoSeconds = 5;
// The leading space matters: the tests append this straight after a file name.
const std::string VideoArgs =
    " --size 160x120 --fps 4 --seconds 1 --transition-seconds 1 --styles 1";

class SlideshowAudio : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sounds = fs::temp_directory_path() / ("vemlo-audio-test-" + std::to_string(::getpid()));
    fs::remove_all(sounds);
    fs::create_directories(sounds);
    test::WriteSine(sounds / "long.m4a", "aac", 10, 44100, 2);
    test::WriteSine(sounds / "long.ogg", "libvorbis", 10, 44100, 2);
    test::WriteSine(sounds / "long.wav", "pcm_s16le", 10, 22050, 1);
    test::WriteSine(sounds / "short.m4a", "aac", 1, 48000, 2);
    test::WriteSine(sounds / "short.wav", "pcm_s16le", 1, 44100, 2);
    test::WriteSine(sounds / "long.flac", "flac", 10, 44100, 2);
    test::WriteSine(sounds / "long.opus", "libopus", 10, 48000, 2);
  }
  static void TearDownTestSuite() { fs::remove_all(sounds); }

  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vemlo-audio-test-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "pictures");
    const TColor colours[] = {0x2020C0, 0x20A020, 0xC04020};
    for (int i = 0; i < 3; ++i) {
      TBitmap picture(160, 120);
      picture.Canvas().SetBrushColor(colours[i]);
      picture.Canvas().FillRect(picture.BoundsRect());
      WritePng(picture, dir / "pictures" / ("p" + std::to_string(i) + ".png"));
    }
  }
  void TearDown() override { fs::remove_all(dir); }

  test::TCommandResult Run(const std::string& args) {
    return test::RunCommand("cd '" + dir.string() + "' && " + VEMLO_RENDER + " " + args, dir);
  }
  // Everything in the folder but the pictures and the command's output.
  std::vector<std::string> Made() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (name != "pictures" && name != "out.txt" && name != "err.txt") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  static fs::path sounds;
  fs::path dir;
};

// A static member that is not inline needs this one definition outside the class, or the program
// would not link.
fs::path SlideshowAudio::sounds;

TEST_F(SlideshowAudio, TheSoundIsCopiedWhenTheContainerTakesItAndEncodedOtherwise) {
  const struct {
    const char* sound;
    const char* out;
    const char* codec;    // the video's sound track
    const char* summary;  // the closing line's end
  } cases[] = {
      {"long.m4a", "show.mp4", "aac", "aac copied"},
      {"long.m4a", "show.mkv", "aac", "aac copied"},
      {"long.m4a", "show.webm", "opus", "aac encoded as opus"},
      {"long.ogg", "show.webm", "vorbis", "vorbis copied"},
      {"long.ogg", "show.mkv", "vorbis", "vorbis copied"},
      {"long.wav", "show.mp4", "aac", "pcm_s16le encoded as aac"},
      {"long.wav", "show.mkv", "pcm_s16le", "pcm_s16le copied"},
      {"long.wav", "show.webm", "opus", "pcm_s16le encoded as opus"},
      // The mp4 muxer has a tag for FLAC but writes it only when told that
      // experimental features may be used.
      {"long.flac", "show.mp4", "aac", "flac encoded as aac"},
      {"long.flac", "show.mkv", "flac", "flac copied"},
      {"long.flac", "show.webm", "opus", "flac encoded as opus"},
      {"long.opus", "show.mp4", "opus", "opus copied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sound) + " into " + c.out);
    const auto r = Run("--slideshow pictures --out " + std::string(c.out) + " --audio " +
                       (sounds / c.sound).string() + VideoArgs);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string ending = std::string("; audio ") + c.summary + "\n";
    ASSERT_GE(r.err.size(), ending.size()) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - ending.size()), ending) << r.err;

    EXPECT_EQ(test::ReadVideoFile(dir / c.out).Frames.size(), size_t(VideoFrames));
    const test::TSoundTrack track = test::ReadSoundTrack(dir / c.out);
    EXPECT_EQ(track.Streams, 1);
    EXPECT_EQ(track.Codec, c.codec);
    // Cut where the video ends, to within one audio frame.
    EXPECT_NEAR(track.End, VideoSeconds, track.Longest);
    EXPECT_NEAR(track.Start, 0, track.Longest);
    // It decodes to as much sound, and to no more than its packets span.
    EXPECT_GE(track.Seconds, VideoSeconds - track.Longest);
    EXPECT_LE(track.Seconds, track.End - track.Start + track.Longest);
    // The sine, at its level of 0.5.
    EXPECT_NEAR(track.Peak, 0.5, 0.1);
    fs::remove(dir / c.out);
  }
}

TEST_F(SlideshowAudio, AShorterSoundJustEnds) {
  const struct {
    const char* sound;
    const char* out;
  } cases[] = {{"short.m4a", "show.mp4"}, {"short.wav", "show.webm"}, {"short.wav", "show.mkv"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sound) + " into " + c.out);
    const auto r = Run("--slideshow pictures --out " + std::string(c.out) + " --audio " +
                       (sounds / c.sound).string() + VideoArgs);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(test::ReadVideoFile(dir / c.out).Frames.size(), size_t(VideoFrames));
    const test::TSoundTrack track = test::ReadSoundTrack(dir / c.out);
    EXPECT_EQ(track.Streams, 1);
    // The track stops near 1 second while the video keeps all 20 frames: the sound is neither
    // repeated nor filled up with silence, and it doesn't shorten the video.
    EXPECT_NEAR(track.End, 1, track.Longest);
    EXPECT_GE(track.Seconds, 1 - track.Longest);
    EXPECT_LE(track.Seconds, track.End - track.Start + track.Longest);
    EXPECT_NEAR(track.Peak, 0.5, 0.1);
  }
}

// Random bytes behind the start of an MP3 file, which FFmpeg takes for one.
void WriteJunkMp3(const fs::path& path, const std::string& start) {
  std::mt19937 random(7);
  std::string bytes = start;
  while (bytes.size() < 100000) bytes += char(random());
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(SlideshowAudio, ABadSoundFileFailsFirstAndWritesNothing) {
  std::ofstream(dir / "song.txt") << "la la la\n";
  std::ofstream(dir / "noise.m4a") << std::string(4096, '\x5a');
  // An ID3 tag and then noise: no sample rate, no channels.
  WriteJunkMp3(dir / "tagged.mp3", std::string("ID3\x03\0\0\0\0\0\0", 10));
  // An MPEG frame header (44.1 kHz stereo at 128 kb/s) and then noise.
  WriteJunkMp3(dir / "junk.mp3", "\xFF\xFB\x90\x64");
  ASSERT_EQ(Run("--slideshow pictures --out silent.mp4" + VideoArgs).exitCode, 0);
  const std::vector<std::string> before = Made();
  const char* const undecodable =
      "its mp3 sound does not decode: Invalid data found when processing input\n";
  const struct {
    const char* audio;
    const char* out;
    std::string says;
  } cases[] = {
      {"missing.m4a", "show.mp4", "no such file\n"},
      {"song.txt", "show.mp4", "not a media file\n"},
      {"noise.m4a", "show.mp4", "not a media file\n"},
      {"silent.mp4", "show.mp4", "no audio stream\n"},
      {"pictures/p0.png", "show.mp4", "no audio stream\n"},
      {"tagged.mp3", "show.mp4", undecodable},
      {"tagged.mp3", "show.mkv", undecodable},
      {"tagged.mp3", "show.webm", undecodable},
      {"junk.mp3", "show.mp4", undecodable},
      {"junk.mp3", "show.mkv", undecodable},
      {"junk.mp3", "show.webm", undecodable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.audio) + " into " + c.out);
    std::ofstream(dir / c.out) << "the old video";
    const auto r =
        Run("--slideshow pictures --out " + std::string(c.out) + " --audio " + c.audio + VideoArgs);
    EXPECT_EQ(r.exitCode, 1);
    // Before any frame: no progress, no notes, only the one line.
    EXPECT_EQ(r.err, "vemlo-render: --audio " + std::string(c.audio) + ": " + c.says);
    std::ifstream old(dir / c.out);
    std::string text;
    std::getline(old, text);
    EXPECT_EQ(text.substr(0, 20), "the old video");
    fs::remove(dir / c.out);
    EXPECT_EQ(Made(), before);
  }
}

// AAC in ADTS frames, the fourth of them overwritten after its header:
// the decoder refuses that one packet and goes on with the next.
TEST_F(SlideshowAudio, ASoundWithADamagedPacketIsTaken) {
  test::WriteSine(dir / "sound.aac", "aac", 10, 44100, 2);
  std::string bytes;
  {
    std::ifstream in(dir / "sound.aac", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::size_t at = 0;
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_LT(at + 7, bytes.size());
    const auto* header = reinterpret_cast<const unsigned char*>(&bytes[at]);
    ASSERT_EQ(header[0], 0xFF);
    at += ((header[3] & 3) << 11) | (header[4] << 3) | (header[5] >> 5);
  }
  const auto* header = reinterpret_cast<const unsigned char*>(&bytes[at]);
  const std::size_t length = ((header[3] & 3) << 11) | (header[4] << 3) | (header[5] >> 5);
  for (std::size_t i = 7; i < length; ++i) bytes[at + i] = char(0xA5 ^ i);
  std::ofstream(dir / "damaged.aac", std::ios::binary) << bytes;

  for (const char* out : {"show.mp4", "show.webm"}) {
    SCOPED_TRACE(out);
    const auto r =
        Run("--slideshow pictures --out " + std::string(out) + " --audio damaged.aac" + VideoArgs);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const test::TSoundTrack track = test::ReadSoundTrack(dir / out);
    EXPECT_EQ(track.Streams, 1);
    EXPECT_NEAR(track.End, VideoSeconds, track.Longest);
    EXPECT_GE(track.Seconds, VideoSeconds - 2 * track.Longest);
  }
}

// A file size limit the sound outgrows: the write fails with one line that
// names the video, and leaves nothing. The sound is uncompressed and copied
// into .mkv, and x264 holds back its first 40 frames (of a picture each
// second here): the muxer writes the sound alone once it has more than ten
// seconds of it queued, so that the write which fails is the sound's.
TEST_F(SlideshowAudio, AFailedWriteNamesTheVideo) {
  test::WriteSine(dir / "sound.wav", "pcm_s16le", 30, 22050, 1);
  const std::vector<std::string> before = Made();
  const auto r = test::RunCommand(
      "cd '" + dir.string() + "' && trap '' XFSZ && ulimit -f 64 && " + VEMLO_RENDER +
          " --slideshow pictures --out show.mkv --audio sound.wav --size 160x120 --fps 1"
          " --seconds 15 --transition-seconds 1 --styles 1",
      dir);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "vemlo-render: Cannot write 'show.mkv': File too large\n");
  EXPECT_EQ(Made(), before);
}

}  // namespace
}  // namespace vemlo
