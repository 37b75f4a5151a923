// The angle size list, the layer name check and showing or hiding every bolt hole.
#include "output/checks/model_checks.h"

#include "model/settings/syspara.h"
#include "model/tower/steel_grade.h"
#include "model/tower/tower.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Two checks walk the tower's parts and write their results through a CCheckReport, and one
// function switches the display of bolt holes. Both checks create the report first and return 0 if
// that fails; otherwise they return the number of findings. For the size list a finding is one
// distinct size, for the layer check one part with an illegal layer name.
constexpr double kSizeTolerance = 1e-9;

struct JgSize {
    char material;
    double width;
    double thick;
};

bool SameSize(const JgSize& a, const JgSize& b)
{
    // The material must match exactly, while widths such as 63 and 63.0000000001 count as one
    // size.
    return a.material == b.material && std::fabs(a.width - b.width) < kSizeTolerance &&
        std::fabs(a.thick - b.thick) < kSizeTolerance;
}

bool LegalLetter(char letter, const char* allowed)
{
    // strchr also finds the terminator of the allowed string, so without the first test a missing
    // letter would pass as legal.
    return letter != '\0' && std::strchr(allowed, letter) != nullptr;
}

} // namespace

int OnOutputJgGuiGeList(CTower& tower, const CheckContext& context)
{
    CCheckReport report(context.reportFolder, kJgGuiGeReportName);
    if (!report.Create())
        return 0;
    std::vector<JgSize> sizes;
    for (CJgPart& jg : tower.Jg) {
        const JgSize size { jg.material, jg.GetWidth(), jg.GetThick() };
        if (std::none_of(sizes.begin(), sizes.end(), [&](const JgSize& s) { return SameSize(s, size); }))
            sizes.push_back(size);
    }
    // Orders by material, then width, then thickness, with the tolerance of SameSize, so that
    // widths counted as equal fall through to the thickness. Within one material, 63X5 comes
    // before 63X6 and both before 100X8.
    std::stable_sort(sizes.begin(), sizes.end(), [](const JgSize& a, const JgSize& b) {
        if (a.material != b.material)
            return static_cast<unsigned char>(a.material) < static_cast<unsigned char>(b.material);
        if (std::fabs(a.width - b.width) >= kSizeTolerance)
            return a.width < b.width;
        return std::fabs(a.thick - b.thick) >= kSizeTolerance && a.thick < b.thick;
    });
    int number = 0;
    for (const JgSize& size : sizes) {
        CString line = FormatText("%4d#%sL%3.0fX%2.0f :", ++number, SteelGradeOf(size.material).name, size.width,
                                  size.thick);
        int count = 0;
        for (CJgPart& jg : tower.Jg) {
            if (!SameSize(size, { jg.material, jg.GetWidth(), jg.GetThick() }))
                continue;
            if (count++ > 0)
                line += ",";
            // The first match decides the mark: an angle that is both split and virtual is listed
            // as split.
            if (jg.classFlags & JG_CLASS_SPLIT)
                line.AppendFormat("0X%X(被拆分)", jg.handle);
            else if (jg.classFlags == JG_CLASS_HIDDEN)
                line.AppendFormat("0X%X(隐含角钢)", jg.handle);
            else if (jg.isVirtual)
                line.AppendFormat("0X%X(虚角钢)", jg.handle);
            else
                line.AppendFormat("0X%X", jg.handle);
        }
        // Add counts the size as a finding; the subtotal goes through Append so that it does not
        // count as a second one.
        report.Add(line + ";\n");
        report.Append(FormatText("     小计:%d根.\n", count));
    }
    report.Finish(nullptr, true);
    return report.Findings();
}

void SetAllHolesShown(CTower& tower, bool show)
{
    sys.showAllHoles = show ? 1 : 0;
    // The two settings are kept opposite, whatever dispSolidLs held before the call.
    sys.dispSolidLs = show ? 0 : 1;
    for (CJgPart& jg : tower.Jg)
        jg.SetModified();
    for (CHuoQuJgPart& bent : tower.HuoQuJg)
        bent.isModified = 1;
    for (CPlankPart& plate : tower.Plank)
        plate.isModified = 1;
    tower.SetModified();
}

int OnLayerCheck(CTower& tower, const CheckContext& context)
{
    CCheckReport report(context.reportFolder, kLayerCheckReportName);
    if (!report.Create())
        return 0;
    // Reading a letter leaves it upper-cased in the model.
    auto check = [&report](CPart& part, const char* what, const char* second) {
        // The first illegal letter ends the test, so the letters after it are not read. "TPZ"
        // passes for a node but fails for an angle, whose second letter must be one of ZXHB.
        const bool legal = LegalLetter(*part.GetLayerChar(0), "TSL") && LegalLetter(*part.GetLayerChar(1), second) &&
            LegalLetter(*part.GetLayerChar(2), "ZYQH1234T");
        if (!legal)
            report.Add(FormatText("%s0X%X图层名\"%s\"不合法\n", what, part.handle, part.GetLayer()));
    };
    for (CNode& node : tower.Node)
        check(node, "节点", "P");
    for (CJgPart& jg : tower.Jg) {
        // An angle with even one of these four flags is passed over, whatever its layer name.
        if (!(jg.classFlags & (JG_CLASS_HIDDEN | JG_CLASS_WRAP | JG_CLASS_SPLIT | JG_CLASS_SHORT)))
            check(jg, "角钢", "ZXHB");
    }
    report.Finish("通过构件层名合法性检测!");
    return report.Findings();
}
