#include "codecs/JpegErrors.h"

#include <jerror.h>

namespace vemlo {
namespace {

[[noreturn]] void Abandon(j_common_ptr info) {
  TJpegErrors& errors = JpegErrorsOf(info);
  errors.Code = errors.Pub.msg_code;
  errors.Pub.format_message(info, errors.Text);
  std::longjmp(errors.Jump, 1);
}

extern "C" {

static void JpegErrorExit(j_common_ptr info) {
  Abandon(info);
}

// Level -1 is a corrupt-data warning, 0 and up are trace messages. A picture
// made up from a cut file is not what the user asked for, so the warning
// for data that ends early ends the work like an error.
static void JpegEmitMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  ++info->err->num_warnings;
  if (info->err->msg_code == JWRN_JPEG_EOF) Abandon(info);
}

static void JpegOutputMessage(j_common_ptr) {}

}  // extern "C"

}  // namespace

void InitJpegErrors(TJpegErrors& errors) {
  jpeg_std_error(&errors.Pub);
  errors.Pub.error_exit = JpegErrorExit;
  errors.Pub.emit_message = JpegEmitMessage;
  errors.Pub.output_message = JpegOutputMessage;
  errors.Code = 0;
  errors.Text[0] = '\0';
}

TJpegErrors& JpegErrorsOf(j_common_ptr info) {
  // Pub is the first member of a standard-layout struct, so the pointers
  // convert both ways.
  return *reinterpret_cast<TJpegErrors*>(info->err);
}

std::string JpegErrorMessage(const TJpegErrors& errors) {
  return "JPEG error #" + std::to_string(errors.Code) + ": " + errors.Text;
}

}  // namespace vemlo
