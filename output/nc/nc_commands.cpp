// The angle and plate NC data commands: collecting the parts, naming and writing their files, and
// the closing message that lists every file not written.
#include "output/nc/nc_commands.h"

#include "dialogs/nodecmd/value_dlgs.h"
#include "model/base/utilities.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/bolt/lsref.h"
#include "model/parts/joint/joint.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/footplank.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/numbered_angles.h"
#include "model/tower/part_no_clash.h"
#include "model/tower/steel_grade.h"
#include "model/tower/tower.h"
#include "output/nc/jg_nc_writer.h"
#include "output/nc/nc_files.h"
#include "output/nc/plank_nc_writer.h"
#include "platform/exceptions.h"
#include "platform/paths.h"
#include "platform/temporary_files.h"
#include "platform/ui.h"

#include <unistd.h>

#include <algorithm>
#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <set>

namespace {

constexpr size_t kListedFailures = 30;

// The files not written, each once, in the order met.
class CFailures {
public:
    void Add(const CString& text)
    {
        if (std::find(m_items.begin(), m_items.end(), text) == m_items.end())
            m_items.push_back(text);
    }
    void AddPart(const char* kind, uint32_t handle, const char* partNo, const CString& reason)
    {
        CString text;
        if (partNo[0] == '\0')
            text.Format("0X%X%s: %s", handle, kind, reason);
        else
            text.Format("0X%X%s{%s}: %s", handle, kind, partNo, reason);
        Add(text);
    }
    // The success message when every file was written, else the list; both say how many files
    // were written, and then what the caller adds (what was written, where, what was left out).
    void Report(const char* success, int written, const CString& more = CString()) const
    {
        if (m_items.empty()) {
            ShowMessage(FormatText("%s\n共生成%d个文件", success, written) + more, MB_OK);
            return;
        }
        CString text = "以下NC数据文件未能生成:\n";
        for (size_t i = 0; i < m_items.size() && i < kListedFailures; ++i)
            text += m_items[i] + "\n";
        if (m_items.size() > kListedFailures)
            text.AppendFormat("……共%d项\n", static_cast<int>(m_items.size()));
        text.AppendFormat("共生成%d个文件", written);
        ShowMessage(text + more, MB_OK | MB_ICONWARNING);
    }

private:
    std::vector<CString> m_items;
};

// Why a part of a number held by parts of different size gets no file: the file would be the first
// one's, and the directory file would list it under the other's size.
constexpr const char* kClashText = "这个编号下有尺寸不同的构件,请用\"构件号检查\"查出后重新编号";

// Why a part whose material letter names no grade gets no file, or empty.
CString UnknownGradeText(char letter)
{
    if (SteelGradeOf(letter).known)
        return CString();
    const unsigned char code = static_cast<unsigned char>(letter);
    return code >= 0x20 && code < 0x7F ? FormatText("材质字母'%c'不是S、H、G(Q235、Q345、Q390)", letter)
                                       : FormatText("材质字母0x%02X不是S、H、G(Q235、Q345、Q390)", unsigned(code));
}

CString UnsafeNameText(const std::string& name)
{
    CString text;
    text.Format("文件名\"%s\"含有路径字符(\"/\"、\"\\\"或\"..\"),不能生成", name);
    return text;
}

// Commits the staged files; the number of files written (a part selected twice is one file).
int CommitBatch(CNcFileBatch& batch, std::set<std::filesystem::path>& staged, CFailures& failures)
{
    for (const auto& [path, reason] : batch.Commit()) {
        failures.Add(FromPath(path.filename()) + ": " + reason);
        staged.erase(path);
    }
    return static_cast<int>(staged.size());
}

// The NC commands take the view's selection: with nothing selected there is nothing to write, and
// an empty run must not look like a finished one.
bool RefuseEmptySelection(const std::vector<uint32_t>& ids, const char* what)
{
    if (!ids.empty())
        return false;
    ShowMessage(FormatText("没有选中构件,请先在视图中选择要生成NC数据的%s", what), MB_OK | MB_ICONWARNING);
    return true;
}

} // namespace

std::filesystem::path NcOutputFolder(const CString& outputFolder, const CString& docTitle, CString* error)
{
    CString title = docTitle;
    if (const int dot = title.Find('.'); dot >= 0)
        title = title.Left(dot);
    if (!title.IsEmpty() && !IsSafeNcFileName(title.View())) {
        if (error)
            *error = UnsafeNameText(title.Str());
        return {};
    }
    CString folder = outputFolder;
    if (!folder.IsEmpty() && folder.Right(1) != "/" && folder.Right(1) != "\\")
        folder += "/";
    if (!title.IsEmpty())
        folder += title + "/";
    if (folder.IsEmpty())
        folder = "./";
    return ToPath(folder);
}

