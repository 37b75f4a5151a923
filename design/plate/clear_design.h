// "设计(&N)/清除设计结果(&C)" (32966): every plate, bolt, joint, foot and bent angle leaves the
// tower; angles lose their bolt references, oddments, attached plates, cuts and locks; joint wrap
// and short angles go; the handle counter starts again after the largest angle or node handle.
#pragma once

#include "design/design_context.h"

struct CPart;

inline constexpr uint32_t kClearDesignCommand = 32966;

// 1 when cleared; 0 when the lock is held or the question is answered No (nothing changed).
int ClearDesignResults(CDesignContext& ctx);

// "编辑(&E)/删除连接(&L)" (32961, pick code 38): the connection in one face slot of a node.
inline constexpr uint32_t kDeleteLinkCommand = 32961;
inline constexpr int32_t kPickDeleteLink = 38;
inline constexpr const char* kDeleteLinkPrompt = "请选择要删除连接板所在的节点!";

// The pick step: the face slot of the view kind (front and back the front slot, left and right
// the side slot, any other the any-face slot) in the node's record of the active calculation
// module. 1 when a plate was deleted with its dependants and the slot emptied ("成功删除此连接!");
// 0 for an empty slot ("无连接可删除!"), a node the user does not own or a pick that is no node.
int DeleteLink(CDesignContext& ctx, CPart* picked);
