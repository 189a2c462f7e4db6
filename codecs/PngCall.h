#pragma once

// Shared by the PNG reader and writer; not part of the codecs' interface.

#include <png.h>

#include <csetjmp>
#include <string>

#include "codecs/CodecError.h"

// How libpng's errors reach C++
//
// libpng reports a fatal error through its error callback, which must not
// return. Throwing from there would unwind through libpng's C frames, which
// nothing promises to work; so the callback keeps the message and longjmps,
// through libpng's own png_longjmp, to the setjmp in RunPngStep.
//
// longjmp is sound in C++ only when no skipped frame holds an object with a
// non-trivial destructor. The frames it skips are libpng's (C), the data
// callbacks (which hold nothing) and the step lambdas of the reader and
// writer, which hold only pointers and integers. Everything that owns
// something (libpng's structs, the bitmap, buffers) lives in the frame that
// calls RunPngStep and is released by its destructor however the step ends.

namespace vemlo::png_call {

// libpng's last error message, kept in a plain buffer: the error callback must
// not allocate.
struct TPngErrors {
  char Message[200];
};

// The error and warning callbacks to give png_create_*_struct, with a
// TPngErrors as the error pointer. Errors are kept and longjmp; warnings are
// dropped.
extern "C" void VemloPngError(png_structp png, png_const_charp message);
extern "C" void VemloPngWarning(png_structp png, png_const_charp message);

// Runs step, which calls into libpng, with the error callback's longjmp
// target set. Returns false when libpng gave up; the reason is in the
// TPngErrors given to png_create_*_struct. Neither this frame nor step may
// hold an object with a destructor (see the top).
template <typename TStep>
bool RunPngStep(png_structp png, const TStep& step) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  step();
  return true;
}

[[noreturn]] inline void RaisePngError(const TPngErrors& errors) {
  throw ECodecError(std::string("PNG error: ") + errors.Message);
}

}  // namespace vemlo::png_call
