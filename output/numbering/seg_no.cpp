// Segment numbers: the fence that gives them, clearing them, the segment check and finding a part.
#include "output/numbering/seg_no.h"

#include "model/tower/tower.h"
#include "output/checks/check_report.h"
#include "platform/ui.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// The typed segment number: a whole number from 1 to the largest of 16 bits, as the plug-in takes
// segments; 0 for anything else ("abc", 70000, 0, -3).
int16_t ParseSegNo(const CString& text)
{
    // Blanks around the number are accepted, so " 12 " gives 12.
    CString trimmed = text;
    trimmed.Trim();
    // strtol reports a value out of range through errno but does not reset it on success, so an
    // older error would otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(trimmed.GetString(), &end, 10);
    // The character at end must be the terminator: "12a" stops at the "a" and "3.5" at the point,
    // and both give 0.
    if (trimmed.IsEmpty() || errno != 0 || *end != '\0' || value < 1 || value > SHRT_MAX)
        return 0;
    return static_cast<int16_t>(value);
}

} // namespace

int CheckPartSegI(CTower& tower, const CheckContext& context, int32_t* maxSegNo, std::vector<CString>* lacking)
{
    auto lacks = [lacking](const char* kind, uint32_t h) {
        if (!lacking)
            return;
        const CString name = FormatText("%s0X%X", kind, h);
        // A node with several faulty records gets a report line for each but is named once in the
        // list.
        if (std::find(lacking->begin(), lacking->end(), name) == lacking->end())
            lacking->push_back(name);
    };
    CCheckReport report(context.reportFolder, kSegCheckReportName);
    // This return comes before *maxSegNo is written, so the caller's own starting value stays in
    // it.
    if (!report.Create())
        return 0;
    // The old selection goes first, so that what is selected afterwards comes from this check.
    if (context.clearSelection)
        context.clearSelection();
    int32_t largest = 0;
    for (CNode& node : tower.Node) {
        if (node.skipSegCheck)
            continue;
        // The first record is part of the node itself, so every node has at least one to check;
        // further ones hang on next.
        for (CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next) {
            largest = std::max(largest, rec->segNo);
            if (rec->segNo < 1) {
                report.Add(FormatText("节点0x%X的某一构件组分段号小于1，需要指定分段号\n", node.handle));
                context.Select(node.handle);
                lacks("节点", node.handle);
            }
        }
    }
    auto checkRod = [&](const CJgPart& jg) {
        largest = std::max(largest, jg.segNo);
        if (jg.segNo < 1) {
            report.Add(FormatText("角钢0X%X的分段号小于1，需要指定分段号\n", jg.handle));
            context.Select(jg.handle);
            lacks("角钢", jg.handle);
        }
    };
    for (CJgPart& jg : tower.Jg) {
        // Compares the whole class value, so an angle with any other class is passed over and does
        // not raise the largest number either.
        if ((jg.classFlags == JG_CLASS_PLAIN || jg.classFlags == JG_CLASS_SEGMENT) && !jg.isVirtual)
            checkRod(jg);
    }
    for (CGroupJgPart& group : tower.GroupJg) {
        if (!group.isVirtual)
            checkRod(group);
    }
    if (maxSegNo)
        *maxSegNo = largest;
    // A report that cannot be written fails the check even when nothing was found.
    if (!report.Write())
        return 0;
    if (report.Findings() == 0)
        return 1;
    ShowTextReport(report.Path());
    return 0;
}

void OnSegICheck(CTower& tower, const CheckContext& context)
{
    // When there are findings, the check has opened its own report, so only success is announced
    // here.
    if (CheckPartSegI(tower, context))
        ShowMessage("通过构件分段号检测");
}

