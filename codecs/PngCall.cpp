/*
 * Keeps libpng's error text in the caller's TPngErrors and jumps out; drops warnings.
 */
#include "codecs/PngCall.h"

#include <cstring>

namespace vemlo::png_call {

extern "C" void VemloPngError(png_structp png, png_const_charp message) {
  auto* errors = static_cast<TPngErrors*>(png_get_error_ptr(png));
  std::strncpy(errors->Message, message != nullptr ? message : "unknown error",
               sizeof errors->Message - 1);
  // strncpy adds no terminator when the message fills all 199 bytes.
  errors->Message[sizeof errors->Message - 1] = '\0';
  png_longjmp(png, 1);
}

extern "C" void VemloPngWarning(png_structp, png_const_charp) {}

}  // namespace vemlo::png_call
