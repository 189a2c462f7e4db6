#include "effects/FadePivot.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#if defined(__SSE2__) || defined(__x86_64__)
#include <immintrin.h>
#endif

namespace vemlo {

namespace {

void RequireDestCovers(const TBitmap& Dest, const TBitmap& Source) {
  if (Dest.Width() < Source.Width() || Dest.Height() < Source.Height())
    throw ERasterError("Destination bitmap smaller than its source");
}

// ---- Blend ------------------------------------------------------------------

constexpr TPixel FourthByte = 0xFF000000u;

TPixel BlendPixel(TPixel d, TPixel s, unsigned percent) {
  const auto byte = [&](int shift) {
    const unsigned db = (d >> shift) & 0xFF, sb = (s >> shift) & 0xFF;
    return TPixel((db * (100 - percent) + sb * percent) / 100) << shift;
  };
  return (d & FourthByte) | byte(16) | byte(8) | byte(0);
}

#if defined(__SSE2__)
// Blends the first pixels of a row four at a time, bytes widened to 16-bit
// lanes, and returns how many it did. The fourth byte is weighted 100 : 0,
// so it comes back as it was. A weighted sum is at most 255 x 100 = 25500,
// and for every n up to 43690 n div 100 equals (n x 41944) >> 22: the high
// half of the 16-bit product, shifted right by 6.
int BlendFourAtATime(TPixel* out, const TPixel* d, const TPixel* s, int count, unsigned percent) {
  const short keep = short(100 - percent), take = short(percent);
  const __m128i keepWeights = _mm_setr_epi16(keep, keep, keep, 100, keep, keep, keep, 100);
  const __m128i takeWeights = _mm_setr_epi16(take, take, take, 0, take, take, take, 0);
  const __m128i divideBy100 = _mm_set1_epi16(short(41944));
  const __m128i zero = _mm_setzero_si128();
  const auto blendTwoPixels = [&](__m128i dv, __m128i sv) {
    const __m128i sum =
        _mm_add_epi16(_mm_mullo_epi16(dv, keepWeights), _mm_mullo_epi16(sv, takeWeights));
    return _mm_srli_epi16(_mm_mulhi_epu16(sum, divideBy100), 6);
  };
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    const __m128i low = blendTwoPixels(_mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi8(sv, zero));
    const __m128i high = blendTwoPixels(_mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi8(sv, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(low, high));
  }
  return x;
}
#else
int BlendFourAtATime(TPixel*, const TPixel*, const TPixel*, int, unsigned) {
  return 0;
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The same sums eight pixels at a time: d's and s's bytes interleaved, each
// pair multiplied by its two weights and added in one instruction
// (maddubs: unsigned bytes times signed ones, both weights being at most
// 100), then divided as above.
__attribute__((target("avx2"))) inline __m256i BlendPairs(__m256i pairs, __m256i weights) {
  const __m256i sums = _mm256_maddubs_epi16(pairs, weights);
  return _mm256_srli_epi16(_mm256_mulhi_epu16(sums, _mm256_set1_epi16(short(41944))), 6);
}

__attribute__((target("avx2"))) int BlendEightAtATime(TPixel* out, const TPixel* d, const TPixel* s,
                                                      int count, unsigned percent) {
  const char keep = char(100 - percent), take = char(percent);
  const __m256i weights = _mm256_setr_epi8(
      keep, take, keep, take, keep, take, 100, 0, keep, take, keep, take, keep, take, 100, 0, keep,
      take, keep, take, keep, take, 100, 0, keep, take, keep, take, keep, take, 100, 0);
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
    // Unpacking and packing both work within each 128-bit half, so the
    // pixels come back in their order.
    const __m256i low = BlendPairs(_mm256_unpacklo_epi8(dv, sv), weights);
    const __m256i high = BlendPairs(_mm256_unpackhi_epi8(dv, sv), weights);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_packus_epi16(low, high));
  }
  return x;
}

bool CanBlendEightAtATime() {
  static const bool hasAvx2 = __builtin_cpu_supports("avx2");
  return hasAvx2;
}
#else
int BlendEightAtATime(TPixel*, const TPixel*, const TPixel*, int, unsigned) {
  return 0;
}
bool CanBlendEightAtATime() {
  return false;
}
#endif

// out may be d itself.
void BlendRow(TPixel* out, const TPixel* d, const TPixel* s, int count, unsigned percent) {
  int x = CanBlendEightAtATime() ? BlendEightAtATime(out, d, s, count, percent) : 0;
  x += BlendFourAtATime(out + x, d + x, s + x, count - x, percent);
  for (; x < count; ++x) out[x] = BlendPixel(d[x], s[x], percent);
}

// ---- Rotation ---------------------------------------------------------------
//
// Measured from Source's left and bottom edges, the 16.16 sums of destination
// pixel (x, y) are
//   a = u Kc - v Ks + PX x 65536  and  b = u Ks + v Kc + PY x 65536,
// so that sx = a >> 16 and sb = b >> 16, and its source lies inside Source
// exactly when 0 <= a < W x 65536 and 0 <= b < H x 65536. Along a row u grows
// by one per column, so a and b grow by Kc and Ks: the columns whose source
// lies inside form one interval per row, found by solving those bounds for x,
// and only that interval is visited, with no test per pixel.

// Divisions of a 64-bit value by a positive one, rounded down and up.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - (a % b != 0 && a < 0);
}
int64_t CeilDiv(int64_t a, int64_t b) {
  return a / b + (a % b != 0 && a > 0);
}

