// The settings archive: rows of CSysPara in file order, and reading and writing "vek.cfg".
#include "model/settings/settings_archive.h"

#include "model/base/version.h"
#include "platform/archive.h"
#include "platform/exceptions.h"
#include "platform/files.h"

#include <cmath>
#include <exception>
#include <memory>

namespace {

// The substitute-hole range is stored as its integer part in 16 bits.
uint16_t TruncatedRange(double range)
{
    if (!(range > 0))
        return 0;
    if (range >= 65535)
        return 65535;
    return static_cast<uint16_t>(range);
}

int32_t ValidRuleType(int32_t type) { return type >= 0 && type <= 3 ? type : 0; }

} // namespace

void SerializeSysPara(CArchive& ar, CSysPara& p)
{
    const bool storing = ar.IsStoring();
    CString version = kCfgFileVersion;
    if (storing)
        ar << version;
    else
        ar >> version;
    // The writer always writes every row; a reader takes a row when the file is v or newer.
    auto from = [&](const char* v) { return storing || CompareVersion(version, v) >= 0; };
    // 16-bit rows of 32-bit members: the low 16 bits are written, reading zero-extends.
    auto word = [&](int32_t& member) {
        if (storing)
            ar.WriteUInt16(static_cast<uint16_t>(member));
        else
            member = ar.ReadUInt16();
    };
    auto dword = [&](int32_t& member) {
        if (storing)
            ar << member;
        else
            ar >> member;
    };
    auto text = [&](CString& member) {
        if (storing)
            ar << member;
        else
            ar >> member;
    };

    for (int v = 0; v < kSysParaViews; ++v) {
        text(p.layerFilter1[v]);
        text(p.layerFilter2[v]);
        text(p.layerFilter3[v]);
        word(p.showLineNode[v]);
    }
    if (from("1.03"))
        dword(p.autoSaveInterval);
    if (storing)
        ar << p.rotateTowerHeight;
    else
        ar >> p.rotateTowerHeight;
    if (storing)
        ar.WriteUInt16(static_cast<uint16_t>(p.reserved));
    else
        ar.ReadUInt16();  // reserved: read and dropped
    word(p.dispLineNode);
    word(p.dispLineJg);
    word(p.dispSolidJg);
    word(p.dispSolidJoint);
    word(p.dispSolidPlank);
    word(p.dispSolidLs);
    if (from("1.02"))
        word(p.dispLineInSolid);
    word(p.huoQuGap);
    word(p.jgGap);
    word(p.jointPlankGap);
    word(p.vertexGap);
    word(p.footNailSpace);
    if (from("1.05")) {
        if (storing)
            ar.WriteUInt16(TruncatedRange(p.footNailHoleRange));
        else
            p.footNailHoleRange = ar.ReadUInt16();
    }
    if (from("1.04"))
        word(p.minPlankEdgeAngle);
    if (from("1.01")) {
        for (PartNoRule& rule : p.partNoRule) {
            dword(rule.order);
            word(rule.enabled);
            if (storing) {
                ar.WriteUInt16(static_cast<uint16_t>(ValidRuleType(rule.type)));
            } else {
                int32_t type = ar.ReadUInt16();
                rule.type = ValidRuleType(type);
            }
        }
    }
    word(p.promptSingleLsDesign);
    for (int32_t& color : p.partColor)
        dword(color);
}

int CSysPara::ReadCfgFile(const char* path, CString* reason)
{
    if (path == nullptr || path[0] == '\0') {
        if (reason)
            *reason = "没有指定配置文件";
        return 0;
    }
    try {
        CArchive ar(CArchive::load, path);
        // Rows go into a copy first, so a damaged archive changes nothing.
        auto scratch = std::make_unique<CSysPara>(*this);
        SerializeSysPara(ar, *scratch);
        *this = *scratch;
        return 1;
    } catch (...) {
        if (reason)
            *reason = CurrentExceptionText();
        return 0;
    }
}

int CSysPara::WriteCfgFile(const char* path, CString* reason) const
{
    if (path == nullptr || path[0] == '\0') {
        if (reason)
            *reason = "没有指定配置文件";
        return 0;
    }
    try {
        CArchive ar(CArchive::store);
        CSysPara copy = *this;
        SerializeSysPara(ar, copy);
        std::string error;
        const std::vector<uint8_t>& bytes = ar.Bytes();
        // An archive that holds these settings already is left alone: the program writes its
        // settings at every end, and a write syncs the disk.
        std::vector<uint8_t> held;
        if (ReadWholeFile(path, held) && held == bytes)
            return 1;
        if (!WriteFileAtomically(path, bytes, &error)) {
            if (reason)
                *reason = error;
            return 0;
        }
        return 1;
    } catch (...) {
        if (reason)
            *reason = CurrentExceptionText();
        return 0;
    }
}
