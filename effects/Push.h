#pragma once

// Push and squeeze: the old picture moves out as the new one moves in.
// Each procedure draws one frame of its style (see EffectTable.h).

#include "effects/EffectTable.h"

namespace vemlo {

TEffectDrawFn PushRight;            // 128
TEffectDrawFn PushLeft;             // 129
TEffectDrawFn PushAndSqueezeRight;  // 130
TEffectDrawFn PushAndSqueezeLeft;   // 131
TEffectDrawFn PushDown;             // 132
TEffectDrawFn PushUp;               // 133
TEffectDrawFn PushAndSqeezeDown;    // 134
TEffectDrawFn PushAndSqeezeUp;      // 135

}  // namespace vemlo
