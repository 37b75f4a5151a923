// CLsPart: construction, setters, the bolt frame, copying and the data check.
#include "model/parts/bolt/lspart.h"

#include "geometry/algorithms/vector_math.h"
#include "geometry/containers/body.h"
#include "model/base/record_helpers.h"
#include "model/tower/tower.h"
#include "platform/codepage.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr double kTiny = 1e-9;

// Handles below 0x20 name nothing; the list lookups would also miss them, but a stray small
// handle must never count as found.
template <class T>
bool InList(CHandleList<T>* list, uint32_t h)
{
    return list && h >= kFirstHandle && list->FromHandle(h) != nullptr;
}

bool ZeroBits(double v)
{
    return std::bit_cast<uint64_t>(v) == 0;
}

// The default records bit for bit: a bolt without records reads these.
bool IsDefaultRecord(const CDesignVector& v)
{
    static const CDesignVector kDefault;
    return v.hDatumPart == 0 && v.norm_wing == 0 && v.direction == 0 && v.bManual == 0
        && IsZeroPointBits(v.vector) && std::memcmp(static_cast<const fAtom*>(&v.vector), static_cast<const fAtom*>(&kDefault.vector), sizeof(fAtom)) == 0;
}

bool IsDefaultRecord(const CLsPosPara& p)
{
    return p.posStyle == 0 && p.datumJg1Handle == 0 && p.datumJg2Handle == 0 && p.datumNodeHandle == 0
        && p.datumLsHandle == 0 && ZeroBits(p.gauge1) && ZeroBits(p.gauge2) && p.direction == 0
        && p.offsetWing == 0 && ZeroBits(p.wingOffset) && ZeroBits(p.lenOffset) && ZeroBits(p.normOffset);
}

} // namespace

void CLsPart::SetDesignRecords(const CDesignVector& norm, const CLsPosPara& pos)
{
    if (!m_design.IsMade() && IsDefaultRecord(norm) && IsDefaultRecord(pos))
        return;
    CLsDesignRecords& records = m_design.Edit();
    records.normDesign = norm;
    records.posDesign = pos;
}

const char* LsPosStyleText(int style)
{
    static const char* const texts[] = {"0.无设计信息", "1.心线交叉点", "2.角钢端楞点", "3.基准节点",
                                        "4.螺栓对称",   "5.螺栓镜像",   "6.螺栓相对螺栓"};
    return style >= 0 && style <= 6 ? texts[style] : nullptr;
}

CLsPart::CLsPart()
    : refCount(1),
      diameter(20),
      validLen(60.0),
      orgLen(0),
      solidDirty(1),
      grade{'6', '.', '8', '\0'},
      headDiameter(0),
      headHeight(0),
      holeDIncrement(1.5),
      throughThick(0),
      doubleNut(0),
      antiTheft(0),
      springWasher(0),
      footNail(0),
      nonStatHole(0),
      footAnchor(0),
      rayNoWord(0),
      body(nullptr)
{
    partType = PART_TYPE_BOLT;
    permission = kDefaultPermission;
}

CLsPart::~CLsPart()
{
    delete body;
    body = nullptr;
}

void CLsPart::MarkChanged()
{
    solidDirty = 1;
    MarkModified();
}

CLsRef CLsPart::GetLsRef(int rayNo)
{
    CLsRef ref;
    ref.pLs = this;
    ref.rayNo = static_cast<uint16_t>(rayNo & 0xFFFF);
    ref.posFlag = 0;
    return ref;
}

f3dPoint CLsPart::SetWorkNorm(const f3dPoint& norm)
{
    if (norm.mod() > kTiny) {
        f3dPoint unit = norm;
        unit.normalize();
        workNorm.Set(unit.x, unit.y, unit.z);
    }
    MarkChanged();
    return workNorm;
}

void CLsPart::SetBasePoint(const f3dPoint& pos)
{
    basePos.Set(pos.x, pos.y, pos.z);
    MarkChanged();
}

int CLsPart::SetDiameter(int d)
{
    if (d > kTiny) {
        diameter = d;
        solidDirty = 1;
    }
    return diameter;
}

double CLsPart::SetLength(double L)
{
    if (L > kTiny) {
        validLen = L;
        solidDirty = 1;
    }
    return validLen;
}

double CLsPart::AddLength(double x)
{
    validLen += x;
    return validLen;
}

void CLsPart::RestoreOrgLength()
{
    validLen = orgLen;
    solidDirty = 1;
}

UCS_STRU CLsPart::GetUcs()
{
    f3dPoint z = workNorm;
    if (z.mod() < kTiny)
        throw "螺栓方向为空值";
    f3dPoint v = inters_vec(z);  // also normalises z
    v.normalize();
    f3dPoint x = v ^ z;
    f3dPoint y = z ^ x;
    UCS_STRU ucs;
    ucs.axis_x = x;
    ucs.axis_y = y;
    ucs.axis_z = z;
    ucs.origin = basePos;
    return ucs;
}