// Columns First to Last of a destination row, none when First > Last, and
// the sums a and b at column First.
struct TRowWalk {
  int64_t First, Last, A, B;
};

// The columns of walk at which low <= start + x k <= high.
TRowWalk Within(TRowWalk walk, int64_t start, int64_t k, int64_t low, int64_t high) {
  if (k > 0) {
    walk.First = std::max(walk.First, CeilDiv(low - start, k));
    walk.Last = std::min(walk.Last, FloorDiv(high - start, k));
  } else if (k < 0) {
    walk.First = std::max(walk.First, CeilDiv(start - high, -k));
    walk.Last = std::min(walk.Last, FloorDiv(start - low, -k));
  } else if (start < low || start > high) {
    walk.Last = walk.First - 1;
  }
  return walk;
}

// One frame's turn of Source.
struct TTurn {
  const TPixel* Source;
  int64_t W, H, Kc, Ks;

  // Source row H - 1 - sb, column sx.
  int64_t SourceIndex(int64_t a, int64_t b) const { return (H - 1 - (b >> 16)) * W + (a >> 16); }

  // A row's sources lie on a slanted line through Source that steps to
  // another source row every 65536 / |Ks| columns, which the processor does
  // not foresee. The next rows' sources lie along the same line a few source
  // rows further on, so the loops prefetch, every 8 columns, the source of
  // the pixel RowsAhead rows below, which then is in the cache when its turn
  // comes. Near the picture's edges that pixel may lie outside Source; the
  // nearest pixel inside is taken instead. The loops call __builtin_prefetch
  // themselves: GCC takes a helper around it for one without effects and
  // drops the call.
  static constexpr int64_t RowsAhead = 4;
  // About how far the source of the pixel RowsAhead rows below lies from
  // this pixel's, in Source's pixels.
  int64_t AheadOffset() const {
    return ((RowsAhead * Kc + 32768) >> 16) * W + ((RowsAhead * Ks + 32768) >> 16);
  }
  const TPixel* Ahead(int64_t a, int64_t b) const {
    const int64_t index = SourceIndex(a + RowsAhead * Ks, b - RowsAhead * Kc);
    return Source + std::clamp<int64_t>(index, 0, W * H - 1);
  }
};

