// "设计(&N)/脚钉布置(&N)" (32873): step bolts along a chain of main angles picked one after the
// other, at the spacing asked bolt by bolt, alternating between the legs; the spacing runs on
// from one angle of the chain into the next.
#pragma once

#include "design/design_context.h"

#include <cstdint>

inline constexpr uint32_t kLayFootNailCommand = 32873;
inline constexpr const char* kLayFootNailPrompt = "请依次选择,要设置脚钉的主材角钢";

// The whole command under the view's command lock: the order question, the modal picks of the
// chain (ended by a cancelled pick), then the layout with the spacing dialog before every bolt
// that is not carried over from the previous angle. Returns the number of step bolts laid or made
// from existing bolts; 0 as well when the lock was held. Bolts laid before a cancelled dialog
// stay; the document is marked modified whenever the command ran.
int LayFootNails(CDesignContext& ctx);