namespace {

// The model's NC folder made on disk and open for writing; empty, with the message shown, for a
// title that would leave the output folder or a folder that cannot be made or written (a
// read-only file system is said once, not as a missing folder under every part file).
std::filesystem::path MakeOutputFolder(const CNcSettings& settings, const CString& docTitle)
{
    CString error;
    const std::filesystem::path folder = NcOutputFolder(settings.outputFolder, docTitle, &error);
    if (folder.empty()) {
        ShowMessage(error, MB_OK | MB_ICONWARNING);
        return folder;
    }
    std::string reason;
    if (!MakeDirPath(FromPath(folder))) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        reason = ec ? SystemErrorText(ec) : std::string("不是目录");
    } else {
        std::filesystem::path probe;
        const int fd = CreateTemporaryFile(folder / "NC", probe);
        if (fd < 0) {
            reason = SystemErrorText(errno);
        } else {
            ::close(fd);
            ::unlink(probe.c_str());
        }
    }
    if (reason.empty())
        return folder;
    ShowMessage(FormatText("不能写入NC数据目录%s: %s,没有生成NC数据", FromPath(folder).GetString(), reason.c_str()),
                MB_OK | MB_ICONWARNING);
    return {};
}

// A file that could not be staged for want of space or rights: the run stops and commits nothing,
// so that no directory file lists parts whose files are missing.
void ReportStagingFailure(const std::string& reason)
{
    ShowMessage(FormatText("NC数据文件写入失败: %s\n没有生成NC数据", reason.c_str()), MB_OK | MB_ICONWARNING);
}

} // namespace

std::vector<CRodPart*> CollectNcJgParts(CTower& tower, const std::vector<uint32_t>& ids, int minWidth)
{
    std::vector<CRodPart*> met;
    CollectNcJgPartsInto(tower, ids, minWidth, met);
    // Each part once, in the order first met: two segments of one bent angle, or an angle picked
    // and also brought by its node, were listed twice in the directory files.
    std::vector<CRodPart*> parts;
    std::set<const CRodPart*> seen;
    for (CRodPart* part : met)
        if (seen.insert(part).second)
            parts.push_back(part);
    return parts;
}

void CollectNcJgPartsInto(CTower& tower, const std::vector<uint32_t>& ids, int minWidth, std::vector<CRodPart*>& parts)
{
    for (uint32_t id : ids) {
        CPart* part = tower.FromHandle(id);
        if (!part)
            continue;
        if (part->partType == PART_TYPE_ROD) {
            auto* rod = static_cast<CRodPart*>(part);
            if (rod->GetWidth() < minWidth)
                continue;
            if (rod->classFlags & JG_CLASS_SEGMENT) {
                // A segment stands for its whole bent angle.
                CJgPart* seg = tower.Jg.FromHandle(id);
                if (CHuoQuJgPart* bent = seg ? tower.HuoQuJg.FromHandle(seg->bentJgHandle) : nullptr)
                    parts.push_back(bent);
            } else if (rod->classFlags != JG_CLASS_SPLIT && !rod->isVirtual && !(rod->classFlags & JG_CLASS_HIDDEN)) {
                parts.push_back(rod);
            }
        } else if (part->partType == PART_TYPE_NODE) {
            CNode* node = tower.Node.FromHandle(id);
            if (!node)
                continue;
            for (CRodPart* jg = node->GetFirstShortJg(); jg; jg = node->GetNextShortJg())
                parts.push_back(jg);
            for (CNodeLinkRec* rec = &node->linkRec; rec; rec = rec->next) {
                CJoint* joint = rec->jointHandle > kFirstHandle ? tower.Joint.FromHandle(rec->jointHandle) : nullptr;
                if (!joint)
                    continue;
                for (CRodPart* jg = joint->GetFirstJg(); jg; jg = joint->GetNextJg())
                    parts.push_back(jg);
            }
        }
    }
}

