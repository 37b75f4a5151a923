// The model file (".vek"): header and body of one tower, written in the current layout, read in every older one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

class CArchive;
class CTower;

// The layout versions of the model file's rows (the version text of the file is compared with
// them; "from v" means CompareFileVersion(v) >= 0).
namespace towerfile {
inline constexpr const char* kHeaderTextsVersion = "1.00.00.14";   // project name, tower type
inline constexpr const char* kHeaderTaNumVersion = "1.00.00.16";   // tower count
inline constexpr const char* kHeaderAliasVersion = "1.00.00.17";   // code, steel stamp
inline constexpr const char* kHeaderReservedVersion = "2.51.00.06"; // reserved word
inline constexpr const char* kGaugeTableVersion = "1.00.00.13";    // angle gauge rows
inline constexpr const char* kLegWord32Version = "1.40.00.09";     // 32-bit used-leg word
inline constexpr const char* kObsoleteBlockVersion = "1.40.00.08"; // 352-byte block, until 2.50
inline constexpr const char* kModulesVersion = "2.50.00.00";       // calculation modules
inline constexpr const char* kActiveModuleVersion = "2.50.00.02";  // active module and legs
inline constexpr const char* kDatumItemsVersion = "2.71.0.0";      // datum points, lines, planes
inline constexpr const char* kObsoleteRecordsVersion = "1.00.00.21"; // obsolete records, until 2.52.2.2
inline constexpr const char* kObsoleteRecordsEndVersion = "2.52.2.2";
inline constexpr const char* kCount32Version = "2.52.2.0";         // 32-bit list counts
inline constexpr const char* kGroupJgVersion = "1.50.00.04";       // combined angles
inline constexpr const char* kJointsVersion = "1.60.00.00";        // joint records
inline constexpr const char* kOldJointsEndVersion = "2.60.0.0";    // old joint records before it
inline constexpr const char* kOldJointCfgVersion = "1.40.00.10";   // leg word of old joints
inline constexpr const char* kFootInlinePlatesEndVersion = "1.00.00.20"; // feet hold plates inline before it
inline constexpr const char* kSupplementVersion = "1.40.00.01";    // supplementary parts
inline constexpr const char* kWeldPartVersion = "2.71.1.6";        // welded assemblies
inline constexpr const char* kWrapCodeFixVersion = "2.71.0.3";     // joint fix-up before it
inline constexpr int kMaxVersionLength = 19;                       // the tower's version text
} // namespace towerfile

// Progress of a read in percent of the file (bytes read so far * 100 / file length).
using ModelFileProgress = std::function<void(int percent)>;

// Header. Writing: product title, the program's file version (also copied into the tower's
// version text), header value, reserved 0, the four texts, the tower count. Reading refuses a
// file of another product ("非预期的文件格式，文件打开失败!") or of a higher version than
// fileVersion ("此文件版本号太高,不能读取此文件") by throwing that text as a CString, sets the
// tower's version text and reads the fields the file's version has.
void WriteModelFileHeader(CArchive& ar, CTower& tower, const char* productTitle, const char* fileVersion);
void ReadModelFileHeader(CArchive& ar, CTower& tower, const char* productTitle, const char* fileVersion);

// Body. The tower must be the current tower (CTower::GetCurTower) while it runs: the class
// serialisers resolve handles and version gates through it. Writing recounts the handle counter
// and writes it last; both directions leave the tower's modified flag 0 and return 1. Reading
// expects an emptied tower and throws on any failure (a CString, a character string,
// CPtrException or CArchiveException), leaving the tower partly read. Without a progress
// function ReadModelFile shows its own progress window "打开文件...".
// Writing reports its progress in percent of the model's records when given a function.
int WriteModelFile(CArchive& ar, CTower& tower, const ModelFileProgress& progress = {});
int ReadModelFile(CArchive& ar, CTower& tower, const ModelFileProgress& progress = {});
// How many times ReadModelFile has started in this process (a diagnostic: e.g. File Open reads
// a file once).
uint64_t ModelFileReadCount();

// After the body of a whole file only the stored handle counter (4 bytes) is left. More is refused
// (a CString naming the version and the bytes left): the file's version names a layout that does
// not hold what the file holds, as when a damaged version text makes a whole tower read as an
// empty one of an older layout. LoadTowerFile runs it.
void RequireModelFileEnd(const CArchive& ar, const CTower& tower);

// Whole files: header and body; loading also runs the post-load fix-ups of the tower.
void SaveTowerFile(CArchive& ar, CTower& tower, const char* productTitle, const char* fileVersion,
                   const ModelFileProgress& progress = {});
void LoadTowerFile(CArchive& ar, CTower& tower, const char* productTitle, const char* fileVersion,
                   const ModelFileProgress& progress = {});

// The file version this program writes into every model file and the highest one it reads; the
// CAD plug-in, built from the same model, reads no newer one either.
inline constexpr const char* kModelFileVersion = "2.71.1.6";

// The title and the version at the head of the file, read before anything else of it, so that a
// file of another kind or of a newer version is refused at once however large it is. Throws the
// refusal ReadModelFileHeader would give, or CArchiveException(openFailed) with "无法打开文件<path>:<reason>"
// when the file cannot be read; a file too short to hold them is left to the whole read.
void CheckModelFileHead(const std::filesystem::path& path, const char* productTitle, const char* fileVersion);
// The same on the first bytes of a file (kModelFileHeadSize are enough).
inline constexpr size_t kModelFileHeadSize = 512;
void CheckModelFileHead(std::span<const uint8_t> head, const char* productTitle, const char* fileVersion);

// The whole file in one read, for a memory archive (CArchive(std::vector<uint8_t>&&)). Throws
// CArchiveException(openFailed) with "无法打开文件<path>:<reason>" when the file cannot be read, as a file
// archive in load mode does.
std::vector<uint8_t> ReadModelFileBytes(const std::filesystem::path& path);