bool SetSelPartsSegI(CTower& tower, const std::vector<uint32_t>& ids)
{
    // Nodes are kept apart because they take the number in a member record, not in a field of
    // their own.
    std::vector<CPart*> parts;
    std::vector<CNode*> nodes;
    for (uint32_t id : ids) {
        CPart* part = tower.FromHandle(id);
        if (!part)
            continue;
        if (part->partType == PART_TYPE_NODE)
            nodes.push_back(static_cast<CNode*>(part));
        else
            parts.push_back(part);
    }
    // When no text comes back, the block is skipped and the selection takes the tower's current
    // number.
    if (std::optional<CString> typed = InputText("请输入当前分段号", FormatText("%d", tower.m_nSegNum))) {
        // A number the tables could not print as a segment changes nothing: it was taken silently
        // as the current segment ("abc", 70000) or given as segment 0 or -3.
        const int16_t typedSegNo = ParseSegNo(*typed);
        if (typedSegNo == 0) {
            ShowMessage("输入了非法段号");
            return false;
        }
        // Kept in the tower, so it becomes the default offered next time.
        tower.m_nSegNum = static_cast<uint16_t>(typedSegNo);
    }
    const int32_t segNo = static_cast<int16_t>(tower.m_nSegNum);
    int given = 0;
    for (CPart* part : parts) {
        // Combined angles are looked up first because their sub-angles must be refreshed after the
        // number changes.
        if (CGroupJgPart* group = tower.GroupJg.FromHandle(part->handle)) {
            group->segNo = segNo;
            group->UpdateSonJgBasicInfo();
            ++given;
        } else if (CJgPart* jg = tower.Jg.FromHandle(part->handle)) {
            jg->segNo = segNo;
            ++given;
        } else if (CPlankPart* plate = tower.Plank.FromHandle(part->handle)) {
            plate->segNo = segNo;
            ++given;
        }
        // Bolts, joints and the other kinds have no segment number of their own.
    }
    // Records of the node's other modules keep their numbers, so CheckPartSegI, which walks the
    // whole chain, can still report this node.
    for (CNode* node : nodes)
        node->GetCurModuleRec()->segNo = segNo;
    // Say what took the number: a fence that caught less than the user meant shows here.
    if (parts.empty() && nodes.empty())
        ShowMessage(FormatText("没有选中构件,未指定分段号%d", segNo));
    else
        ShowMessage(FormatText("已为%d个构件和%d个节点指定分段号%d", given, static_cast<int>(nodes.size()), segNo));
    return !parts.empty() || !nodes.empty();
}

// The tower's current segment number is left alone and stays the default for the next assignment.
// Until new numbers are given, CheckPartSegI reports every node not exempt from it.
void OnClearPartSegI(CTower& tower)
{
    for (CNode& node : tower.Node) {
        for (CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next)
            rec->segNo = 0;
    }
    for (CJgPart& jg : tower.Jg)
        jg.segNo = 0;
    for (CGroupJgPart& group : tower.GroupJg)
        group.segNo = 0;
    tower.SetModified();
    ShowMessage("所有构件的分段号都已清空为零!");
}

// Angles are searched before plates and the first match ends the search. Identical parts share a
// number, so the part named may be one of several.
void OnLocatePart(CTower& tower)
{
    const CString no = InputText("请输入构件编号:", CString()).value_or(CString());
    for (CJgPart& jg : tower.Jg) {
        // Split, hidden and virtual angles are passed over, as they are in the numbering run. Case
        // is ignored, so "101a" finds "101A".
        if (jg.classFlags != JG_CLASS_SPLIT && jg.classFlags != JG_CLASS_HIDDEN && !jg.isVirtual &&
            no.CompareNoCase(jg.partNo) == 0) {
            ShowMessage(FormatText("此构件为句柄为0X%X的角钢", jg.handle));
            return;
        }
    }
    for (CPlankPart& plate : tower.Plank) {
        if (no.CompareNoCase(plate.partNo) == 0) {
            ShowMessage(FormatText("此构件为节点0X%X处的板", plate.datumNodeHandle));
            return;
        }
    }
    ShowMessage("未找到该构件!");
}
