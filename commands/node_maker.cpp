// Making the nodes of a node command and recording them for undo.
#include "commands/node_maker.h"

#include "model/tower/tower.h"

#include <cstring>

char GetPosLayerChar(const f3dPoint& p)
{
    if (p.x > 0 && p.y > 0)
        return '1';
    if (p.x < 0 && p.y > 0)
        return '2';
    if (p.x > 0 && p.y < 0)
        return '3';
    if (p.x < 0 && p.y < 0)
        return '4';
    if (p.x == 0 && p.y > 0)
        return 'Q';
    if (p.x == 0 && p.y < 0)
        return 'H';
    if (p.x > 0 && p.y == 0)
        return 'Y';
    if (p.x < 0 && p.y == 0)
        return 'Z';
    return 'Q';
}

CNodeStep::CNodeStep(CTower& tower, CUndoBuffers& buffers)
    : m_tower(tower)
    , m_step(UNDO_NEW_NODES, buffers)
{
}

CNode* MakeNewNode(CTower& tower, CUndoStep& step)
{
    CNode* node = tower.Node.Add(true);
    node->modifiedFlag = &tower.m_bModified;
    step.AddHandle(node->handle);
    return node;
}

void NodeLayerOnRod(const CPart& rod, char* dst)
{
    std::memcpy(dst, rod.layer, 4);
    dst[3] = '\0';
    if (std::strlen(dst) < 2) {
        // A code shorter than two letters is padded so that the kind letter has its place.
        while (std::strlen(dst) < 2)
            std::strcat(dst, " ");
    }
    dst[1] = 'P';
}
