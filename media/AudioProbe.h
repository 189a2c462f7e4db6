#pragma once

#include <deque>
#include <string>

#include "media/AvHandles.h"

namespace vemlo {

// Whether muxer writes a stream of parameters as it is, with the
// compliance a video is written with. avformat_query_codec only says the
// muxer has a tag for the codec; its header says whether it writes it:
// mp4 has a tag for FLAC but wants experimental features allowed for it.
bool MuxerTakes(const AVOutputFormat& muxer, const AVCodecParameters& parameters,
                AVRational timeBase);

// The first packets of a sound and how they decode, to know before a video
// is made that the sound is one: random bytes that FFmpeg takes for MP3
// have a stream, but none of its packets decode.
struct TSoundProbe {
  std::deque<TPacketPtr> Packets;  // read from the start, to be used first
  int Decoded = 0;                 // packets that gave sound
  int Failed = 0;                  // packets the decoder refused
  int LastError = 0;               // the decoder's last refusal
};

// Reads stream's packets from format's start and decodes them until about
// a second of sound has come out, the file ends, or a few dozen packets
// were read. Raises EMediaError when the file cannot be read.
TSoundProbe ProbeSound(AVFormatContext& format, const AVStream& stream, const AVCodec& decoder);

// What is wrong with the probed sound of codec ("its mp3 sound does not
// decode: ...", "... is empty"), or "" when it is a sound: some of its
// first packets decode and no more are refused, so that a damaged packet
// does not refuse a file.
std::string SoundProbeFault(const TSoundProbe& probe, const std::string& codec);

}  // namespace vemlo
