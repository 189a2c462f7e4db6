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

// The kinds of the families drawn by one procedure each (bars, shreds and
// speckles), short so that a style's line reads as its kinds.
using R = TRowBars;
using C = TColumnBars;
using H = THorizontalShreds;
using V = TVerticalShreds;
using HS = THorizontalSpeckles;
using VS = TVerticalSpeckles;

}  // namespace

// One style a line, its number beside it.
// clang-format off
const std::array<TEffect, EffectCount + 1> EffectTable = {{
    {.Name = "Custom", .Proc = nullptr},  // drawn by the view's owner
    {.Name = "Expand from right", .Proc = ExpandFromRight},  // 1
    {.Name = "Expand from left", .Proc = ExpandFromLeft},  // 2
    {.Name = "Slide in from right", .Proc = SlideInFromRight},  // 3
    {.Name = "Slide in from left", .Proc = SlideInFromLeft},  // 4
    {.Name = "Reveal from left", .Proc = RevealFromLeft},  // 5
    {.Name = "Reveal from right", .Proc = RevealFromRight},  // 6
    {.Name = "Expand in from right", .Proc = ExpandInFromRight},  // 7
    {.Name = "Expand in from left", .Proc = ExpandInFromLeft},  // 8
    {.Name = "Expand in to middle", .Proc = ExpandInToMiddle},  // 9
    {.Name = "Expand out from middle", .Proc = ExpandOutFromMiddle},  // 10
    {.Name = "Reveal out from middle", .Proc = RevealOutFromMiddle},  // 11
    {.Name = "Reveal in from sides", .Proc = RevealInFromSides},  // 12
    {.Name = "Expand in from sides", .Proc = ExpandInFromSides},  // 13
    {.Name = "Unroll from left", .Proc = UnrollFromLeft},  // 14
    {.Name = "Unroll from right", .Proc = UnrollFromRight},  // 15
    {.Name = "Build up from right", .Proc = BuildUpFromRight},  // 16
    {.Name = "Build up from left", .Proc = BuildUpFromLeft},  // 17
    {.Name = "Expand from bottom", .Proc = ExpandFromBottom},  // 18
    {.Name = "Expand from top", .Proc = ExpandFromTop},  // 19
    {.Name = "Slide in from bottom", .Proc = SlideInFromBottom},  // 20
    {.Name = "Slide in from top", .Proc = SlideInFromTop},  // 21
    {.Name = "Reveal from top", .Proc = RevealFromTop},  // 22
    {.Name = "Reveal from bottom", .Proc = RevealFromBottom},  // 23
    {.Name = "Expand in from bottom", .Proc = ExpandInFromBottom},  // 24
    {.Name = "Expand in from top", .Proc = ExpandInFromTop},  // 25
    {.Name = "Expand in to middle (horiz)", .Proc = ExpandInToMiddleHoriz},  // 26
    {.Name = "Expand out from middle (horiz)", .Proc = ExpandOutFromMiddleHoriz},  // 27
    {.Name = "Reveal from middle (horiz)", .Proc = RevealFromMiddleHoriz},  // 28
    {.Name = "Slide in from top / bottom", .Proc = SlideInFromTopBottom},  // 29
    {.Name = "Expand in from top / bottom", .Proc = ExpandInFromTopBottom},  // 30
    {.Name = "Unroll from top", .Proc = UnrollFromTop},  // 31
    {.Name = "Unroll from bottom", .Proc = UnrollFromBottom},  // 32
    {.Name = "Expand from bottom", .Proc = ExpandFromBottomBuildUp},  // 33
    {.Name = "Expand in from top", .Proc = ExpandInFromTopBuildUp},  // 34
    {.Name = "Expand from bottom right", .Proc = ExpandFromBottomRight},  // 35
    {.Name = "Expand from top right", .Proc = ExpandFromTopRight},  // 36
    {.Name = "Expand from top left", .Proc = ExpandFromTopLeft},  // 37
    {.Name = "Expand from bottom left", .Proc = ExpandFromBottomLeft},  // 38
    {.Name = "Slide in from bottom right", .Proc = SlideInFromBottomRight},  // 39
    {.Name = "Slide in from top right", .Proc = SlideInFromTopRight},  // 40
    {.Name = "Slide in from top left", .Proc = SlideInFromTopLeft},  // 41
    {.Name = "Slide in from bottom left", .Proc = SlideInFromBottomLeft},  // 42
    {.Name = "Reveal from top left", .Proc = RevealFromTopLeft},  // 43
    {.Name = "Reveal from bottom left", .Proc = RevealFromBottomLeft},  // 44
    {.Name = "Reveal from bottom right", .Proc = RevealFromBottomRight},  // 45
    {.Name = "Reveal from top right", .Proc = RevealFromTopRight},  // 46
    {.Name = "Appear and Contract to top left", .Proc = AppearAndContractToTopLeft},  // 47
    {.Name = "Appear and Contract to bottom left", .Proc = AppearAndContractToBottomLeft},  // 48
    {.Name = "Appear and Contract to bottom right", .Proc = AppearAndContractToBottomRight},  // 49
    {.Name = "Appear and Contract to top right", .Proc = AppearAndContractToTopRight},  // 50
    {.Name = "Appear and Contract to middle", .Proc = AppearAndContractToMiddle},  // 51
    {.Name = "Expand out from centre", .Proc = ExpandOutFromCentre},  // 52
    {.Name = "Reveal out from centre", .Proc = RevealOutFromCentre},  // 53
    {.Name = "Reveal in to centre", .Proc = RevealInToCentre},  // 54
    {.Name = "Quarters Reveal in to middle", .Proc = QuartersRevealInToMiddle},  // 55
    {.Name = "Quarters Expand to middle", .Proc = QuartersExpandToMiddle},  // 56
    {.Name = "Quarters Slide in to middle", .Proc = QuartersSlideInToMiddle},  // 57
    {.Name = "Curved Reveal from left", .Proc = CurvedRevealFromLeft},  // 58
    {.Name = "Curved Reveal from right", .Proc = CurvedRevealFromRight},  // 59
    {.Name = "Bars in from right", .Proc = Bars<TBarsPlan{.Rows = R::FromRight, .Speed = 2, .Snaps = true}>},  // 60
    {.Name = "Bars in from left", .Proc = Bars<TBarsPlan{.Rows = R::FromLeft, .Speed = 2, .Snaps = true}>},  // 61
    {.Name = "Bars left then right", .Proc = Bars<TBarsPlan{.Rows = R::LeftThenRight, .Speed = 2, .Snaps = true}>},  // 62
    {.Name = "Bars right then left", .Proc = Bars<TBarsPlan{.Rows = R::RightThenLeft, .Speed = 2, .Snaps = true}>},  // 63
    {.Name = "Bars from both sides", .Proc = Bars<TBarsPlan{.Rows = R::FromBothSides, .Speed = 1, .Snaps = false}>},  // 64
    {.Name = "Uneven shred from right", .Proc = UnevenShred<H::FromRight, V::None>, .Pieces = ShredPieces<H::FromRight, V::None>},  // 65
    {.Name = "Uneven shred from left", .Proc = UnevenShred<H::FromLeft, V::None>, .Pieces = ShredPieces<H::FromLeft, V::None>},  // 66
    {.Name = "Uneven shred out from middle (horiz)", .Proc = UnevenShred<H::OutFromMiddle, V::None>, .Pieces = ShredPieces<H::OutFromMiddle, V::None>},  // 67
    {.Name = "Uneven shred in to middle (horiz)", .Proc = UnevenShred<H::InToMiddle, V::None>, .Pieces = ShredPieces<H::InToMiddle, V::None>},  // 68
    {.Name = "Curved Reveal from top", .Proc = CurvedRevealFromTop},  // 69
    {.Name = "Curved Reveal from bottom", .Proc = CurvedRevealFromBottom},  // 70
    {.Name = "Bars from bottom", .Proc = Bars<TBarsPlan{.Columns = C::FromBottom, .Speed = 2, .Snaps = true}>, .Fragmented = true},  // 71
    {.Name = "Bars from top", .Proc = Bars<TBarsPlan{.Columns = C::FromTop, .Speed = 2, .Snaps = true}>, .Fragmented = true},  // 72
    {.Name = "Bars top then bottom", .Proc = Bars<TBarsPlan{.Columns = C::TopThenBottom, .Speed = 2, .Snaps = true}>, .Fragmented = true},  // 73
    {.Name = "Bars bottom then top", .Proc = Bars<TBarsPlan{.Columns = C::BottomThenTop, .Speed = 2, .Snaps = true}>, .Fragmented = true},  // 74
    {.Name = "Bars from top and bottom", .Proc = Bars<TBarsPlan{.Columns = C::FromTopAndBottom, .Speed = 1, .Snaps = false}>, .Fragmented = true},  // 75
    {.Name = "Unven shred from bottom", .Proc = UnevenShred<H::None, V::FromBottom>, .Fragmented = true, .Pieces = ShredPieces<H::None, V::FromBottom>},  // 76
    {.Name = "Uneven shred from top", .Proc = UnevenShred<H::None, V::FromTop>, .Fragmented = true, .Pieces = ShredPieces<H::None, V::FromTop>},  // 77
    {.Name = "Uneven shred from horizon", .Proc = UnevenShred<H::None, V::FromHorizon>, .Fragmented = true, .Pieces = ShredPieces<H::None, V::FromHorizon>},  // 78
    {.Name = "Uneven shred in to horizon", .Proc = UnevenShred<H::None, V::InToHorizon>, .Fragmented = true, .Pieces = ShredPieces<H::None, V::InToHorizon>},  // 79
    {.Name = "Curved reveal from top left", .Proc = CurvedRevealFromTopLeft},  // 80
    {.Name = "Curved reveal from top right", .Proc = CurvedRevealFromTopRight},  // 81
    {.Name = "Curved reveal from bottom left", .Proc = CurvedRevealFromBottomLeft},  // 82
    {.Name = "Curved reveal from bottom right", .Proc = CurvedRevealFromBottomRight},  // 83
    {.Name = "Circular reveal from centre", .Proc = CircularRevealFromCentre},  // 84
    {.Name = "Circular reveal to centre", .Proc = CircularRevealToCentre},  // 85
    {.Name = "Criss Cross reveal from bottom right", .Proc = Bars<TBarsPlan{.Rows = R::FromRight, .Columns = C::FromBottom, .Speed = 2, .Snaps = true}>, .Fragmented = true},  // 86
    {.Name = "Criss Cross reveal from top right", .Proc = Bars<TBarsPlan{.Rows = R::FromRight, .Columns = C::FromTop, .Speed = 2, .Snaps = true}>, .Fragmented = true},  // 87
    {.Name = "Criss Cross reveal from bottom left", .Proc = Bars<TBarsPlan{.Rows = R::FromLeft, .Columns = C::FromBottom, .Speed = 2, .Snaps = true}>, .Fragmented = true},  // 88
    {.Name = "Criss Cross reveal from top left", .Proc = Bars<TBarsPlan{.Rows = R::FromLeft, .Columns = C::FromTop, .Speed = 2, .Snaps = true}>, .Fragmented = true},  // 89
    {.Name = "Criss Cross reveal bounce from top left", .Proc = Bars<TBarsPlan{.Rows = R::LeftThenRight, .Columns = C::TopThenBottom, .Speed = 2, .Snaps = true}>, .Fragmented = true},  // 90
    {.Name = "Criss Cross reveal bounce from bottom left", .Proc = Bars<TBarsPlan{.Rows = R::LeftThenRight, .Columns = C::BottomThenTop, .Speed = 2, .Snaps = true}>, .Fragmented = true},  // 91
    {.Name = "Criss Cross reveal bounce from top right", .Proc = Bars<TBarsPlan{.Rows = R::RightThenLeft, .Columns = C::TopThenBottom, .Speed = 2, .Snaps = true}>, .Fragmented = true},  // 92
    {.Name = "Criss Cross reveal bounce from bottom right", .Proc = Bars<TBarsPlan{.Rows = R::RightThenLeft, .Columns = C::BottomThenTop, .Speed = 2, .Snaps = true}>, .Fragmented = true},  // 93
    {.Name = "Criss Cross reveal from right top and bottom", .Proc = Bars<TBarsPlan{.Rows = R::FromRight, .Columns = C::FromTopAndBottom, .Speed = 1, .Snaps = true}>, .Fragmented = true},  // 94
    {.Name = "Criss Cross reveal from left top and bottom", .Proc = Bars<TBarsPlan{.Rows = R::FromLeft, .Columns = C::FromTopAndBottom, .Speed = 1, .Snaps = true}>, .Fragmented = true},  // 95
    {.Name = "Criss Cross reveal from left right and bottom", .Proc = Bars<TBarsPlan{.Rows = R::FromBothSides, .Columns = C::FromBottom, .Speed = 1, .Snaps = true}>, .Fragmented = true},  // 96
    {.Name = "Criss Cross reveal from left right and top", .Proc = Bars<TBarsPlan{.Rows = R::FromBothSides, .Columns = C::FromTop, .Speed = 1, .Snaps = true}>, .Fragmented = true},  // 97
    {.Name = "Criss Cross reveal from top left right and bottom", .Proc = Bars<TBarsPlan{.Rows = R::FromBothSides, .Columns = C::FromTopAndBottom, .Speed = 1, .Snaps = false}>, .Fragmented = true},  // 98
    {.Name = "Criss Cross reveal from bottom left top right", .Proc = CrissCrossRevealFromBottomLeftTopRight, .Fragmented = true},  // 99
    {.Name = "Uneven shred from bottom and right", .Proc = UnevenShred<H::FromRight, V::FromBottom>, .Fragmented = true, .Pieces = ShredPieces<H::FromRight, V::FromBottom>},  // 100
    {.Name = "Uneven shred from top and right", .Proc = UnevenShred<H::FromRight, V::FromTop>, .Fragmented = true, .Pieces = ShredPieces<H::FromRight, V::FromTop>},  // 101
    {.Name = "Uneven shred from bottom and left", .Proc = UnevenShred<H::FromLeft, V::FromBottom>, .Pieces = ShredPieces<H::FromLeft, V::FromBottom>},  // 102
    {.Name = "Uneven shred from top and left", .Proc = UnevenShred<H::FromLeft, V::FromTop>, .Fragmented = true, .Pieces = ShredPieces<H::FromLeft, V::FromTop>},  // 103
    {.Name = "Uneven shred from horiz and right", .Proc = UnevenShred<H::FromRight, V::FromHorizon>, .Fragmented = true, .Pieces = ShredPieces<H::FromRight, V::FromHorizon>},  // 104
    {.Name = "Uneven shred from horiz and left", .Proc = UnevenShred<H::FromLeft, V::FromHorizon>, .Fragmented = true, .Pieces = ShredPieces<H::FromLeft, V::FromHorizon>},  // 105
    {.Name = "Uneven shred from bottom and vert middle", .Proc = UnevenShred<H::OutFromMiddle, V::FromBottom>, .Pieces = ShredPieces<H::OutFromMiddle, V::FromBottom>},  // 106
    {.Name = "Uneven shred from top and vert middle", .Proc = UnevenShred<H::OutFromMiddle, V::FromTop>, .Pieces = ShredPieces<H::OutFromMiddle, V::FromTop>},  // 107
    {.Name = "Uneven shred from centre", .Proc = UnevenShred<H::OutFromMiddle, V::FromHorizon>, .Pieces = ShredPieces<H::OutFromMiddle, V::FromHorizon>},  // 108
    {.Name = "Uneven shred to centre", .Proc = UnevenShred<H::InToMiddle, V::InToHorizon>, .Pieces = ShredPieces<H::InToMiddle, V::InToHorizon>},  // 109
    {.Name = "Reveal diagonal from top left", .Proc = RevealDiagonalFromTopLeft},  // 110
    {.Name = "Reveal diagonal from top right", .Proc = RevealDiagonalFromTopRight},  // 111
    {.Name = "Reveal diagonal from bottom left", .Proc = RevealDiagonalFromBottomLeft},  // 112
    {.Name = "Reveal diagonal from bottom right", .Proc = RevealDiagonalFromBottomRight},  // 113
    {.Name = "Diagonal sweep from top left bottom right anticlockwise", .Proc = DiagonalSweepFromTopLeftBottomRightAnticlockwise},  // 114
    {.Name = "Diagonal sweep from top left bottom right clockwise", .Proc = DiagonalSweepFromTopLeftBottomRightClockwise},  // 115
    {.Name = "Starburst clockwise from center", .Proc = StarburstClockwiseFromCenter},  // 116
    {.Name = "Triangular shred to top left", .Proc = TriangularShredToTopLeft, .ComposeInto = TriangularShredToTopLeftInto, .ReadsFrame = true},  // 117
    {.Name = "Fade", .Proc = Fade, .Uses32BitPixels = true, .ComposeInto = FadeInto, .ReadsFrame = true},  // 118
    {.Name = "Pivot from top left", .Proc = PivotFromTopLeft, .Uses32BitPixels = true, .ComposeInto = PivotFromTopLeftInto, .ReadsFrame = true},  // 119
    {.Name = "Pivot from bottom left", .Proc = PivotFromBottomLeft, .Uses32BitPixels = true, .ComposeInto = PivotFromBottomLeftInto, .ReadsFrame = true},  // 120
    {.Name = "Pivot from top right", .Proc = PivotFromTopRight, .Uses32BitPixels = true, .ComposeInto = PivotFromTopRightInto, .ReadsFrame = true},  // 121
    {.Name = "Pivot from bottom right", .Proc = PivotFromBottomRight, .Uses32BitPixels = true, .ComposeInto = PivotFromBottomRightInto, .ReadsFrame = true},  // 122
    {.Name = "Speckle appear from right", .Proc = SpeckleAppear<HS::FromRight, VS::None>},  // 123
    {.Name = "Speckle appear from left", .Proc = SpeckleAppear<HS::FromLeft, VS::None>},  // 124
    {.Name = "Speckle appear from bottom", .Proc = SpeckleAppear<HS::None, VS::FromBottom>},  // 125
    {.Name = "Speckle appear from top", .Proc = SpeckleAppear<HS::None, VS::FromTop>},  // 126
    {.Name = "Random squares appear", .Proc = RandomSquaresAppear},  // 127
    {.Name = "Push right", .Proc = PushRight, .ComposeInto = PushRightInto, .ReadsFrame = true},  // 128
    {.Name = "Push left", .Proc = PushLeft, .ComposeInto = PushLeftInto, .ReadsFrame = true},  // 129
    {.Name = "Push and squeeze right", .Proc = PushAndSqueezeRight, .ComposeInto = PushAndSqueezeRightInto, .ReadsFrame = true},  // 130
    {.Name = "Push and squeeze left", .Proc = PushAndSqueezeLeft, .ComposeInto = PushAndSqueezeLeftInto, .ReadsFrame = true},  // 131
    {.Name = "Push down", .Proc = PushDown, .ComposeInto = PushDownInto, .ReadsFrame = true},  // 132
    {.Name = "Push up", .Proc = PushUp, .ComposeInto = PushUpInto, .ReadsFrame = true},  // 133
    {.Name = "Push and sqeeze down", .Proc = PushAndSqeezeDown, .ComposeInto = PushAndSqeezeDownInto, .ReadsFrame = true},  // 134
    {.Name = "Push and sqeeze up", .Proc = PushAndSqeezeUp, .ComposeInto = PushAndSqeezeUpInto, .ReadsFrame = true},  // 135
    {.Name = "Blind vertically", .Proc = BlindVertically, .Fragmented = true},  // 136
    {.Name = "Blind horizontally", .Proc = BlindHorizontally},  // 137
    {.Name = "Uneven blind from left", .Proc = UnevenBlindFromLeft},  // 138
    {.Name = "Uneven blind from right", .Proc = UnevenBlindFromRight},  // 139
    {.Name = "Uneven blind from top", .Proc = UnevenBlindFromTop},  // 140
    {.Name = "Uneven blind from bottom", .Proc = UnevenBlindFromBottom},  // 141
    {.Name = "Rectangular shred", .Proc = RectangularShred, .Fragmented = true},  // 142
    {.Name = "Sweep clockwise", .Proc = SweepClockwise},  // 143
    {.Name = "Sweep anticlockwise", .Proc = SweepAnticlockwise},  // 144
    {.Name = "Rectangles apear from left and disapear to right", .Proc = RectanglesApearFromLeftAndDisapearToRight},  // 145
    {.Name = "Rectangles apear from right and disapear to left", .Proc = RectanglesApearFromRightAndDisapearToLeft},  // 146
    {.Name = "Rectangles apear from up and disapear to bottom", .Proc = RectanglesApearFromUpAndDisapearToBottom},  // 147
    {.Name = "Rectangles apear from bottom and disapear to up", .Proc = RectanglesApearFromBottomAndDisapearToUp},  // 148
    {.Name = "Rotational rectangle", .Proc = RotationalRectangle},  // 149
    {.Name = "Rotational star", .Proc = RotationalStar},  // 150
}};
// clang-format on

}  // namespace vemlo
