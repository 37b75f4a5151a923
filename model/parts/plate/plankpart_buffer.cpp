// CPlankPart memory-buffer image, exchanged by the part editor's copy and paste of plate features.
#include "model/parts/plate/plankpart_fields.h"

#include "model/parts/bolt/lspart.h"
#include "model/base/membuffer.h"
#include "model/tower/tower.h"
#include "platform/archive.h"
#include "platform/codepage.h"
#include "platform/exceptions.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int32_t kPartNoBytes = 16;
constexpr int32_t kNotesBytes = 50;
constexpr int32_t kVertexBytes = 32; // x, y, z, face code, id
constexpr int32_t kRefBytes = 6; // ray number, bolt handle

// A UTF-8 field in its code page 936 form, cut between characters to width - 1 bytes and
// zero-padded to width. A text that code page 936 cannot hold throws before anything is written.
std::string FixedText(const char* field, size_t size, size_t width)
{
    const void* nul = std::memchr(field, '\0', size);
    std::string_view text(field, nul ? size_t(static_cast<const char*>(nul) - field) : size);
    std::string error;
    std::optional<std::string> bytes;
    try {
        bytes = TryUtf8ToCp936(CutToCp936Bytes(text, width - 1), &error);
    } catch (...) {
        bytes.reset();
    }
    if (!bytes)
        throw CArchiveException(CArchiveException::badFormat,
            FormatText("文字\"%s\"无法转为936代码页", std::string(text).c_str()));
    bytes->resize(width, '\0');
    return *bytes;
}

// Reads a fixed field into a UTF-8 array of `size` bytes; false when the bytes are no text.
bool ReadFixedText(CMemBuffer& buf, char* field, size_t size, int32_t width)
{
    std::string bytes(size_t(width), '\0');
    if (!buf.Read(bytes.data(), width))
        return false;
    bytes.resize(std::strlen(bytes.c_str()));
    bytes.resize(Cp936CharBoundary(bytes, bytes.size()));
    std::optional<std::string> text = TryCp936ToUtf8(bytes);
    if (!text)
        return false;
    size_t n = std::min(text->size(), size - 1);
    while (n > 0 && n < text->size() && (uint8_t((*text)[n]) & 0xC0) == 0x80)
        --n; // keep whole characters
    std::memset(field, 0, size);
    std::memcpy(field, text->data(), n);
    return true;
}

struct ImageRef {
    uint16_t rayNo;
    uint32_t hBolt;
};

bool ReadUWord(CMemBuffer& buf, int32_t& v)
{
    uint16_t w;
    if (!buf.ReadWord(&w))
        return false;
    v = w;
    return true;
}

bool ReadChar(CMemBuffer& buf, char& c)
{
    return buf.ReadByte(&c);
}

// Items 1 to 24 of the image into f; false as soon as a value does not fit in what remains.
bool ReadHead(CMemBuffer& buf, PlankStoredFields& f)
{
    bool ok = buf.ReadInteger(&f.cfgWord) && ReadUWord(buf, f.statMatCoef) && ReadUWord(buf, f.plankStyle)
        && buf.ReadInteger(&f.faceCount) && buf.ReadInteger(&f.datumNodeHandle)
        && buf.ReadInteger(&f.datumJgHandle) && buf.ReadInteger(&f.designType);
    for (int i = 0; ok && i < 2; ++i)
        ok = buf.ReadInteger(&f.gap[i]) && ReadUWord(buf, f.xWing[i]) && buf.ReadInteger(&f.jgHandle[i]);
    ok = ok && ReadChar(buf, f.material) && buf.ReadInteger(&f.reservedWord) && ReadChar(buf, f.reservedChar)
        && ReadFixedText(buf, f.partNo, sizeof(f.partNo), kPartNoBytes) && buf.ReadInteger(&f.thick)
        && buf.ReadInteger(&f.showHoles);
    for (int i = 0; ok && i < 2; ++i)
        ok = buf.ReadPoint(f.lineStart[i]) && buf.ReadPoint(f.lineEnd[i]);
    ok = ok && buf.ReadInteger(&f.lineFeature[0]) && buf.ReadInteger(&f.lineFeature[1])
        && buf.ReadPoint(f.ucs.axis_x) && buf.ReadPoint(f.ucs.axis_y) && buf.ReadPoint(f.ucs.axis_z)
        && buf.ReadPoint(f.ucs.origin) && buf.ReadPoint(f.huoQuPoint) && buf.ReadPoint(f.huoQuNorm[0])
        && buf.ReadPoint(f.huoQuNorm[1]);
    if (ok)
        f.plankStyle = GetValidPlankStyle(f.plankStyle);
    return ok;
}

// A count of records of `bytes` each that the remaining bytes can hold.
bool CountFits(const CMemBuffer& buf, int32_t count, int32_t bytes)
{
    return count >= 0 && int64_t(count) * bytes <= buf.GetRemnantSize();
}

} // namespace

