/*
 * Turns FFmpeg's negative results into exceptions, closes and frees output contexts, and sets the
 * libraries' process-wide limits.
 */
#include "media/AvHandles.h"

#include <mutex>

#include "media/MediaError.h"

extern "C" {
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace vemlo {

void TOutputFormatDeleter::operator()(AVFormatContext* context) const {
  // avio_closep accepts a null pb and nulls it after closing, so a context that was never opened
  // or is already closed passes through here.
  if (context->oformat && !(context->oformat->flags & AVFMT_NOFILE)) avio_closep(&context->pb);
  avformat_free_context(context);
}

std::string AvErrorText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

int AvCheck(int error, const std::string& what) {
  if (error < 0) throw EMediaError(what + ": " + AvErrorText(error));
  return error;
}

void SetUpAvLibraries() {
  static std::once_flag once;
  std::call_once(once, [] {
    av_log_set_level(AV_LOG_QUIET);
    av_max_alloc(MaxAvAllocation);
  });
}

}  // namespace vemlo
