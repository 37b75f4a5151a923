// The checks of the numbers a reader of model data refuses.
#include "model/tower/tower_damage.h"

#include "model/tower/tower.h"
#include "platform/text.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

namespace {

// The text goes straight into the messages, rounded by %g to six significant digits, so 100000001
// prints as 1e+08, the same as the limit it exceeds. The longest finite result, such as
// -1.79769e+308, fits the buffer with room to spare.
std::string Number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

bool Finite(const f3dPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The first bad value of the point, as the message shows it.
double Bad(const f3dPoint& p)
{
    for (double v : {p.x, p.y, p.z})
        if (!IsTowerCoordinate(v))
            return v;
    // Reached only when all three coordinates pass; the callers ask only after a check on the same
    // point has failed, so they get a real culprit.
    return 0;
}

// A value that must be a finite number.
std::string Value(const char* name, double v)
{
    return std::isfinite(v) ? std::string() : std::string(name) + "为无效数值(" + Number(v) + ")";
}

// A size or a distance along a part: finite, and no longer than any tower is large. A thickness
// of 1e300 mm went into the tables as a number of three hundred digits.
std::string Length(const char* name, double v)
{
    // This has to come before the range test, which also fails for NaN and infinity and would
    // report them as too large. Only the magnitude counts, so a negative length passes.
    if (!std::isfinite(v))
        return Value(name, v);
    if (!IsTowerCoordinate(v))
        return std::string(name) + "超出铁塔范围(" + Number(v) + ")";
    return {};
}

// A direction or a system's axis: finite numbers.
std::string Direction(const char* name, const f3dPoint& p)
{
    return Finite(p) ? std::string() : std::string(name) + "为无效数值(" + Number(Bad(p)) + ")";
}

// A position: finite, and within any tower.
std::string Position(const char* name, const f3dPoint& p)
{
    if (!Finite(p))
        return std::string(name) + "为无效数值(" + Number(Bad(p)) + ")";
    if (!IsTowerPoint(p))
        return std::string(name) + "超出铁塔范围(" + Number(Bad(p)) + ")";
    return {};
}

// The first non-empty finding.
std::string First(std::initializer_list<std::string> findings)
{
    // The whole list is built before the loop starts, so every check has already run; the order of
    // the entries decides only which finding is reported.
    for (const std::string& f : findings)
        if (!f.empty())
            return f;
    return {};
}

std::string System(const UCS_STRU& ucs)
{
    // The axes are tested for finite numbers only, not for unit length or for being perpendicular.
    return First({ Position("坐标系原点", ucs.origin), Direction("坐标系X轴", ucs.axis_x),
        Direction("坐标系Y轴", ucs.axis_y), Direction("坐标系Z轴", ucs.axis_z) });
}

} // namespace

bool IsTowerCoordinate(double v)
{
    // The limit itself passes, on either side of zero.
    return std::isfinite(v) && std::fabs(v) <= kMaxTowerCoordinate;
}

// Each axis is tested on its own, so the accepted space is a cube: a point with all three
// coordinates at 1e8 passes, though it lies about 1.7e8 from the origin.
bool IsTowerPoint(const f3dPoint& p)
{
    return IsTowerCoordinate(p.x) && IsTowerCoordinate(p.y) && IsTowerCoordinate(p.z);
}

std::string DamagedField(const CNode& node)
{
    // The scale is a ratio, not a distance, so it only has to be finite.
    return First({ Position("坐标", node.pos), Value("比例点比例", node.attachScale),
        Length("偏移距离", node.attachOffset), Length("X肢偏移距离", node.wingXOffsetDist),
        Length("Y肢偏移距离", node.wingYOffsetDist) });
}

std::string DamagedField(const CRodPart& rod)
{
    return First({ Length("肢宽", rod.wingWide), Length("肢厚", rod.wingThick), System(rod.ucs) });
}

std::string DamagedField(const CJgPart& jg)
{
    // The cast picks the rod overload; without it the call would resolve to this same function and
    // recurse without end.
    return First({ DamagedField(static_cast<const CRodPart&>(jg)), Position("始端坐标", jg.startPos),
        Position("终端坐标", jg.endPos), Direction("X肢法线", jg.normX), Direction("Y肢法线", jg.normY),
        Length("始端正负头", jg.startOddment), Length("终端正负头", jg.endOddment) });
}

std::string DamagedField(const CPlankPart& plate)
{
    std::string found = First({ Length("厚度", plate.thick), System(plate.ucs) });
    if (!found.empty())
        return found;
    for (const f3dPoint& n : plate.Bends().huoQuNorm)
        if (!Finite(n))
            return Direction("火曲面法线", n);
    if (!Finite(plate.Bends().huoQuPoint))
        return Direction("火曲点", plate.Bends().huoQuPoint);
    // Each call overwrites found, so the callback returns false at the first bad point; a sound
    // point visited after it would clear the text.
    plate.vertexList.ForEach([&found](const f3dPoint& v) {
        found = Position("轮廓点", v);
        return found.empty();
    });
    return found;
}

std::string DamagedField(const CLsPart& bolt)
{
    return First({ Position("位置", f3dPoint(bolt.basePos)), Direction("法线", f3dPoint(bolt.workNorm)), Length("有效长", bolt.validLen),
        Length("通过厚度", bolt.throughThick) });
}

std::string DamagedPartText(uint32_t handle, const char* kind, const std::string& field)
{
    // The handle is printed as unpadded upper-case hex: 35 becomes 0X23.
    return FormatText("0X%X%s的%s,数据有误!", handle, kind, field).Str();
}

namespace {

template <class T> bool FindIn(CHandleList<T>& list, const char* kind, std::string& found)
{
    for (const T& part : list) {
        // The element type selects the overload, and found stays untouched while the list is
        // sound.
        const std::string field = DamagedField(part);
        if (!field.empty()) {
            found = DamagedPartText(part.handle, kind, field);
            return true;
        }
    }
    return false;
}

} // namespace

std::string FindDamagedPart(CTower& tower)
{
    std::string found;
    // The || chain stops at the first list with a damaged part, so a bad node is reported ahead of
    // a bad angle. The combined result is dropped because found carries the answer.
    FindIn(tower.Node, "节点", found) || FindIn(tower.Jg, "角钢", found) || FindIn(tower.GroupJg, "组合角钢", found)
        || FindIn(tower.HuoQuJg, "火曲角钢", found) || FindIn(tower.Plank, "连接板", found) || FindIn(tower.Ls, "螺栓", found);
    return found;
}

std::vector<std::string> FindDataFaults(CTower& tower)
{
    std::vector<std::string> found;
    auto add = [&found](const CString& line) {
        if (!line.IsEmpty())
            found.push_back(line.Str());
    };
    for (CJgPart& jg : tower.Jg)
        add(JgCheckMessage(jg.CheckData(), jg.handle));
    for (CGroupJgPart& group : tower.GroupJg)
        add(JgCheckMessage(group.CheckData(), group.handle));
    for (CHuoQuJgPart& bent : tower.HuoQuJg)
        if (bent.IsSegCountInvalid())
            add(FormatText(kHuoQuJgSegCountMessage, bent.handle));
    // Trailing line breaks are stripped so that each entry is a single line; "abc\r\n" becomes
    // "abc".
    for (std::string& line : found)
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
    return found;
}
