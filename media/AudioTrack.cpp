/*
 * Adds the sound's stream to the video's container and passes its packets to the muxer, whichever
 * way they are made.
 */
#include "media/AudioTrack.h"

namespace vemlo {

TAudioTrack::TAudioTrack(AVFormatContext& format, const std::string& out)
    : FFormat(format), FOut(out), FStream(avformat_new_stream(&format, nullptr)) {
  if (!FStream) throw std::bad_alloc();
}

void TAudioTrack::Write(AVPacket& packet, AVRational timeBase) {
  // Writing the header may change the stream's time base, so times are converted for each packet.
  av_packet_rescale_ts(&packet, timeBase, FStream->time_base);
  packet.stream_index = FStream->index;
  packet.pos = -1;
  AvCheck(av_interleaved_write_frame(&FFormat, &packet), "Cannot write '" + FOut + "'");
}

std::unique_ptr<TAudioTrack> MakeAudioTrack(std::unique_ptr<TAudioSource> source,
                                            AVFormatContext& format, const std::string& out) {
  if (source->Copies()) return MakeAudioCopy(std::move(source), format, out);
  return MakeAudioEncoding(std::move(source), format, out);
}

}  // namespace vemlo
