// "设计(&N)/清除设计结果(&C)" (32966): every plate, bolt, joint, foot and bent angle leaves the
// tower; angles lose their bolt references, oddments, attached plates, cuts and locks; joint wrap
// and short angles go; the handle counter starts again after the largest angle or node handle.
#pragma once

#include "design/design_context.h"

inline constexpr uint32_t kClearDesignCommand = 32966;

// 1 when cleared; 0 when the lock is held or the question is answered No (nothing changed).
int ClearDesignResults(CDesignContext& ctx);