namespace {

// The angles of the model that stand as parts of their own (not segments, hidden, split or virtual)
// with their numbers: what a selection could have brought.
void ModelAngleNumbers(CTower& tower, int minWidth, std::set<std::string>& numbers)
{
    for (CJgPart& jg : tower.Jg) {
        if ((jg.classFlags & (JG_CLASS_SEGMENT | JG_CLASS_HIDDEN | JG_CLASS_GROUP)) || jg.classFlags == JG_CLASS_SPLIT
            || jg.isVirtual || jg.partNo[0] == '\0' || jg.GetWidth() < minWidth)
            continue;
        numbers.insert(jg.partNo);
    }
    for (CHuoQuJgPart& bent : tower.HuoQuJg)
        if (bent.partNo[0] != '\0' && bent.GetWidth() >= minWidth)
            numbers.insert(bent.partNo);
}

// "a, b, c" of at most kListedFailures numbers, then how many there are.
CString NumberList(const std::set<std::string>& numbers)
{
    CString text;
    size_t n = 0;
    for (const std::string& number : numbers) {
        if (n == kListedFailures) {
            text.AppendFormat("……共%d个", static_cast<int>(numbers.size()));
            break;
        }
        if (n++)
            text += ", ";
        text += CString(number);
    }
    return text;
}

} // namespace