void CLsPart::CopyProperty(const CLsPart& source)
{
    if (&source == this)
        return;
    headDiameter = source.headDiameter;
    diameter = source.diameter;
    gasket = source.gasket;
    std::memcpy(grade, source.grade, sizeof(grade));
    headHeight = source.headHeight;
    holeDIncrement = source.holeDIncrement;
    rayNoWord = source.rayNoWord;
    footNail = source.footNail;
    springWasher = source.springWasher;
    doubleNut = source.doubleNut;
    validLen = source.validLen;
    throughThick = source.throughThick;
    workNorm.Set(source.workNorm.x, source.workNorm.y, source.workNorm.z);
    basePos.Set(source.basePos.x, source.basePos.y, source.basePos.z);
}

int CLsPart::CheckData() const
{
    // Without a tower nothing can be found, so every datum counts as missing.
    CTower* tower = CTower::GetCurTower();
    // A datum angle is a plain or a combined angle, as the position and normal designs find it: a
    // conversion to a combined angle keeps the handle the bolts name.
    auto datum = [tower](uint32_t h) {
        return tower && h >= kFirstHandle && (tower->Jg.FromHandle(h) || tower->GroupJg.FromHandle(h));
    };
    CHandleList<CNode>* nodes = tower ? &tower->Node : nullptr;
    CHandleList<CLsPart>* bolts = tower ? &tower->Ls : nullptr;
    const CLsPosPara& pos = PosDesign();
    if (pos.posStyle == LS_POS_JG_CROSS) {
        if (!datum(pos.datumJg1Handle) || !datum(pos.datumJg2Handle))
            return -1;
    } else if (pos.posStyle == LS_POS_JG_END || pos.posStyle == LS_POS_NODE) {
        if (!datum(pos.datumJg1Handle))
            return -1;
    }
    if (pos.posStyle == LS_POS_NODE && !InList(nodes, pos.datumNodeHandle))
        return -2;
    if (pos.posStyle >= LS_POS_LS_MIRROR && pos.posStyle <= LS_POS_LS_RELATIVE &&
        !InList(bolts, pos.datumLsHandle))
        return -3;
    // An anchor bolt stands on its foot's base plate, whose normal it takes: it has no datum angle.
    if (!NormDesign().bManual && !footAnchor && !datum(uint32_t(NormDesign().hDatumPart)))
        return -4;
    return 0;
}

CString LsCheckMessage(int code, uint32_t handle)
{
    const char* format = nullptr;
    switch (code) {
    case -1: format = "0X%X螺栓位置设计缺少基准角钢,数据有误!\n"; break;
    case -2: format = "0X%X螺栓位置设计缺少基准节点,数据有误!\n"; break;
    case -3: format = "0X%X螺栓位置设计缺少基准螺栓,数据有误!\n"; break;
    case -4: format = "0X%X螺栓法线设计缺少基准角钢,数据有误!\n"; break;
    default: return CString();
    }
    return FormatText(format, handle);
}

void LsGradeToBytes(const char grade[4], uint8_t out[4])
{
    std::memset(out, 0, 4);
    std::string_view text(grade, strnlen(grade, 4));
    // Grades are ASCII in practice; other text goes out in code page 936, cut to fit.
    std::string bytes;
    if (IsAscii(text)) {
        bytes.assign(text);
    } else if (auto cp = TryUtf8ToCp936(text)) {
        bytes = cp->substr(0, Cp936CharBoundary(*cp, 3));
    }
    std::memcpy(out, bytes.data(), bytes.size() < 3 ? bytes.size() : 3);
}

void LsGradeFromBytes(const uint8_t in[4], char grade[4])
{
    // The stored field need not end with a NUL: at most three bytes are text.
    std::string_view bytes(reinterpret_cast<const char*>(in), strnlen(reinterpret_cast<const char*>(in), 3));
    std::string text;
    if (IsAscii(bytes)) {
        text.assign(bytes);
    } else if (auto utf8 = TryCp936ToUtf8(bytes.substr(0, Cp936CharBoundary(bytes, 3)))) {
        // A UTF-8 character longer than the room left is dropped whole.
        size_t n = 0;
        while (n < utf8->size()) {
            unsigned char lead = static_cast<unsigned char>((*utf8)[n]);
            size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            if (n + len > 3)
                break;
            n += len;
        }
        text = utf8->substr(0, n);
    }
    std::memset(grade, 0, 4);
    std::memcpy(grade, text.data(), text.size());
}
