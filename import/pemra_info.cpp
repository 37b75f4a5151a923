// Reading the Pemra member information file: leg sizes, material and bolt counts of the members.
#include "import/pemra_import.h"
#include "import/text_lines.h"

#include "model/tower/tower_damage.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <cctype>
#include <cstdio>

int ClassifyIfoLine(const std::string& line)
{
    static const std::string kRule = std::string(80, '-') + "\n";
    if (line == "\n" || line == kRule || line == "   MEMBER       SIZE     LENGTH        BOLT  \n")
        return 0;
    if (line == "           TOWER       WEIGHT :  ( Kg )\n")
        return -1;
    return 1;
}

bool CPemraImport::ReadJgInfoFile(const std::filesystem::path& path, CProgressScope* progress)
{
    if (m_members.empty())
        return true;
    std::optional<CTextLines> file = CTextLines::Open(path);
    if (!file) {
        ShowMessage("打不开指定的构件信息文件(*.ifo)");
        return false;
    }
    const int64_t total = static_cast<int64_t>(m_members.size());
    int64_t rows = 0;
    std::string line;
    // A read that reaches the end of the file ends the reading, so a last line without a line
    // end is not taken.
    while (file->ReadLine(line, kPemraIfoLineBuffer) && !file->AtEnd()) {
        const int cls = ClassifyIfoLine(line);
        if (cls < 0)
            break;
        if (cls == 0)
            continue;
        int32_t start = 0, end = 0, info2 = 0, bolts = 0;
        double width = 0, thick = 0, unused = 0, info1 = 0;
        char sep[4] = {}, material = 0;
        char word[kPemraIfoLineBuffer] = {};
        // The word is bounded by the buffer; values a short row does not reach stay 0.
        std::sscanf(line.c_str(), "%d%c%d%199s%lf%c%lf%c%lf%lf%c%d%c%d", &start, &sep[0], &end, word, &width,
                    &sep[1], &thick, &material, &unused, &info1, &sep[2], &info2, &sep[3], &bolts);
        PEMRA_JG_STRU* member = FindMember(start, end);
        if (!member) {
            ShowMessage(FormatText("角钢节点数据文件与角钢信息文件不相符,找不到角钢%d-->%d", start, end));
            return true;
        }
        // A size that is no number, or larger than any tower, ends the reading like a row of no
        // member: it would go into the solids and the tables as it stands.
        if (!IsTowerCoordinate(width) || !IsTowerCoordinate(thick)) {
            ShowMessage(FormatText("构件信息文件%s中角钢%d-->%d的规格L%gX%g不是有效尺寸,数据错误", path.string(), start, end,
                                   width, thick));
            return true;
        }
        member->width = width;
        member->thick = thick;
        member->material = static_cast<char>(std::toupper(static_cast<unsigned char>(material)));
        member->info1 = info1;
        member->info2 = info2;
        member->boltCount = bolts;
        member->hasInfo = true;
        ++rows;
        if (progress)
            progress->SetPos(static_cast<int>(10 + 10 * rows / total));
    }
    return true;
}
