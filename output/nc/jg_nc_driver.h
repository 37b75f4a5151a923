// CJgNcDriver: the angle NC driver file (".drv") that lays out the part and directory files of
// whatever punching machine the workshop runs, and its reader.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Print mode of a part or directory file: text lines ending in CR LF, or raw bytes.
enum class NcPrintMode : uint8_t { Text, Binary };

// One directory file: written once per run, its record lines rendered once for every part.
struct CJgNcDirBlock {
    std::string fileName; // inside the output folder; at most 259 bytes
    NcPrintMode printMode = NcPrintMode::Binary;
    std::vector<std::string> recordLines;
};

// One hole diameter and the code the machine knows it by.
struct CJgNcHoleCode {
    int32_t diameter = 0; // mm
    std::string code; // at most 9 bytes
};

// Texts are the driver file's own bytes (code page 936); record lines are interpreted only when
// output is written (jg_nc_writer.h).
class CJgNcDriver {
public:
    static constexpr size_t kExtensionMax = 3;
    static constexpr size_t kCodeMax = 9;
    static constexpr size_t kDirFileNameMax = 259;

    std::string fileExtension = "dat"; // empty: no extension and no dot
    std::string q235Code = "A3F"; // MATERIAL of a part of material 'S'
    std::string q345Code = "16Mn"; // MATERIAL of material 'H' (and of a part without a letter)
    std::string q390Code; // MATERIAL of material 'G': set only by the file ("Q390 code")
    NcPrintMode printMode = NcPrintMode::Text;
    std::vector<CJgNcDirBlock> dirBlocks;
    std::vector<CJgNcHoleCode> holeCodes; // the first entry that matches wins
    std::vector<std::string> recordLines; // the per-part template

    // 1 when the file was read, 0 for an empty path or a file that cannot be read. The three
    // lists are emptied first; the extension, the codes and the print mode keep the values they
    // had unless the file sets them.
    int LoadDriverFile(const std::filesystem::path& path);
    // The same from the bytes of a driver file.
    void LoadDriverText(std::string_view bytes);
    // Whether a part or directory line writes the part's material code (MATERIAL).
    bool WritesMaterial() const;

    // Why the loaded driver cannot make NC data, empty when it can: a record line that leaves a
    // bracket, a field or a type part open (its line named), a hole section opened again inside
    // itself (a repeated "</WING_X_HOLE>" line), a directory block opened and never
    // closed (a cut file: the rest of it would be taken as directory lines), or a part template
    // that writes no field of the part (an empty, cut or foreign file). Loading keeps such a driver as it reads;
    // the angle NC command refuses it before it writes any file.
    std::string Fault() const;

private:
    void ReadTopLine(const std::string& line);
    // False when the line closes the block.
    bool ReadBlockLine(CJgNcDirBlock& block, const std::string& line);
    // Notes the first record line whose markers do not close.
    void CheckRecordLine(std::string_view line);
    // Notes a hole section ("</WING_X_HOLE>" to "<WING_X_HOLE>", the same for Y) opened again
    // before it closed.
    void CheckHoleSection(std::string_view line);

    int m_lineNo = 0; // of the line being read, from 1
    std::string m_openMarker; // the first unclosed marker met, with its line
    int m_openBlockLine = 0; // the line of a directory block the file leaves open; 0 when none
    bool m_partField = false; // a part-template line holds a field of the part
    int m_holeSectionLine = 0; // the line that opened the hole section being read; 0 outside one
    std::string m_holeClosing; // the line that closes it
};
