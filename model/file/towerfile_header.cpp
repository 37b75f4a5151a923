// Model file header: product title, file version, header value and the tower's project texts.
#include "model/file/towerfile.h"

#include "model/base/record_helpers.h"
#include "model/tower/tower.h"
#include "model/base/version.h"
#include "platform/archive.h"
#include "platform/codepage.h"
#include "platform/text.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace towerfile;

namespace {

// The version text as the tower holds it (at most 19 characters). A longer text is reduced to its
// four numbers, which mean the same version; one that is still too long names no version this
// program could have written and is refused.
std::string FitVersionText(const std::string& text)
{
    if (text.size() <= size_t(kMaxVersionLength))
        return text;
    uint32_t a, b, c, d;
    SplitVersion(text.c_str(), a, b, c, d);
    char shortened[64];
    std::snprintf(shortened, sizeof shortened, "%u.%u.%u.%u", a, b, c, d);
    if (std::strlen(shortened) > size_t(kMaxVersionLength))
        throw CString("非预期的文件格式，文件打开失败!");
    return shortened;
}

} // namespace

void WriteModelFileHeader(CArchive& ar, CTower& tower, const char* productTitle, const char* fileVersion)
{
    ar.WriteString(productTitle);
    ar.WriteString(fileVersion);
    std::snprintf(tower.m_sVersion, sizeof tower.m_sVersion, "%s", fileVersion);
    ar.WriteUInt32(tower.m_dwHeaderValue);
    ar.WriteUInt32(0);
    WriteTextField(ar, tower.m_sPrjName, sizeof tower.m_sPrjName, kTowerTextWidth);
    WriteTextField(ar, tower.m_sTaType, sizeof tower.m_sTaType, kTowerTextWidth);
    WriteTextField(ar, tower.m_sTaAlias, sizeof tower.m_sTaAlias, kTowerTextWidth);
    WriteTextField(ar, tower.m_sTaStampNo, sizeof tower.m_sTaStampNo, kTowerTextWidth);
    ar.WriteUInt16(static_cast<uint16_t>(tower.m_nTaNum));
}

void ReadModelFileHeader(CArchive& ar, CTower& tower, const char* productTitle, const char* fileVersion)
{
    // The title is compared byte for byte in its stored (code page 936) form.
    const std::string title = ar.ReadRawString();
    if (title != Utf8ToCp936(productTitle))
        throw CString("非预期的文件格式，文件打开失败!");

    const std::string version = ar.ReadRawString();
    if (CompareVersion(version.c_str(), fileVersion) == 1)
        throw CString("此文件版本号太高,不能读取此文件");
    const std::string fitted = FitVersionText(version);
    std::memset(tower.m_sVersion, 0, sizeof tower.m_sVersion);
    std::memcpy(tower.m_sVersion, fitted.data(), fitted.size());

    // The header's gates compare this tower's version text, whichever tower is current.
    auto from = [&tower](const char* v) { return CompareVersion(tower.m_sVersion, v) >= 0; };
    tower.m_dwHeaderValue = ar.ReadUInt32();
    if (from(kHeaderReservedVersion))
        (void)ar.ReadUInt32();
    if (from(kHeaderTextsVersion)) {
        ReadTextField(ar, tower.m_sPrjName, sizeof tower.m_sPrjName, kTowerTextWidth);
        ReadTextField(ar, tower.m_sTaType, sizeof tower.m_sTaType, kTowerTextWidth);
    }
    // The code and the steel stamp came after the tower count but stand before it in the file.
    if (from(kHeaderAliasVersion)) {
        ReadTextField(ar, tower.m_sTaAlias, sizeof tower.m_sTaAlias, kTowerTextWidth);
        ReadTextField(ar, tower.m_sTaStampNo, sizeof tower.m_sTaStampNo, kTowerTextWidth);
    }
    if (from(kHeaderTaNumVersion))
        tower.m_nTaNum = static_cast<int32_t>(ar.ReadUInt16());
}
