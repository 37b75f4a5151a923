// CSysSetPara: the plug-in's drawing settings (colours, scales, switches, text sizes, process-card
// templates) that every drawing command reads, and the settings file that carries them.
#pragma once

#include "platform/text.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class CSysSetPara {
public:
    // Clears the record, then sets the defaults.
    CSysSetPara();
    void SetDefaults();

    int32_t LsHoleLine;        // colour of bolt holes
    int32_t VisibleOutline;    // colour of visible outlines
    int32_t SingleLine;        // colour of single-line and general drawings
    int32_t HuoQuLine;         // colour of bend lines
    int32_t DashLine;          // colour of dashed lines
    int32_t AxisLine;          // colour of axis and symmetry lines
    int32_t DimLine;           // colour of dimension lines
    int32_t SingleLineOffset;  // a length of the single-line drawing; not in the file
    int32_t SingleLineScale;   // 1:100; the three scales last until the host ends
    int32_t StruMapScale;      // 1:20
    int32_t PartMapScale;      // 1:5
    CString ModelFilePath;     // the imported model's path up to its first '.'
    double MinWingThick;       // smallest leg thickness drawn in structure drawings
    int32_t LsKongStyle;       // 0 round hole, 1 symbol, 2 scaled symbol
    int32_t DimSpecialLsSpace;
    int32_t DimSpecialJgZhunJu;
    int32_t DimStruJgLen;
    int32_t PartRowsN;         // process-card cells per column (or row)
    int32_t RowHigh;           // height of one part-drawing cell
    int32_t nColumnWidth;      // width of one part-drawing cell
    double LsDistThreshold;
    double HoleAugmentInNC;
    int32_t ModulateLongJg;
    int32_t GenPolarCoord;
    int32_t GenDecarlCoord;
    int32_t DimPlankRayLs;
    int32_t DimPlankOutline;
    int32_t CreatePartCard;
    int32_t CardLayoutBaseRow; // 1 row by row, 0 column by column
    int32_t DimPlankCoord;
    int32_t PartMapStyle;      // 0 "普通厂家", 1 "Brelmor铁塔有限公司"
    CString JgCard;            // angle process-card template drawing
    CString PlankCard;         // plate process-card template drawing
    double LsGuigeTextSize;
    double PartGuigeTextSize;
    double PartNoTextSize;
    double JgOddmentTextSize;
    double DimArrowSize;
    double DimTextSize;
    double TblHeaderTextSize;
    double TblCommonTextSize;
    double TblContentTextSize;
    double SimTriScale;
};

// The plug-in's one settings record, alive from load to unload.
extern CSysSetPara g_sysSetPara;

// The text of a settings file: 42 lines, each ending with a line feed.
CString DrawSetFileText(const CSysSetPara& set);
// Reads the lines of a settings file (code page 936 bytes) into the record by the file's rules.
// Values that later divide and lie outside their range keep the record's value; their lines
// ("key=value") are added to *refused.
// Returns how many lines named a setting; values that cannot be read go to damaged, and leave
// their settings as they were.
int ParseDrawSetFile(std::string_view bytes, CSysSetPara& set, std::vector<CString>* refused = nullptr,
                     std::vector<CString>* damaged = nullptr);
// Why the bytes of a settings file read as cut short (its last line stops inside a value, or a
// file begun as the writer begins one lacks its last setting), empty when they read to their end.
// The file reader then reads its whole lines (never a value cut short) and says so, with this
// reason.
std::string DrawSetFileCutShort(std::string_view bytes);

// The file reader and writer with their messages ("打不开指定的配置文件!"). Flag 0: "map.set" in
// the folder on line 1 of "Tower.sys"; flag 1: a file chosen in a file dialog.
void ReadDrawSetFile(int flag);
void WriteDrawSetFile(int flag);
// The same on a given path; false when the file could not be read or written (message shown).
// keepDamaged: a file cut short is copied to "<file>.bad" beside it, named in the message, before
// the next save of the settings writes over it ("map.set" of the plug-in's start).
bool ReadDrawSetFilePath(const std::filesystem::path& path, CSysSetPara& set, bool keepDamaged = false);
bool WriteDrawSetFilePath(const std::filesystem::path& path, const CSysSetPara& set);

// Commands: read a chosen ".set" file, write one.
void SysSetImport();
void SysSetExport();
