// The 150 styles in number order: the one place that ties a style number to
// its display name and drawing procedure.

#include "effects/EffectTable.h"

#include "effects/Bars.h"
#include "effects/Blinds.h"
#include "effects/Corner.h"
#include "effects/Curved.h"
#include "effects/Diagonal.h"
#include "effects/Edge.h"
#include "effects/FadePivot.h"
#include "effects/Push.h"
#include "effects/Scatter.h"
#include "effects/Shreds.h"
#include "effects/Sweeps.h"

namespace vemlo {
namespace {

// The mark of the styles whose procedures work on 32-bit pixels themselves.
constexpr bool Uses32BitPixels = true;
// The mark of those that read the frame or write its pixels directly.
constexpr bool ReadsFrame = true;
// The mark of those that draw through many small rectangles.
constexpr bool Fragmented = true;

using H = THorizontalShreds;
using V = TVerticalShreds;

}  // namespace

// One style a line, its number beside it.
// clang-format off
const std::array<TEffect, EffectCount + 1> EffectTable = {{
    {"Custom", nullptr},
    {"Expand from right", ExpandFromRight},  // 1
    {"Expand from left", ExpandFromLeft},  // 2
    {"Slide in from right", SlideInFromRight},  // 3
    {"Slide in from left", SlideInFromLeft},  // 4
    {"Reveal from left", RevealFromLeft},  // 5
    {"Reveal from right", RevealFromRight},  // 6
    {"Expand in from right", ExpandInFromRight},  // 7
    {"Expand in from left", ExpandInFromLeft},  // 8
    {"Expand in to middle", ExpandInToMiddle},  // 9
    {"Expand out from middle", ExpandOutFromMiddle},  // 10
    {"Reveal out from middle", RevealOutFromMiddle},  // 11
    {"Reveal in from sides", RevealInFromSides},  // 12
    {"Expand in from sides", ExpandInFromSides},  // 13
    {"Unroll from left", UnrollFromLeft},  // 14
    {"Unroll from right", UnrollFromRight},  // 15
    {"Build up from right", BuildUpFromRight},  // 16
    {"Build up from left", BuildUpFromLeft},  // 17
    {"Expand from bottom", ExpandFromBottom},  // 18
    {"Expand from top", ExpandFromTop},  // 19
    {"Slide in from bottom", SlideInFromBottom},  // 20
    {"Slide in from top", SlideInFromTop},  // 21
    {"Reveal from top", RevealFromTop},  // 22
    {"Reveal from bottom", RevealFromBottom},  // 23
    {"Expand in from bottom", ExpandInFromBottom},  // 24
    {"Expand in from top", ExpandInFromTop},  // 25
    {"Expand in to middle (horiz)", ExpandInToMiddleHoriz},  // 26
    {"Expand out from middle (horiz)", ExpandOutFromMiddleHoriz},  // 27
    {"Reveal from middle (horiz)", RevealFromMiddleHoriz},  // 28
    {"Slide in from top / bottom", SlideInFromTopBottom},  // 29
    {"Expand in from top / bottom", ExpandInFromTopBottom},  // 30
    {"Unroll from top", UnrollFromTop},  // 31
    {"Unroll from bottom", UnrollFromBottom},  // 32
    {"Expand from bottom", ExpandFromBottomBuildUp},  // 33
    {"Expand in from top", ExpandInFromTopBuildUp},  // 34
    {"Expand from bottom right", ExpandFromBottomRight},  // 35
    {"Expand from top right", ExpandFromTopRight},  // 36
    {"Expand from top left", ExpandFromTopLeft},  // 37
    {"Expand from bottom left", ExpandFromBottomLeft},  // 38
    {"Slide in from bottom right", SlideInFromBottomRight},  // 39
    {"Slide in from top right", SlideInFromTopRight},  // 40
    {"Slide in from top left", SlideInFromTopLeft},  // 41
    {"Slide in from bottom left", SlideInFromBottomLeft},  // 42
    {"Reveal from top left", RevealFromTopLeft},  // 43
    {"Reveal from bottom left", RevealFromBottomLeft},  // 44
    {"Reveal from bottom right", RevealFromBottomRight},  // 45
    {"Reveal from top right", RevealFromTopRight},  // 46
    {"Appear and Contract to top left", AppearAndContractToTopLeft},  // 47
    {"Appear and Contract to bottom left", AppearAndContractToBottomLeft},  // 48
    {"Appear and Contract to bottom right", AppearAndContractToBottomRight},  // 49
    {"Appear and Contract to top right", AppearAndContractToTopRight},  // 50
    {"Appear and Contract to middle", AppearAndContractToMiddle},  // 51
    {"Expand out from centre", ExpandOutFromCentre},  // 52
    {"Reveal out from centre", RevealOutFromCentre},  // 53
    {"Reveal in to centre", RevealInToCentre},  // 54
    {"Quarters Reveal in to middle", QuartersRevealInToMiddle},  // 55
    {"Quarters Expand to middle", QuartersExpandToMiddle},  // 56
    {"Quarters Slide in to middle", QuartersSlideInToMiddle},  // 57
    {"Curved Reveal from left", CurvedRevealFromLeft},  // 58
    {"Curved Reveal from right", CurvedRevealFromRight},  // 59
    {"Bars in from right", BarsInFromRight},  // 60
    {"Bars in from left", BarsInFromLeft},  // 61
    {"Bars left then right", BarsLeftThenRight},  // 62
    {"Bars right then left", BarsRightThenLeft},  // 63
    {"Bars from both sides", BarsFromBothSides},  // 64
    {"Uneven shred from right", UnevenShredFromRight, false, nullptr, false, false, ShredPieces<H::FromRight, V::None>},  // 65
    {"Uneven shred from left", UnevenShredFromLeft, false, nullptr, false, false, ShredPieces<H::FromLeft, V::None>},  // 66
    {"Uneven shred out from middle (horiz)", UnevenShredOutFromMiddleHoriz, false, nullptr, false, false, ShredPieces<H::OutFromMiddle, V::None>},  // 67
    {"Uneven shred in to middle (horiz)", UnevenShredInToMiddleHoriz, false, nullptr, false, false, ShredPieces<H::InToMiddle, V::None>},  // 68
    {"Curved Reveal from top", CurvedRevealFromTop},  // 69
    {"Curved Reveal from bottom", CurvedRevealFromBottom},  // 70
    {"Bars from bottom", BarsFromBottom, false, nullptr, false, Fragmented},  // 71
    {"Bars from top", BarsFromTop, false, nullptr, false, Fragmented},  // 72
    {"Bars top then bottom", BarsTopThenBottom, false, nullptr, false, Fragmented},  // 73
    {"Bars bottom then top", BarsBottomThenTop, false, nullptr, false, Fragmented},  // 74
    {"Bars from top and bottom", BarsFromTopAndBottom, false, nullptr, false, Fragmented},  // 75
    {"Unven shred from bottom", UnvenShredFromBottom, false, nullptr, false, Fragmented, ShredPieces<H::None, V::FromBottom>},  // 76
    {"Uneven shred from top", UnevenShredFromTop, false, nullptr, false, Fragmented, ShredPieces<H::None, V::FromTop>},  // 77
    {"Uneven shred from horizon", UnevenShredFromHorizon, false, nullptr, false, Fragmented, ShredPieces<H::None, V::FromHorizon>},  // 78
    {"Uneven shred in to horizon", UnevenShredInToHorizon, false, nullptr, false, Fragmented, ShredPieces<H::None, V::InToHorizon>},  // 79
    {"Curved reveal from top left", CurvedRevealFromTopLeft},  // 80
    {"Curved reveal from top right", CurvedRevealFromTopRight},  // 81
    {"Curved reveal from bottom left", CurvedRevealFromBottomLeft},  // 82
    {"Curved reveal from bottom right", CurvedRevealFromBottomRight},  // 83
    {"Circular reveal from centre", CircularRevealFromCentre},  // 84
    {"Circular reveal to centre", CircularRevealToCentre},  // 85
    {"Criss Cross reveal from bottom right", CrissCrossRevealFromBottomRight, false, nullptr, false, Fragmented},  // 86
    {"Criss Cross reveal from top right", CrissCrossRevealFromTopRight, false, nullptr, false, Fragmented},  // 87
    {"Criss Cross reveal from bottom left", CrissCrossRevealFromBottomLeft, false, nullptr, false, Fragmented},  // 88
    {"Criss Cross reveal from top left", CrissCrossRevealFromTopLeft, false, nullptr, false, Fragmented},  // 89
    {"Criss Cross reveal bounce from top left", CrissCrossRevealBounceFromTopLeft, false, nullptr, false, Fragmented},  // 90
    {"Criss Cross reveal bounce from bottom left", CrissCrossRevealBounceFromBottomLeft, false, nullptr, false, Fragmented},  // 91
    {"Criss Cross reveal bounce from top right", CrissCrossRevealBounceFromTopRight, false, nullptr, false, Fragmented},  // 92
    {"Criss Cross reveal bounce from bottom right", CrissCrossRevealBounceFromBottomRight, false, nullptr, false, Fragmented},  // 93
    {"Criss Cross reveal from right top and bottom", CrissCrossRevealFromRightTopAndBottom, false, nullptr, false, Fragmented},  // 94
    {"Criss Cross reveal from left top and bottom", CrissCrossRevealFromLeftTopAndBottom, false, nullptr, false, Fragmented},  // 95
    {"Criss Cross reveal from left right and bottom", CrissCrossRevealFromLeftRightAndBottom, false, nullptr, false, Fragmented},  // 96
    {"Criss Cross reveal from left right and top", CrissCrossRevealFromLeftRightAndTop, false, nullptr, false, Fragmented},  // 97
    {"Criss Cross reveal from top left right and bottom", CrissCrossRevealFromTopLeftRightAndBottom, false, nullptr, false, Fragmented},  // 98
    {"Criss Cross reveal from bottom left top right", CrissCrossRevealFromBottomLeftTopRight, false, nullptr, false, Fragmented},  // 99
    {"Uneven shred from bottom and right", UnevenShredFromBottomAndRight, false, nullptr, false, Fragmented, ShredPieces<H::FromRight, V::FromBottom>},  // 100
    {"Uneven shred from top and right", UnevenShredFromTopAndRight, false, nullptr, false, Fragmented, ShredPieces<H::FromRight, V::FromTop>},  // 101
    {"Uneven shred from bottom and left", UnevenShredFromBottomAndLeft, false, nullptr, false, false, ShredPieces<H::FromLeft, V::FromBottom>},  // 102
    {"Uneven shred from top and left", UnevenShredFromTopAndLeft, false, nullptr, false, Fragmented, ShredPieces<H::FromLeft, V::FromTop>},  // 103
    {"Uneven shred from horiz and right", UnevenShredFromHorizAndRight, false, nullptr, false, Fragmented, ShredPieces<H::FromRight, V::FromHorizon>},  // 104
    {"Uneven shred from horiz and left", UnevenShredFromHorizAndLeft, false, nullptr, false, Fragmented, ShredPieces<H::FromLeft, V::FromHorizon>},  // 105
    {"Uneven shred from bottom and vert middle", UnevenShredFromBottomAndVertMiddle, false, nullptr, false, false, ShredPieces<H::OutFromMiddle, V::FromBottom>},  // 106
    {"Uneven shred from top and vert middle", UnevenShredFromTopAndVertMiddle, false, nullptr, false, false, ShredPieces<H::OutFromMiddle, V::FromTop>},  // 107
    {"Uneven shred from centre", UnevenShredFromCentre, false, nullptr, false, false, ShredPieces<H::OutFromMiddle, V::FromHorizon>},  // 108
    {"Uneven shred to centre", UnevenShredToCentre, false, nullptr, false, false, ShredPieces<H::InToMiddle, V::InToHorizon>},  // 109
    {"Reveal diagonal from top left", RevealDiagonalFromTopLeft},  // 110
    {"Reveal diagonal from top right", RevealDiagonalFromTopRight},  // 111
    {"Reveal diagonal from bottom left", RevealDiagonalFromBottomLeft},  // 112
    {"Reveal diagonal from bottom right", RevealDiagonalFromBottomRight},  // 113
    {"Diagonal sweep from top left bottom right anticlockwise", DiagonalSweepFromTopLeftBottomRightAnticlockwise},  // 114
    {"Diagonal sweep from top left bottom right clockwise", DiagonalSweepFromTopLeftBottomRightClockwise},  // 115
    {"Starburst clockwise from center", StarburstClockwiseFromCenter},  // 116
    {"Triangular shred to top left", TriangularShredToTopLeft, false, TriangularShredToTopLeftInto, ReadsFrame},  // 117
    {"Fade", Fade, Uses32BitPixels, FadeInto, ReadsFrame},  // 118
    {"Pivot from top left", PivotFromTopLeft, Uses32BitPixels, PivotFromTopLeftInto, ReadsFrame},  // 119
    {"Pivot from bottom left", PivotFromBottomLeft, Uses32BitPixels, PivotFromBottomLeftInto, ReadsFrame},  // 120
    {"Pivot from top right", PivotFromTopRight, Uses32BitPixels, PivotFromTopRightInto, ReadsFrame},  // 121
    {"Pivot from bottom right", PivotFromBottomRight, Uses32BitPixels, PivotFromBottomRightInto, ReadsFrame},  // 122
    {"Speckle appear from right", SpeckleAppearFromRight},  // 123
    {"Speckle appear from left", SpeckleAppearFromLeft},  // 124
    {"Speckle appear from bottom", SpeckleAppearFromBottom},  // 125
    {"Speckle appear from top", SpeckleAppearFromTop},  // 126
    {"Random squares appear", RandomSquaresAppear},  // 127
    {"Push right", PushRight, false, PushRightInto, ReadsFrame},  // 128
    {"Push left", PushLeft, false, PushLeftInto, ReadsFrame},  // 129
    {"Push and squeeze right", PushAndSqueezeRight, false, PushAndSqueezeRightInto, ReadsFrame},  // 130
    {"Push and squeeze left", PushAndSqueezeLeft, false, PushAndSqueezeLeftInto, ReadsFrame},  // 131
    {"Push down", PushDown, false, PushDownInto, ReadsFrame},  // 132
    {"Push up", PushUp, false, PushUpInto, ReadsFrame},  // 133
    {"Push and sqeeze down", PushAndSqeezeDown, false, PushAndSqeezeDownInto, ReadsFrame},  // 134
    {"Push and sqeeze up", PushAndSqeezeUp, false, PushAndSqeezeUpInto, ReadsFrame},  // 135
    {"Blind vertically", BlindVertically, false, nullptr, false, Fragmented},  // 136
    {"Blind horizontally", BlindHorizontally},  // 137
    {"Uneven blind from left", UnevenBlindFromLeft},  // 138
    {"Uneven blind from right", UnevenBlindFromRight},  // 139
    {"Uneven blind from top", UnevenBlindFromTop},  // 140
    {"Uneven blind from bottom", UnevenBlindFromBottom},  // 141
    {"Rectangular shred", RectangularShred, false, nullptr, false, Fragmented},  // 142
    {"Sweep clockwise", SweepClockwise},  // 143
    {"Sweep anticlockwise", SweepAnticlockwise},  // 144
    {"Rectangles apear from left and disapear to right", RectanglesApearFromLeftAndDisapearToRight},  // 145
    {"Rectangles apear from right and disapear to left", RectanglesApearFromRightAndDisapearToLeft},  // 146
    {"Rectangles apear from up and disapear to bottom", RectanglesApearFromUpAndDisapearToBottom},  // 147
    {"Rectangles apear from bottom and disapear to up", RectanglesApearFromBottomAndDisapearToUp},  // 148
    {"Rotational rectangle", RotationalRectangle},  // 149
    {"Rotational star", RotationalStar},  // 150
}};
// clang-format on

}  // namespace vemlo
