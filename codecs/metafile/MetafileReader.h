#pragma once

// MetafileReader: little-endian fields read out of one record, or out of the
// whole file, never past the end of the bytes it was given.

#include <cstdint>
#include <span>
#include <string>

#include "codecs/CodecError.h"

namespace vemlo {

class TMetafileReader {
 public:
  // where names the bytes in error texts ("EMF record 12 at offset 340").
  TMetafileReader(std::span<const uint8_t> data, std::string where)
      : FData(data), FWhere(std::move(where)) {}

  size_t Size() const { return FData.size(); }
  size_t Position() const { return FPos; }
  size_t Remaining() const { return FData.size() - FPos; }
  void Seek(size_t pos) {
    if (pos > FData.size()) Fail(pos, 0);
    FPos = pos;
  }
  void Skip(size_t count) { Seek(Need(count)); }

  uint8_t U8() { return FData[Need(1) - 1]; }
  uint16_t U16() {
    const size_t end = Need(2);
    return uint16_t(FData[end - 2] | FData[end - 1] << 8);
  }
  int16_t I16() { return int16_t(U16()); }
  uint32_t U32() {
    const size_t end = Need(4);
    return uint32_t(FData[end - 4]) | uint32_t(FData[end - 3]) << 8 |
           uint32_t(FData[end - 2]) << 16 | uint32_t(FData[end - 1]) << 24;
  }
  int32_t I32() { return int32_t(U32()); }
  float F32() {
    const uint32_t bits = U32();
    float f;
    static_assert(sizeof f == sizeof bits);
    __builtin_memcpy(&f, &bits, sizeof f);
    return f;
  }

  // count bytes at the current position, which moves past them.
  std::span<const uint8_t> Bytes(size_t count) {
    const size_t end = Need(count);
    return FData.subspan(end - count, count);
  }
  // count bytes at offset from the start, without moving.
  std::span<const uint8_t> BytesAt(size_t offset, size_t count) const {
    if (offset > FData.size() || count > FData.size() - offset) Fail(offset, count);
    return FData.subspan(offset, count);
  }

  // An error about these bytes, located by FWhere.
  [[noreturn]] void Fail(const std::string& what) const { throw ECodecError(FWhere + ": " + what); }

 private:
  // The end of the next count bytes; raises when they are not all there.
  size_t Need(size_t count) {
    if (count > FData.size() - FPos) Fail(FPos, count);
    FPos += count;
    return FPos;
  }
  [[noreturn]] void Fail(size_t pos, size_t count) const {
    Fail("needs " + std::to_string(count) + " bytes at byte " + std::to_string(pos) +
         " but has only " + std::to_string(FData.size()));
  }

  std::span<const uint8_t> FData;
  std::string FWhere;
  size_t FPos = 0;
};

}  // namespace vemlo
