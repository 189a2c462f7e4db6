#pragma once

// Push and squeeze: the old picture moves out as the new one moves in.
// Each procedure draws one frame of its style, and its ...Into composes the
// same frame from the snapshot (see EffectTable.h).

#include "effects/EffectTable.h"

namespace vemlo {

TEffectDrawFn PushRight;  // 128
TComposeIntoFn PushRightInto;
TEffectDrawFn PushLeft;  // 129
TComposeIntoFn PushLeftInto;
TEffectDrawFn PushAndSqueezeRight;  // 130
TComposeIntoFn PushAndSqueezeRightInto;
TEffectDrawFn PushAndSqueezeLeft;  // 131
TComposeIntoFn PushAndSqueezeLeftInto;
TEffectDrawFn PushDown;  // 132
TComposeIntoFn PushDownInto;
TEffectDrawFn PushUp;  // 133
TComposeIntoFn PushUpInto;
TEffectDrawFn PushAndSqeezeDown;  // 134
TComposeIntoFn PushAndSqeezeDownInto;
TEffectDrawFn PushAndSqeezeUp;  // 135
TComposeIntoFn PushAndSqeezeUpInto;

}  // namespace vemlo
