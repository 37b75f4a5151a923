// The data integrity check: per-class data checks over every list, with a count check of each list.
#include "app/checks/data_checks.h"

#include "app/checks/check_report.h"

#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/textfile.h"

#include <exception>
#include <string>

namespace {

// The report in memory; written whole at the end, so a report is never left half written.
struct Report {
    std::string text;
    int errors = 0;
    void Add(const CString& line)
    {
        if (line.IsEmpty())
            return;
        text += line.Str();
        ++errors;
    }
};

void CompareCount(int visited, int stored, const char* what)
{
    if (visited != stored)
        ShowMessage(FormatText("%s总数量出错!为了尽量减少损失,请放弃存盘!", what), MB_OK | MB_ICONWARNING);
}

// Walks a list with its own cursor, saved and restored around the walk, and compares the number of
// elements visited with the list's count.
template <class T, class Visit>
void WalkList(CHandleList<T>& list, const char* what, Visit visit)
{
    int visited = 0;
    // A list without a cursor saves nothing, so nothing is restored for it.
    const int pushed1 = list.PushStack();
    try {
        for (T* item = list.GetFirst(); item; item = list.GetNext()) {
            ++visited;
            visit(*item);
        }
    } catch (...) {
        if (pushed1)
            list.PopStack();
        throw;
    }
    if (pushed1)
        list.PopStack();
    CompareCount(visited, list.GetNodeNum(), what);
}

constexpr double kSamePointTol = 1e-3;

// What the design codes do not see: an angle whose legs have no plane (a leg normal empty, or
// both in one line) or whose ridge line has no length.
CString JgShapeMessage(const CJgPart& jg)
{
    if ((jg.normX ^ jg.normY).mod() < 1e-6)
        return FormatText("0X%X角钢肢法线为零或两肢法线共线,没有肢平面,数据有误!\n", jg.handle);
    if (jg.startNode && jg.endNode && (jg.startPos - jg.endPos).mod() < kSamePointTol)
        return FormatText("0X%X角钢长度为零,数据有误!\n", jg.handle);
    return CString();
}

} // namespace

std::filesystem::path CheckReportPath(const std::filesystem::path& folder, const char* name)
{
    std::error_code ec;
    std::filesystem::path base = folder.empty() ? std::filesystem::current_path(ec) : folder;
    return base / name;
}

int DataValidCheck(CTower& tower, const SelectEntityFn& select, const std::filesystem::path& folder)
{
    Report report;
    auto mark = [&select](uint32_t h) {
        if (select)
            select(h);
    };
    bool broken = false;
    try {
        WalkList(tower.Node, "节点", [&](CNode& node) {
            int code = node.CheckData();
            if (code < 0 && code >= -6) {
                report.Add(NodeCheckMessage(code, node.handle));
                mark(node.handle);
            }
        });
        auto checkJg = [&](CJgPart& jg) {
            CString line = JgCheckMessage(jg.CheckData(), jg.handle);
            if (line.IsEmpty())
                line = JgShapeMessage(jg);
            if (!line.IsEmpty()) {
                report.Add(line);
                mark(jg.handle);
            }
            // A member between two nodes at one point: the nodes are one node twice.
            if (jg.startNode && jg.endNode && jg.startNode != jg.endNode
                && (jg.startNode->pos - jg.endNode->pos).mod() < kSamePointTol) {
                report.Add(FormatText("0X%X节点与0X%X节点位置重合,数据有误!\n", jg.endNode->handle, jg.startNode->handle));
                mark(jg.endNode->handle);
            }
        };
        WalkList(tower.Jg, "普通角钢", checkJg);
        WalkList(tower.GroupJg, "组合角钢", [&](CGroupJgPart& group) { checkJg(group); });
        WalkList(tower.HuoQuJg, "火曲角钢", [&](CHuoQuJgPart& bent) {
            // This line has no line end, so the next message continues on the same line.
            if (bent.IsSegCountInvalid())
                report.Add(FormatText(kHuoQuJgSegCountMessage, bent.handle));
        });
        WalkList(tower.Plank, "钢板", [](CPlankPart&) {});
        WalkList(tower.Joint, "接头组合件", [](CJoint&) {});
        WalkList(tower.Foot, "底脚板组合件", [](CFootPlank&) {});
        WalkList(tower.Ls, "螺栓", [&](CLsPart& ls) { report.Add(LsCheckMessage(ls.CheckData(), ls.handle)); });
    } catch (...) {
        // A broken pointer ends the walk; what was found so far is still reported.
        ShowCurrentException();
        broken = true;
    }
    if (report.errors > 0)
        report.text += FormatText("共计有%d条错误信息!", report.errors).Str();
    std::filesystem::path path = CheckReportPath(folder, kDataValidReportName);
    if (!WriteCheckReport(path, report.text))
        return report.errors;
    if (report.errors > 0)
        ShowTextReport(path);
    else if (!broken) // an interrupted walk has not shown the model to be sound
        ShowMessage("顺利通过数据完整性校验!", MB_OK);
    return report.errors;
}

// UTF-8, so that the desktop's text viewer shows the report as it is.
bool WriteCheckReport(const std::filesystem::path& path, const std::string& text)
{
    std::string error;
    if (WriteTextFile(path, CString(text), &error, TextEncoding::utf8, true))
        return true;
    ShowMessage(FormatText("无法创建报告文件%s:%s", path.string(), error), MB_OK | MB_ICONWARNING);
    return false;
}
