#pragma once

// libjpeg's error handling for the JPEG decoder and encoder alike; used only
// inside codecs/, since it brings in jpeglib.h.
//
// libjpeg reports a fatal error by calling error_exit, which must not return.
// Throwing a C++ exception from there would unwind through libjpeg-turbo's C
// frames; that happens to work where the C library was built with unwind
// tables, but nothing promises it, and a frame without them ends the process.
// So error_exit longjmps instead, back to the setjmp in RunJpegStep.
//
// longjmp is sound in C++ only when no skipped frame holds an object with a
// non-trivial destructor. The frames it skips are libjpeg's own (C) and the
// small step lambdas given to RunJpegStep, which may hold only references,
// pointers and integers. Everything that owns something (libjpeg's
// compressor or decompressor, the pixels, the row buffer) lives in the
// caller's frame above the setjmp and is released by its destructor however
// the steps end. A failed step leaves the message behind, and the caller
// raises the ECodecError outside every C frame.

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <string>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace vemlo {

// libjpeg sees only Pub; the callbacks reach the rest through it.
struct TJpegErrors {
  jpeg_error_mgr Pub;
  std::jmp_buf Jump;
  int Code;
  // libjpeg's own words for Code, with its parameters filled in; kept in a
  // plain buffer, because the error callback must not allocate.
  char Text[JMSG_LENGTH_MAX];
};

// Sets up errors as the error manager to give libjpeg (errors.Pub). Nothing
// is printed and nothing ends the process: a fatal error, and the warning
// that data ended early (JWRN_JPEG_EOF: libjpeg's memory source would go on
// as if the file ended there), longjmp back to RunJpegStep. Other warnings
// are counted and passed over.
void InitJpegErrors(TJpegErrors& errors);

// The errors set up by InitJpegErrors for this compressor or decompressor.
TJpegErrors& JpegErrorsOf(j_common_ptr info);

// "JPEG error #<code>: <libjpeg's text>" for the error that ended a step.
std::string JpegErrorMessage(const TJpegErrors& errors);

// Runs step, which calls into libjpeg, with error_exit's longjmp target set.
// Returns false when libjpeg gave up; the reason is in errors. Neither this
// frame nor step may hold an object with a destructor (see the top).
template <typename TStep>
bool RunJpegStep(TJpegErrors& errors, const TStep& step) {
  if (setjmp(errors.Jump) != 0) return false;
  step();
  return true;
}

}  // namespace vemlo
