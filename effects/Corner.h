/*
 * Declares the drawing procedures for effects that work from a corner, from the centre or by
 * quarters. TEffectDrawFn is a function type, so every line here declares an ordinary function
 * taking the same five parameters. A definition whose parameter list differs would compile as a
 * separate overload and leave the declared name undefined at link time.
 */
#pragma once

// Corner, centre and quarter effects.
// Each procedure draws one frame of its style (see EffectTable.h).

#include "effects/EffectTable.h"

namespace vemlo {

// The trailing numbers run on without a gap, 35 to 57, in the order of the declarations.
TEffectDrawFn ExpandFromBottomRight;           // 35
TEffectDrawFn ExpandFromTopRight;              // 36
TEffectDrawFn ExpandFromTopLeft;               // 37
TEffectDrawFn ExpandFromBottomLeft;            // 38
TEffectDrawFn SlideInFromBottomRight;          // 39
TEffectDrawFn SlideInFromTopRight;             // 40
TEffectDrawFn SlideInFromTopLeft;              // 41
TEffectDrawFn SlideInFromBottomLeft;           // 42
TEffectDrawFn RevealFromTopLeft;               // 43
TEffectDrawFn RevealFromBottomLeft;            // 44
TEffectDrawFn RevealFromBottomRight;           // 45
TEffectDrawFn RevealFromTopRight;              // 46
TEffectDrawFn AppearAndContractToTopLeft;      // 47
TEffectDrawFn AppearAndContractToBottomLeft;   // 48
TEffectDrawFn AppearAndContractToBottomRight;  // 49
TEffectDrawFn AppearAndContractToTopRight;     // 50
TEffectDrawFn AppearAndContractToMiddle;       // 51
TEffectDrawFn ExpandOutFromCentre;             // 52
TEffectDrawFn RevealOutFromCentre;             // 53
TEffectDrawFn RevealInToCentre;                // 54
TEffectDrawFn QuartersRevealInToMiddle;        // 55
TEffectDrawFn QuartersExpandToMiddle;          // 56
TEffectDrawFn QuartersSlideInToMiddle;         // 57

}  // namespace vemlo