void TurnRow(TPixel* dest, const TTurn& turn, TRowWalk walk) {
  for (; walk.First <= walk.Last; ++walk.First, walk.A += turn.Kc, walk.B += turn.Ks) {
    assert(0 <= walk.A && walk.A < turn.W * 65536 && 0 <= walk.B && walk.B < turn.H * 65536);
    if (walk.First % 8 == 0) __builtin_prefetch(turn.Ahead(walk.A, walk.B));
    dest[walk.First] = turn.Source[turn.SourceIndex(walk.A, walk.B)];
  }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The pixels at eight indices, loaded one by one into a register.
__attribute__((target("avx2"))) inline __m256i LoadEightAt(const TPixel* source, __m256i index) {
  const __m128i low = _mm256_castsi256_si128(index), high = _mm256_extracti128_si256(index, 1);
  const uint64_t i01 = uint64_t(_mm_cvtsi128_si64(low)), i23 = uint64_t(_mm_extract_epi64(low, 1));
  const uint64_t i45 = uint64_t(_mm_cvtsi128_si64(high)),
                 i67 = uint64_t(_mm_extract_epi64(high, 1));
  const auto at = [source](uint64_t i) { return int(source[uint32_t(i)]); };
  return _mm256_setr_epi32(at(i01), at(i01 >> 32), at(i23), at(i23 >> 32), at(i45), at(i45 >> 32),
                           at(i67), at(i67 >> 32));
}

// The same with the processor's gather instruction.
__attribute__((target("avx2"))) inline __m256i GatherEightAt(const TPixel* source, __m256i index) {
  return _mm256_i32gather_epi32(reinterpret_cast<const int*>(source), index, 4);
}

// Whether the gather instruction beats eight loads. A frame's turn
// measured 15 to 20 % faster with it on an Intel Xeon, and 10 to 15 %
// slower on an AMD EPYC, whose gather loads its lanes in microcode.
bool GatherIsFast() {
  static const bool intel = __builtin_cpu_is("intel");
  return intel;
}

// Eight columns at a time, the indices worked out in 32-bit lanes and the
// pixels loaded by Load; returns what is left of the row for TurnRow.
// Inside a walk 0 <= a < W x 65536 and 0 <= b < H x 65536, which fit 32
// bits for sides up to 32768.
template <__m256i (*Load)(const TPixel*, __m256i)>
__attribute__((target("avx2"))) TRowWalk TurnEightAtATime(TPixel* dest, const TTurn& turn,
                                                          TRowWalk walk) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i kc = _mm256_set1_epi32(int(turn.Kc)), ks = _mm256_set1_epi32(int(turn.Ks));
  const __m256i width = _mm256_set1_epi32(int(turn.W)), top = _mm256_set1_epi32(int(turn.H - 1));
  __m256i a = _mm256_add_epi32(_mm256_set1_epi32(int(walk.A)), _mm256_mullo_epi32(lane, kc));
  __m256i b = _mm256_add_epi32(_mm256_set1_epi32(int(walk.B)), _mm256_mullo_epi32(lane, ks));
  const int64_t ahead = turn.AheadOffset(), last = turn.W * turn.H - 1;
  for (; walk.First + 7 <= walk.Last;
       walk.First += 8, walk.A += 8 * turn.Kc, walk.B += 8 * turn.Ks) {
    const __m256i row = _mm256_sub_epi32(top, _mm256_srli_epi32(b, 16));
    const __m256i index =
        _mm256_add_epi32(_mm256_mullo_epi32(row, width), _mm256_srli_epi32(a, 16));
    // Near enough to the exact source RowsAhead rows below, and a few
    // instructions where that one takes a dozen.
    __builtin_prefetch(turn.Source +
                       std::clamp<int64_t>(_mm256_cvtsi256_si32(index) + ahead, 0, last));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + walk.First), Load(turn.Source, index));
    a = _mm256_add_epi32(a, _mm256_slli_epi32(kc, 3));
    b = _mm256_add_epi32(b, _mm256_slli_epi32(ks, 3));
  }
  return walk;
}

TRowWalk TurnEightAtATime(TPixel* dest, const TTurn& turn, TRowWalk walk) {
  return GatherIsFast() ? TurnEightAtATime<GatherEightAt>(dest, turn, walk)
                        : TurnEightAtATime<LoadEightAt>(dest, turn, walk);
}

bool CanTurnEightAtATime(const TTurn& turn) {
  static const bool hasAvx2 = __builtin_cpu_supports("avx2");
  return hasAvx2 && turn.W <= 32768 && turn.H <= 32768;
}
#else
TRowWalk TurnEightAtATime(TPixel*, const TTurn&, TRowWalk walk) {
  return walk;
}
bool CanTurnEightAtATime(const TTurn&) {
  return false;
}
#endif

// (n x pi) / 200 in extended precision: a quarter turn at n = 100.
long double PivotAngle(int n) {
  return (long double)n * std::numbers::pi_v<long double> / 200;
}

}  // namespace

void BlendBitmaps(TBitmap& Dest, const TBitmap& Source, int Percent) {
  RequireDestCovers(Dest, Source);
  const unsigned percent = unsigned(std::clamp(Percent, 0, 100));
  for (int y = 0; y < Source.Height(); ++y)
    BlendRow(Dest.RowPixels(y), Dest.RowPixels(y), Source.RowPixels(y), Source.Width(), percent);
}

bool FadeInto(TBitmap& Frame, const TBitmap& Snapshot, const TBitmap& Image, const TRect&, int,
              int Progress) {
  const int w = Frame.Width(), h = Frame.Height();
  if (Snapshot.Width() != w || Snapshot.Height() != h || Image.Width() != w || Image.Height() != h)
    return false;
  const unsigned percent = unsigned(std::clamp(Progress, 0, 100));
  for (int y = 0; y < h; ++y)
    BlendRow(Frame.RowPixels(y), Snapshot.RowPixels(y), Image.RowPixels(y), w, percent);
  Frame.Canvas().NoteDrawn(Frame.BoundsRect());
  return true;
}

TRotationFactors RotationFactors(long double Angle) {
  return {int(std::cos(-Angle) * 65536), int(std::sin(-Angle) * 65536)};
}