void CPlankPart::ToBuffer(CMemBuffer& buf) const
{
    // Everything that can fail is settled before the first byte goes out.
    for (const CLsRef& ref : *lsRefList) {
        if (!ref.pLs)
            throw CPtrException();
    }
    const std::string partNoBytes = FixedText(partNo, sizeof(partNo), kPartNoBytes);
    const std::string notesBytes = FixedText(Notes(), kNotesRoom, kNotesBytes);
    const PlankStoredFields f = PlankStoredFields::From(*this);

    buf.WriteInteger(int32_t(f.cfgWord));
    buf.WriteWord(f.statMatCoef);
    buf.WriteWord(f.plankStyle);
    buf.WriteInteger(f.faceCount);
    buf.WriteInteger(int32_t(f.datumNodeHandle));
    buf.WriteInteger(int32_t(f.datumJgHandle));
    buf.WriteInteger(f.designType);
    for (int i = 0; i < 2; ++i) {
        buf.WriteInteger(f.gap[i]);
        buf.WriteWord(f.xWing[i]);
        buf.WriteInteger(int32_t(f.jgHandle[i]));
    }
    buf.WriteByte(f.material);
    buf.WriteInteger(f.reservedWord);
    buf.WriteByte(f.reservedChar);
    buf.Write(partNoBytes.data(), kPartNoBytes);
    buf.WriteInteger(f.thick);
    buf.WriteInteger(f.showHoles);
    for (int i = 0; i < 2; ++i) {
        buf.WritePoint(f.lineStart[i]);
        buf.WritePoint(f.lineEnd[i]);
    }
    buf.WriteInteger(f.lineFeature[0]);
    buf.WriteInteger(f.lineFeature[1]);
    buf.WritePoint(f.ucs.axis_x);
    buf.WritePoint(f.ucs.axis_y);
    buf.WritePoint(f.ucs.axis_z);
    buf.WritePoint(f.ucs.origin);
    buf.WritePoint(f.huoQuPoint);
    buf.WritePoint(f.huoQuNorm[0]);
    buf.WritePoint(f.huoQuNorm[1]);
    buf.WriteInteger(vertexList.GetNodeNum());
    vertexList.ForEach([&buf](const f3dPoint& v) {
        buf.WritePoint(v);
        buf.WriteInteger(v.feature);
        buf.WriteInteger(v.id);
        return true;
    });
    buf.WriteInteger(lsRefList->GetNodeNum());
    for (const CLsRef& ref : *lsRefList) {
        buf.WriteWord(ref.rayNo);
        buf.WriteInteger(int32_t(ref.pLs->handle));
    }
    buf.Write(notesBytes.data(), kNotesBytes);
}

bool CPlankPart::FromBuffer(CMemBuffer& buf)
{
    const int32_t start = buf.GetCursorPosition();
    auto fail = [&buf, start] {
        buf.SeekPosition(start);
        return false;
    };
    PlankStoredFields f = PlankStoredFields::From(*this);
    if (!ReadHead(buf, f))
        return fail();
    int32_t n = 0;
    if (!buf.ReadInteger(&n) || !CountFits(buf, n, kVertexBytes))
        return fail();
    std::vector<f3dPoint> vertices;
    vertices.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        double xyz[3];
        int32_t feature = 0, id = 0;
        if (!buf.ReadPoint(xyz) || !buf.ReadInteger(&feature) || !buf.ReadInteger(&id))
            return fail();
        vertices.push_back(MakePlankVertex(xyz[0], xyz[1], xyz[2], feature, id));
    }
    int32_t m = 0;
    if (!buf.ReadInteger(&m) || !CountFits(buf, m, kRefBytes))
        return fail();
    std::vector<ImageRef> refs(static_cast<size_t>(m));
    for (ImageRef& r : refs) {
        if (!buf.ReadWord(&r.rayNo) || !buf.ReadInteger(&r.hBolt))
            return fail();
    }
    if (!ReadFixedText(buf, f.notes, sizeof(f.notes), kNotesBytes))
        return fail();

    // The whole image was there: the plate takes it.
    const uint32_t ownHandle = handle;
    f.handle = ownHandle; // the image carries no handle
    f.ApplyTo(*this);
    for (const f3dPoint& v : vertices)
        vertexList.append(v);
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return true;
    for (const ImageRef& r : refs) {
        CLsPart* source = r.hBolt >= kFirstHandle ? tower->Ls.FromHandle(r.hBolt) : nullptr;
        if (!source)
            continue; // the copied plate's bolt is gone
        CLsPart* bolt = tower->Ls.Add(true);
        bolt->CopyProperty(*source);
        CLsRef* kept = AppendLsRef(bolt->GetLsRef(r.rayNo), 1);
        if (kept->pLs != bolt) {
            // The plate already has a bolt of that size there: the copy would stand for nothing.
            tower->Ls.DeleteByHandle(bolt->handle);
        }
    }
    return true;
}
