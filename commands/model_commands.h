// The modelling commands of the input menu: control points, division, crossing, offset, equal-height
// and axis-coordinate nodes, member subdivision and positioning; their steps and pick codes.
#pragma once

#include <cstdint>
#include <vector>

class CTower;
class ICommandHost;
struct CPart;

// Pick codes.
enum : int32_t {
    kPickSubdivide = 6,
    kPickDivideJg = 7,
    kPickDivideCross = 8,
    kPickDivideNodes = 9,
    kPickCrossNode = 10,
    kPickOffsetNode = 11,
    kPickEqualHeightNode = 24,
    kPickSingleJgPos = 36,
    kPickAxisCoordNode = 57,
};

// Registers the rows of these commands in the command table (model_commands.cpp).
void RegisterModelingCommands();

// 40035 "控制点(&C)...": the control-point table, one node per row and its symmetric copies.
void OnCtrlPoint(ICommandHost& host, CTower& tower);

// Steps of the pick codes: 1 when the step ran, 0 when it refused or was cancelled.
int FinishJgDivideNode(ICommandHost& host, CTower& tower, CPart* part); // 7
int FinishCrossJgDivideNode(ICommandHost& host, CTower& tower, CPart* part); // 8
int FinishDivideNode(ICommandHost& host, CTower& tower, CPart* a, CPart* b); // 9
int FinishCrossNode(ICommandHost& host, CTower& tower, CPart* a, CPart* b); // 10
int FinishOffsetNode(ICommandHost& host, CTower& tower, CPart* node, CPart* jg); // 11
int FinishEqualHeightNode(ICommandHost& host, CTower& tower, CPart* node, CPart* jg); // 24
int FinishAxisCoordNode(ICommandHost& host, CTower& tower, CPart* jg); // 57
int SegmentJg(ICommandHost& host, CTower& tower, CPart* part); // 6
int FinishSingleJgPos(ICommandHost& host, CTower& tower, CPart* part); // 36

// 32792 / 32794: the front or side tower-body diagonal crossing nodes.
void OnFrontCrossNodes(ICommandHost& host, CTower& tower);
void OnSideCrossNodes(ICommandHost& host, CTower& tower);
// What one run over the tower-body diagonals found: the diagonals the filter selects, the crossing
// nodes made, and the crossings that had a node before.
struct BodyCrossCount {
    int bracing = 0;
    int made = 0;
    int existing = 0;
};
// The crossing nodes of the tower-body diagonals the layer filter selects ("SXQ,SXH"): each
// diagonal with its mirror partner, and any two diagonals of one face crossing inside both; a
// crossing that has its node already is left alone. FALSE for a filter of two characters or less.
// One undo step, none when nothing was made.
int DesignBodyCrossNodes(CTower& tower, const char* filter, BodyCrossCount* count = nullptr);

// 32790 "全塔到位(&A)": every node and member recomputed, with the progress window.
void OnWholeTowerPos(CTower& tower);