namespace {

// RotateBitmap; with covered, the rows' spans of destination pixels it
// writes are added to it.
void Turn(TBitmap& Dest, const TBitmap& Source, int PX, int PY, long double Angle,
          std::vector<TRect>* covered) {
  RequireDestCovers(Dest, Source);
  if (Source.Empty()) return;
  const auto [Kc, Ks] = RotationFactors(Angle);
  const TTurn turn{Source.Pixels(), Source.Width(), Source.Height(), Kc, Ks};
  const bool eightAtATime = CanTurnEightAtATime(turn);
  const int64_t u0 = 1 - int64_t{PX};  // u at column 0
  for (int64_t y = 0; y < turn.H; ++y) {
    const int64_t v = turn.H - PY - y;
    const int64_t a0 = u0 * Kc - v * Ks + int64_t{PX} * 65536;  // a and b at column 0
    const int64_t b0 = u0 * Ks + v * Kc + int64_t{PY} * 65536;
    TRowWalk walk = Within({0, turn.W - 1, 0, 0}, a0, Kc, 0, turn.W * 65536 - 1);
    walk = Within(walk, b0, Ks, 0, turn.H * 65536 - 1);
    if (walk.First > walk.Last) continue;
    if (covered) covered->push_back({int(walk.First), int(y), int(walk.Last) + 1, int(y) + 1});
    walk.A = a0 + walk.First * Kc;
    walk.B = b0 + walk.First * Ks;
    TPixel* dest = Dest.RowPixels(int(y));
    if (eightAtATime) walk = TurnEightAtATime(dest, turn, walk);
    TurnRow(dest, turn, walk);
  }
}

// A pivot drawn straight into Frame, over whatever it holds; the pixels it
// writes are noted on Frame's canvas, so that the snapshot goes only where
// the turned picture leaves the frame.
bool PivotInto(TBitmap& Frame, const TBitmap& Snapshot, const TBitmap& Image, int PX, int PY,
               long double Angle) {
  if (Snapshot.Width() != Frame.Width() || Snapshot.Height() != Frame.Height() ||
      Image.Width() != Frame.Width() || Image.Height() != Frame.Height())
    return false;
  std::vector<TRect> covered;
  covered.reserve(size_t(Frame.Height()));
  Turn(Frame, Image, PX, PY, Angle, &covered);
  Frame.Canvas().NoteDrawn(TRegion::FromRects(covered));
  return true;
}

}  // namespace

void RotateBitmap(TBitmap& Dest, const TBitmap& Source, int PX, int PY, long double Angle) {
  Turn(Dest, Source, PX, PY, Angle, nullptr);
}

void Fade(TBitmap& Display, const TBitmap& Image, const TRect&, int, int Progress) {
  BlendBitmaps(Display, Image, Progress);
}

void PivotFromTopLeft(TBitmap& Display, const TBitmap& Image, const TRect&, int, int Progress) {
  RotateBitmap(Display, Image, -1, -1, PivotAngle(100 - Progress));
}
bool PivotFromTopLeftInto(TBitmap& Frame, const TBitmap& Snapshot, const TBitmap& Image,
                          const TRect&, int, int Progress) {
  return PivotInto(Frame, Snapshot, Image, -1, -1, PivotAngle(100 - Progress));
}

void PivotFromBottomLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int,
                         int Progress) {
  RotateBitmap(Display, Image, -1, R.Bottom, PivotAngle(Progress - 100));
}
bool PivotFromBottomLeftInto(TBitmap& Frame, const TBitmap& Snapshot, const TBitmap& Image,
                             const TRect& R, int, int Progress) {
  return PivotInto(Frame, Snapshot, Image, -1, R.Bottom, PivotAngle(Progress - 100));
}

void PivotFromTopRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int, int Progress) {
  RotateBitmap(Display, Image, R.Right, -1, PivotAngle(Progress - 100));
}
bool PivotFromTopRightInto(TBitmap& Frame, const TBitmap& Snapshot, const TBitmap& Image,
                           const TRect& R, int, int Progress) {
  return PivotInto(Frame, Snapshot, Image, R.Right, -1, PivotAngle(Progress - 100));
}

void PivotFromBottomRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int,
                          int Progress) {
  RotateBitmap(Display, Image, R.Right, R.Bottom, PivotAngle(100 - Progress));
}
bool PivotFromBottomRightInto(TBitmap& Frame, const TBitmap& Snapshot, const TBitmap& Image,
                              const TRect& R, int, int Progress) {
  return PivotInto(Frame, Snapshot, Image, R.Right, R.Bottom, PivotAngle(100 - Progress));
}

}  // namespace vemlo
