// The NC data commands: angle NC files through the driver, plate drilling files, for the parts
// selected in the view, into one output folder per model.
#pragma once

#include "platform/text.h"

#include <cstdint>
#include <filesystem>
#include <vector>

class CTower;
struct CRodPart;

// The NC settings of the run: driver path ("JgNcDrvFile"), output folder ("WorkDirectory") and the
// number prefix (at most 5 characters, kept in memory only).
struct CNcSettings {
    CString driverPath;
    CString outputFolder;
    CString prefix;
};

// The folder of a model's NC files: the output folder, "/" unless it ends in "/" or "\", the
// document title up to its first "." and "/". Empty (with the reason in *error) when the title
// would name a folder outside the output folder.
std::filesystem::path NcOutputFolder(const CString& outputFolder, const CString& docTitle, CString* error = nullptr);

// The parts the angle NC command writes for the selected handles, in order, each once: angles of at least the minimum leg width (a bent angle's segment gives its bent
// angle), and the short angles and joint angles of selected nodes.
std::vector<CRodPart*> CollectNcJgParts(CTower& tower, const std::vector<uint32_t>& ids, int minWidth);
// The same, appended to parts as met (a part met twice stays twice).
void CollectNcJgPartsInto(CTower& tower, const std::vector<uint32_t>& ids, int minWidth, std::vector<CRodPart*>& parts);

// "生成角钢NC数据": refuses an empty selection, loads the driver (says where it looked when it
// cannot be read, and what is wrong with one that would write empty or broken files), asks for the
// minimum leg width, writes one part file per angle and the directory files of the angles whose
// files are written (one line per part number), none when no angle was collected. Parts that cannot
// be written are listed in the closing message; "NC数据已生成!" only when every file was written;
// both count the files written, then say how many angle numbers got NC data and in which folder,
// which numbers of the selection were narrower than asked, and which numbers of the model the
// selection did not bring. A folder that cannot be written, or a file that cannot be staged (a full
// disk), stops the run with its reason and writes nothing.
void GenJgNcData(CTower& tower, const std::vector<uint32_t>& ids, const CString& docTitle, const CNcSettings& settings);

// "生成板NC数据": refuses an empty selection; one ".pbj" file per numbered plate of the selected
// nodes' joints, link records and feet, named by its part number (an unnumbered plate is listed as
// not written); the closing message and the refusals as for the angles.
void GenPlankNcData(CTower& tower, const std::vector<uint32_t>& ids, const CString& docTitle,
                    const CNcSettings& settings);
