// CJgNcWriter: one angle turned into machine records by the template lines of an angle NC
// driver: part files with their hole sections, and single lines for the directory files.
#pragma once

#include "geometry/entities/circle.h"
#include "geometry/entities/ucs.h"
#include "output/nc/jg_nc_driver.h"
#include "platform/text.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct CJgPart;
struct CHuoQuJgPart;
struct CLsRef;
struct CRodPart;

// The first 5 bytes (code page 936) of a number prefix, cut between characters.
CString CutNumberPrefix(const CString& text);

// A hole is kept as a circle record: centre.x the position along the angle from its start end
// (oddment included), centre.y the gauge (signed distance from the ridge line), radius half the
// bolt diameter.
class CJgNcWriter {
public:
    static constexpr size_t kPrefixMax = 5; // code page 936 bytes
    static constexpr size_t kPartNoMax = 15;
    static constexpr size_t kKeyMax = 19; // key and type of a field
    static constexpr size_t kWidthMax = 100; // bytes of a padded field

    std::vector<f3dCircle> holesX;
    std::vector<f3dCircle> holesY;
    double wingWide = 0;
    double wingThick = 0;
    double length = 0;
    char material = 'S'; // its grade's MATERIAL code by SteelGradeOf
    CString partNo; // at most 15 bytes
    CString prefix; // put in front of the part number by PART_NO
    CJgNcDriver driver;

    // The mode lines are rendered in: the driver's, or a directory block's while its file is
    // written.
    void SetRenderMode(NcPrintMode mode) { m_mode = mode; }
    void ResetRenderMode() { m_mode = driver.printMode; }
    NcPrintMode RenderMode() const { return m_mode; }

    // The part file: the given path, then "." and the driver's extension unless it is empty.
    std::filesystem::path PartFilePath(const std::filesystem::path& base) const;
    // The part file's bytes for the current part, the holes sorted along the angle and the prefix
    // (its first 5 bytes) taken over; hole sections repeat once per hole of their leg.
    std::string RenderPartFile(const CString& numberPrefix);
    // Writes the part file whole or not at all; 1 when written, 0 with the reason in *error.
    int WriteNcFile(const std::filesystem::path& base, const CString& numberPrefix, std::string* error = nullptr);
    // Renders one template line, with the hole of its section or none, onto out.
    void WriteRecord(std::string& out, std::string_view line, const f3dCircle* hole) const;
    // Where the part-number stamp goes: the first of 100, 150, 200 ... mm whose window from 20 mm
    // before to 80 mm after holds no hole.
    double MarkPos() const;

    // Filling the writer with a part (jg_nc_holes.cpp). SetPart empties the holes and the prefix,
    // then takes the fields and holes of an angle, a bent angle or a combined angle; it throws
    // CPtrException for a bolt reference without its bolt and a text for a bent angle that
    // cannot be unfolded.
    int SetPart(CRodPart* part);
    int CollectJgHoles(CJgPart* jg);
    int CollectHuoQuJgHoles(CHuoQuJgPart* bent);
    // Why the part taken cannot be cut, empty when it can: no length, or a hole off the angle (its
    // position outside 0 .. length, or its gauge not on the leg, between the thickness and the
    // width). A damaged model gives such parts; their files would punch where there is no steel.
    CString GeometryFault() const;

private:
    void WriteField(std::string& out, std::string_view key, std::string_view type, std::string_view width,
                    const f3dCircle* hole) const;
    void WriteNumber(std::string& out, double value, std::string_view type, std::string_view width, char pad) const;
    void WriteHolePosition(std::string& out, double value, std::string_view type, std::string_view width) const;
    void TakePartFields(const CRodPart& rod, double partLength);
    void AddHole(const CJgPart& jg, const UCS_STRU& ucs, const CLsRef& ref, double offset, bool swapLegs);

    NcPrintMode m_mode = NcPrintMode::Text;
};
