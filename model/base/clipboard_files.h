// The clipboard files through which copy and paste buttons pass a point, a coordinate system or a plane
// between dialogs and programs.
#pragma once

#include "geometry/entities/point3d.h"
#include "geometry/entities/ucs.h"

#include <cstdio>
#include <filesystem>
#include <string>

// The three files live in the system folder (platform/paths.h). The CAD plug-in reads and writes
// the first two with this same code, so values pass between the two programs and between running
// instances.
inline constexpr const char* kClipPointFileName = "TowerClip.tmp";
inline constexpr const char* kClipUcsFileName = "TowerUcs.tmp";
inline constexpr const char* kClipPlaneFileName = "TowerPlane.tmp";

// Messages, shown in a message box with one OK button.
inline constexpr const char* kClipWriteFailedText = "临时文件读写失败,粘贴失败!";
inline constexpr const char* kClipNothingToPasteText = "无数据可粘贴!";
inline constexpr const char* kClipIncompleteText = "粘贴数据不完整";

// The full path of a clipboard file in the system folder (created when missing). Throws
// std::filesystem::filesystem_error when the folder cannot be made.
std::filesystem::path ClipFilePath(const char* fileName);

// The text of each file. Every value is written "%.14lf " (fixed point, 14 decimals, one blank)
// in the "C" locale. The point file has no line end; the coordinate-system and plane files end
// their one line with a CR LF after the last blank, as the text-mode files of the original
// platform did:
//   point: x y z
//   coordinate system: origin x y z, X axis x y z, Y axis x y z, Z axis x y z, CR LF
//   plane: base point x y z, normal x y z, CR LF
std::string FormatClipPoint(const f3dPoint& point);
std::string FormatClipUcs(const UCS_STRU& ucs);
std::string FormatClipPlane(const f3dPoint& base, const f3dPoint& normal);

// Writers. Without a file they replace the clipboard file whole (never a half-written file, even
// when another instance reads at the same moment); with an open file they write the same text
// there and leave it open. On failure they show kClipWriteFailedText and return 0; 1 when written.
int WriteClipPoint(f3dPoint point);
int WriteClipUcs(const UCS_STRU& ucs, std::FILE* fp = nullptr);
int WriteClipPlane(const f3dPoint& base, const f3dPoint& normal, std::FILE* fp = nullptr);

// Readers. Each value is read as "%lf " (a number, then any blanks and line ends). They change
// their outputs only when every value was read, and then return 1. Otherwise they return 0 with
// the outputs unchanged and a message: kClipNothingToPasteText when the file cannot be opened,
// kClipIncompleteText when it ends before the last value or holds something that is not a
// number. With an open file they read from its position and leave it open, positioned after
// the blanks that follow the last value read.
int ReadClipPoint(f3dPoint& point);
int ReadClipUcs(UCS_STRU& ucs, std::FILE* fp = nullptr);
int ReadClipPlane(f3dPoint& base, f3dPoint& normal, std::FILE* fp = nullptr);

// Why the values of a clipboard text could not be read.
enum class ClipReadFault {
    none,       // every value was read
    cutShort,   // the text ends before the last value
    notFinite,  // a value is "nan", "inf" or a number beyond the range of a double
    notANumber, // something that is no number stands where a value should be
};
// The coordinate-system reader for a caller that names the file in its own message: the same
// values as ReadClipUcs from the open file, no message; ucs changed only on none.
ClipReadFault ScanClipUcs(UCS_STRU& ucs, std::FILE* fp);
