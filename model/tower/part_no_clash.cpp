// Part numbers held by parts of different size (see part_no_clash.h).
#include "model/tower/part_no_clash.h"

#include "model/parts/angle/huoqujg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/joint/supplementpart.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/part_size.h"
#include "model/tower/steel_grade.h"
#include "model/tower/tower.h"

#include <cmath>
#include <map>

namespace {

// What the documents print of a part, to compare parts of one number by.
struct Shape {
    int kind = 0; // 1 angle, 3 plate, 4 supplementary part
    char grade = 'H';
    double thick = 0;
    double width = 0;
    double length = 0;
    CString size; // the size text of the documents
    CString label; // "角钢0X23 L100*10 Q345 长3937"
};

bool SameShape(const Shape& a, const Shape& b)
{
    // Lengths within a millimetre: what is numbered as one part may differ by a rounding.
    return a.kind == b.kind && a.grade == b.grade && a.size == b.size && std::fabs(a.thick - b.thick) < 0.5
        && std::fabs(a.width - b.width) <= 1.0 && std::fabs(a.length - b.length) <= 1.0;
}

// The kind text goes into the label only. Plain and bent angles both get kind 1, so one of each
// with equal grade and size counts as the same part.
Shape AngleShape(const char* kind, uint32_t handle, const CPartSize& size, char material)
{
    Shape s;
    s.kind = 1;
    s.grade = SteelGradeOf(material).letter;
    s.thick = size.thick;
    s.width = size.width;
    s.length = size.length;
    s.size = FormatText("L%.0f*%.0f", size.width, size.thick);
    s.label
        = FormatText("%s0X%X %s %s 长%.0f", kind, handle, s.size, SteelGradeOf(material).name, size.length);
    return s;
}

} // namespace

// Only the ASCII letters a to z change, so the bytes of Chinese characters in a number stay
// intact: "115a" and "115A" both give "115A". A null number gives the empty key.
std::string CPartNoClashes::Key(const char* partNo)
{
    std::string key(partNo ? partNo : "");
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return key;
}

// Works in two passes: the loops over the tower's lists gather the different shapes under each
// number, then the numbers left with two or more shapes become clashes. The labels are copied, so
// the result does not follow later changes to the tower.
CPartNoClashes::CPartNoClashes(CTower& tower)
{
    // Number key -> the different shapes met, and the number as first met.
    std::map<std::string, std::vector<Shape>> byNo;
    // The map sorts by key; this list keeps the order in which numbers were first met, so that the
    // clashes come out in the order of the tower's lists.
    std::vector<std::string> order;
    // The key is upper-cased, so the spelling to show the user is kept apart from it.
    std::map<std::string, CString> firstNo;
    auto meet = [&](const char* partNo, Shape shape) {
        if (!partNo || !partNo[0])
            return;
        const std::string key = Key(partNo);
        auto [it, fresh] = byNo.try_emplace(key);
        if (fresh) {
            order.push_back(key);
            firstNo.emplace(key, CString(partNo));
        }
        // A shape is compared with each one already kept, and only a new one is added. Because of
        // the tolerance the kept ones matter: with lengths 3937, 3938 and 3939, the second matches
        // the first and is dropped, while the third is 2 mm from the first and makes a clash.
        for (const Shape& met : it->second)
            if (SameShape(met, shape))
                return;
        it->second.push_back(std::move(shape));
    };
    for (CJgPart& jg : tower.Jg) {
        // The same choice of angles as in CNumberedAngles. A bent angle's segments are passed over
        // here because the bent angle is met as a whole in the next loop.
        if (jg.isVirtual || jg.classFlags == JG_CLASS_SPLIT
            || (jg.classFlags & (JG_CLASS_HIDDEN | JG_CLASS_SEGMENT | JG_CLASS_GROUP)))
            continue;
        meet(jg.partNo, AngleShape("角钢", jg.handle, AngleSize(jg), jg.material));
    }
    for (CHuoQuJgPart& bent : tower.HuoQuJg)
        if (bent.segList.GetNodeNum() > 0)
            meet(bent.partNo, AngleShape("火曲角钢", bent.handle, BentAngleSize(bent), bent.material));
    for (CPlankPart& plate : tower.Plank) {
        // Fewer than three corners enclose no area to measure. The number is tested here too,
        // although meet would refuse an empty one, so that no rectangle is worked out for nothing.
        if (plate.vertexList.GetNodeNum() < 3 || !plate.partNo[0])
            continue;
        const CPartSize size = PlateSize(plate);
        Shape s;
        s.kind = 3;
        s.grade = SteelGradeOf(plate.material).letter;
        s.thick = size.thick;
        s.width = size.width;
        s.length = size.length;
        s.size = FormatText("-%.0f*%.0f", size.thick, size.width);
        s.label = FormatText(
            "板0X%X %s %s 长%.0f", plate.handle, s.size, SteelGradeOf(plate.material).name, size.length);
        meet(plate.partNo, std::move(s));
    }
    for (CSupplementPart& part : tower.SupplementPart) {
        // Thickness and width stay 0 for these parts, so the size text, grade and length are what
        // tell two of them apart.
        Shape s;
        s.kind = 4;
        s.grade = SteelGradeOf(part.cMaterial).letter;
        s.length = WholeMillimetres(part.length);
        s.size = part.sizeText;
        s.label = FormatText(
            "附加构件0X%X %s %s 长%.0f", part.handle, s.size, SteelGradeOf(part.cMaterial).name, s.length);
        meet(part.sPartNo, std::move(s));
    }
    for (const std::string& key : order) {
        const std::vector<Shape>& shapes = byNo[key];
        if (shapes.size() < 2)
            continue;
        CPartNoClash& clash = m_clashes.emplace_back();
        clash.partNo = firstNo[key];
        for (const Shape& shape : shapes)
            clash.parts.push_back(shape.label);
        // Stored in key form, which is why Has must pass its number through Key before looking it
        // up.
        m_keys.insert(key);
    }
}

bool CPartNoClashes::Has(const char* partNo) const
{
    return partNo && partNo[0] && m_keys.count(Key(partNo)) > 0;
}

CString CPartNoClashes::Text(const char* lead, const std::unordered_set<std::string>* onlyKeys) const
{
    constexpr size_t kListed = 30;
    CString list;
    size_t n = 0;
    for (const CPartNoClash& clash : m_clashes) {
        // The filter is compared with keys, so the caller must fill it through Key; a lower-case
        // number put in as it stands would not match.
        if (onlyKeys && !onlyKeys->count(Key(clash.partNo.GetString())))
            continue;
        if (n++ == kListed)
            continue;
        list += clash.partNo + ": ";
        for (size_t i = 0; i < clash.parts.size(); ++i)
            list += (i ? "; " : "") + clash.parts[i];
        list += "\n";
    }
    // Also reached when the filter accepts none of the clashes; the lead line is then left out
    // too, so an empty text means nothing to report.
    if (n == 0)
        return CString();
    if (n > kListed)
        list.AppendFormat("……共%d个编号\n", static_cast<int>(n));
    return CString(lead) + "\n" + list + "请用\"构件号检查\"查出这些构件,重新编号";
}