void GenJgNcData(CTower& tower, const std::vector<uint32_t>& ids, const CString& docTitle, const CNcSettings& settings)
{
    if (RefuseEmptySelection(ids, "角钢或节点"))
        return;
    CJgNcWriter writer;
    if (!writer.driver.LoadDriverFile(ToPath(settings.driverPath))) {
        ShowMessage(settings.driverPath.IsEmpty()
                        ? CString("没有指定角钢NC驱动文件,请在\"NC加工/设置NC驱动\"中指定")
                        : FormatText("读不到角钢NC驱动文件%s,请在\"NC加工/设置NC驱动\"中指定", settings.driverPath.GetString()),
                    MB_OK | MB_ICONWARNING);
        return;
    }
    // A driver that would write empty or broken part files is refused before any file is written.
    if (const std::string fault = writer.driver.Fault(); !fault.empty()) {
        ShowMessage(FormatText("角钢NC驱动文件%s不能使用: %s,没有生成NC数据", settings.driverPath.GetString(), fault.c_str()),
                    MB_OK | MB_ICONWARNING);
        return;
    }
    // One long-lived dialog: the width typed last is the default of the next run.
    static CInputDlg s_widthDlg;
    s_widthDlg.m_sValueTitle = "生成角钢肢宽(mm)≥～的NC数据";
    RunDialog(s_widthDlg);
    const int minWidth = s_widthDlg.m_nValue;

    const std::vector<CRodPart*> parts = CollectNcJgParts(tower, ids, minWidth);
    if (parts.empty()) {
        ShowMessage(FormatText("选中的构件中没有肢宽不小于%dmm的角钢,没有生成NC数据", minWidth), MB_OK | MB_ICONWARNING);
        return;
    }
    // Selected angles narrower than asked are left out on purpose: the message says so.
    std::vector<CRodPart*> all;
    CollectNcJgPartsInto(tower, ids, 0, all);
    std::set<std::string> narrow;
    for (CRodPart* part : all)
        if (part->GetWidth() < minWidth && part->partNo[0] != '\0')
            narrow.insert(part->partNo);
    const std::filesystem::path folder = MakeOutputFolder(settings, docTitle);
    if (folder.empty())
        return;
    const CString prefix = CutNumberPrefix(settings.prefix);
    const CPartNoClashes clashes(tower);
    const bool writesMaterial = writer.driver.WritesMaterial();
    CFailures failures;
    CNcFileBatch batch;
    std::string reason;
    std::set<std::filesystem::path> staged;

    // Part files: one per angle, one per angle of a combined member. The directory files list the
    // parts whose files are written: an angle, a bent angle, each angle of a combined member under
    // its own number (the combined angle's number is none of the parts').
    std::vector<CRodPart*> listed;
    std::map<std::filesystem::path, std::string> numberOfFile;
    std::set<std::string> tried;
    // Angles numbered alike are one part: its file is written once, from the angle that stands for
    // the number in every document (angles of 1544.40 and 1544.63 mm gave the file of whichever was
    // met last, 1545 mm, where the tables said 1544).
    const CNumberedAngles numbered(tower);
    std::set<std::string> handledNumbers;
    for (CRodPart* part : parts) {
        std::vector<CRodPart*> pieces;
        if (part->classFlags & JG_CLASS_GROUP) {
            for (uint32_t h : static_cast<CJgPart*>(part)->sonJgHandle)
                if (CJgPart* member = h > kFirstHandle ? tower.Jg.FromHandle(h) : nullptr; member && !member->isVirtual)
                    pieces.push_back(member);
        } else {
            pieces.push_back(part);
        }
        for (CRodPart* piece : pieces) {
            // A number held by parts of different size is no one part: each of them is named below.
            if (piece->partNo[0] != '\0' && !clashes.Has(piece->partNo)) {
                if (CJgPart* jg = tower.Jg.FromHandle(piece->handle); jg == piece)
                    piece = &numbered.Representative(*jg);
                if (!handledNumbers.insert(CPartNoClashes::Key(piece->partNo)).second)
                    continue;
            }
            // Files are named by part numbers: an angle without one would be written as the bare
            // prefix, or not at all, and was reported as a name with path characters.
            if (piece->partNo[0] == '\0') {
                failures.AddPart("角钢", piece->handle, piece->partNo, "没有构件编号,请先进行构件编号");
                continue;
            }
            tried.insert(piece->partNo);
            if (clashes.Has(piece->partNo)) {
                failures.AddPart("角钢", piece->handle, piece->partNo, kClashText);
                continue;
            }
            if (const CString unknown = UnknownGradeText(piece->material); writesMaterial && !unknown.IsEmpty()) {
                failures.AddPart("角钢", piece->handle, piece->partNo, unknown);
                continue;
            }
            if (writesMaterial && SteelGradeOf(piece->material).letter == 'G' && writer.driver.q390Code.empty()) {
                failures.AddPart("角钢", piece->handle, piece->partNo, "驱动文件中没有Q390的材质代码(加一行\"Q390 代码\")");
                continue;
            }
            try {
                writer.SetPart(piece);
                if (const CString fault = writer.GeometryFault(); !fault.IsEmpty()) {
                    failures.AddPart("角钢", piece->handle, piece->partNo, fault);
                    continue;
                }
                const std::filesystem::path path = writer.PartFilePath(folder / ToPath(prefix + piece->partNo));
                const std::string name = path.filename().string();
                if (!IsSafeNcFileName((prefix + piece->partNo).View()) || !IsSafeNcFileName(name)) {
                    failures.AddPart("角钢", piece->handle, piece->partNo, UnsafeNameText(name));
                    continue;
                }
                if (!batch.Stage(path, writer.RenderPartFile(prefix), &reason)) {
                    ReportStagingFailure(reason);
                    return;
                }
                staged.insert(path);
                numberOfFile[path] = piece->partNo;
                listed.push_back(piece);
            } catch (...) {
                failures.AddPart("角钢", piece->handle, piece->partNo, CurrentExceptionText());
            }
        }
    }

    // Directory files: each block's lines once for every listed angle, in the block's print mode.
    for (const CJgNcDirBlock& block : writer.driver.dirBlocks) {
        if (block.recordLines.empty() || listed.empty())
            continue;
        if (!IsSafeNcFileName(block.fileName)) {
            failures.Add(UnsafeNameText(block.fileName));
            continue;
        }
        std::string bytes;
        writer.SetRenderMode(block.printMode);
        std::set<std::string> numbersListed; // one line per part number: parts of one number are one part
        for (CRodPart* part : listed) {
            if (part->partNo[0] != '\0' && !numbersListed.insert(part->partNo).second)
                continue;
            try {
                writer.SetPart(part);
                writer.prefix = prefix;
                for (const std::string& line : block.recordLines)
                    writer.WriteRecord(bytes, line, nullptr);
            } catch (...) {
                failures.AddPart("角钢", part->handle, part->partNo, CurrentExceptionText());
            }
        }
        writer.ResetRenderMode();
        const std::filesystem::path path = folder / block.fileName;
        if (!batch.Stage(path, bytes, &reason)) {
            ReportStagingFailure(reason);
            return;
        }
        staged.insert(path);
    }
    const int written = CommitBatch(batch, staged, failures);
    std::set<std::string> numbers;
    for (const auto& [path, number] : numberOfFile)
        if (staged.count(path))
            numbers.insert(number);
    CString more = FormatText("\n其中%d个角钢编号的NC数据,保存在%s", static_cast<int>(numbers.size()), FromPath(folder).GetString());
    for (const std::string& number : tried)
        narrow.erase(number);
    if (!narrow.empty())
        more += FormatText("\n肢宽小于%dmm未生成:", minWidth) + NumberList(narrow);
    // Numbers of the model the selection did not bring (a selection made in one view holds only what
    // that view shows).
    std::set<std::string> unselected;
    ModelAngleNumbers(tower, minWidth, unselected);
    for (const std::set<std::string>* done : { &tried, &narrow })
        for (const std::string& number : *done)
            unselected.erase(number);
    if (!unselected.empty())
        more += FormatText("\n模型中另有%d个角钢编号未选中,未生成:", static_cast<int>(unselected.size())) + NumberList(unselected);
    failures.Report("NC数据已生成!", written, more);
}

void GenPlankNcData(CTower& tower, const std::vector<uint32_t>& ids, const CString& docTitle,
                    const CNcSettings& settings)
{
    if (RefuseEmptySelection(ids, "节点"))
        return;
    const std::filesystem::path folder = MakeOutputFolder(settings, docTitle);
    if (folder.empty())
        return;
    CPlankNcWriter writer;
    const CPartNoClashes clashes(tower);
    CFailures failures;
    CNcFileBatch batch;
    std::string bytes, reason;
    std::set<std::filesystem::path> staged;
    bool stagingFailed = false;
    int plates = 0;
    auto write = [&](CPlankPart* plate) {
        if (!plate || stagingFailed)
            return;
        // A single-bolt connection (a crossing's bolt, a ray bolted straight to the datum angle) is
        // kept as a plate without outline: there is nothing to cut and numbering gives it no number.
        if (plate->designType == 6 && plate->vertexList.GetNodeNum() < 3)
            return;
        ++plates;
        if (plate->partNo[0] == '\0') {
            failures.AddPart("板", plate->handle, plate->partNo, "没有构件编号,请先进行构件编号");
            return;
        }
        if (clashes.Has(plate->partNo)) {
            failures.AddPart("板", plate->handle, plate->partNo, kClashText);
            return;
        }
        const std::string name = std::string(plate->partNo) + ".pbj";
        if (!IsSafeNcFileName(plate->partNo) || !IsSafeNcFileName(name)) {
            failures.AddPart("板", plate->handle, plate->partNo, UnsafeNameText(name));
            return;
        }
        try {
            if (!writer.RenderPbj(*plate, bytes))
                failures.AddPart("板", plate->handle, plate->partNo,
                                 plate->vertexList.GetNodeNum() < 3 ? "外形顶点少于3个" : "螺栓孔径超过三种");
            else if (batch.Stage(folder / name, bytes, &reason))
                staged.insert(folder / name);
            else
                stagingFailed = true;
        } catch (...) {
            failures.AddPart("板", plate->handle, plate->partNo, CurrentExceptionText());
        }
    };
    // A node plate brings the pad plates under its bolts, which belong to no node: an end-connected
    // ray's pad got no file however the plates were chosen. Each pad once, by its master bolt.
    auto writeWithPads = [&](CPlankPart* plate) {
        write(plate);
        if (!plate || !plate->lsRefList)
            return;
        for (CLsRef& ref : *plate->lsRefList) {
            const CLsPart* bolt = ref.GetLsPtr();
            if (bolt && bolt->gasket.gasketType == 1 && bolt->gasket.padMaster && bolt->gasket.padHandle > kFirstHandle)
                if (CPlankPart* pad = tower.Plank.FromHandle(bolt->gasket.padHandle); pad && pad != plate)
                    write(pad);
        }
    };
    for (uint32_t id : ids) {
        CPart* part = tower.FromHandle(id);
        CNode* node = part && part->partType == PART_TYPE_NODE ? tower.Node.FromHandle(id) : nullptr;
        if (!node)
            continue;
        for (CNodeLinkRec* rec = &node->linkRec; rec; rec = rec->next) {
            if (CJoint* joint = rec->jointHandle > kFirstHandle ? tower.Joint.FromHandle(rec->jointHandle) : nullptr)
                for (CPlankPart* plate = joint->GetFirstPlank(); plate; plate = joint->GetNextPlank())
                    write(plate);
            for (uint32_t h : rec->plankHandle)
                if (h > kFirstHandle)
                    writeWithPads(tower.Plank.FromHandle(h));
            if (CFootPlank* foot = rec->footHandle > kFirstHandle ? tower.Foot.FromHandle(rec->footHandle) : nullptr)
                for (CPlankPart* plate = foot->GetFirstPlank(); plate; plate = foot->GetNextPlank())
                    write(plate);
        }
    }
    if (stagingFailed) {
        ReportStagingFailure(reason);
        return;
    }
    if (plates == 0) {
        ShowMessage("选中的节点上没有连接板,未生成板NC数据", MB_OK | MB_ICONWARNING);
        return;
    }
    failures.Report("板NC数据已生成!", CommitBatch(batch, staged, failures));
}
