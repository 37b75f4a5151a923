// The face drawing commands: the general drawings of the current module and the segment marks,
// the segment drawings, and the spread and arbitrary face drawings with the view files they read.
#pragma once

#include "geometry/entities/point3d.h"
#include "geometry/entities/ucs.h"
#include "model/base/handlelist.h"

#include <cstdint>
#include <filesystem>
#include <functional>

struct CJgPart;
struct CNode;
class CTower;

// The general drawings and the segment marks.
void SelModuleNo();
void SumFrontFace();
void SumSideFace();
void FrontMutiLeg();
void SideMutiLeg();
void DimSegI();

// The segment drawings.
void SelSegI();
void FrontSegLine();
void SideSegLine();
// What a segment drawing draws once its members, system and scale are chosen.
using SegDrawer = std::function<void(CHandleList<CJgPart*>& angles, CHandleList<CNode*>& nodes, const UCS_STRU& ucs,
                                     int faceCode, double scale)>;
// The road of the four segment drawings: the segment's members of the face, the drawing system
// (tilted by the working-face normal dialog), drawn by draw, placed from the centre; false when
// nothing was drawn. structure: the structure scale, and LastFaceUcs and "RE" afterwards.
bool RunSegDrawing(bool front, bool structure, const SegDrawer& draw);
// The structure drawings of the segment, of a spread face and of a view file's face.
void FrontSegStru();
void SideSegStru();
void SpreadFaceStru();
void RandomFaceStru();

// The spread and arbitrary face drawings.
void SpreadFaceLine();
void RandomFaceLine();
// The spread face of the angle seen along view (model): its nodes, angles and drawing system.
// 0 with a message when neither end node has a mirror partner.
int PickSpreadFace(CJgPart& jg, CHandleList<CNode*>& nodes, CHandleList<CJgPart*>& angles, f3dPoint view, UCS_STRU& ucs);
void DrawFaceLineMap(CHandleList<CNode*>& nodes, CHandleList<CJgPart*>& angles, const UCS_STRU& ucs, f3dPoint base);
// The structure form: the face dialog, then draw; false after Cancel.
bool DrawFaceStruMap(CHandleList<CNode*>& nodes, CHandleList<CJgPart*>& angles, const UCS_STRU& ucs, f3dPoint base,
                     const SegDrawer& draw);
// Picks the spread face on a front single-line drawing and draws it: the line form without a
// drawer, else the structure form.
void RunSpreadFace(const SegDrawer* structure);

// A view file read into the face lists: the lists of the arbitrary-face commands (emptied first),
// the drawing codes set as the line form (structure false) or the structure form reads them.
// 1 read; 0 with a message when the file cannot be opened, when its system is cut short or holds
// a value that is no finite number ("粘贴数据不完整", the file and the reason), or when it lists
// no node ("视图文件中没有节点").
int ReadViewFileFaces(const std::filesystem::path& path, bool structure, UCS_STRU& ucs, f3dPoint& base);
CHandleList<CNode*>& FaceNodeList();
CHandleList<CJgPart*>& FaceJgList();
// The arbitrary face drawing from a view file chosen in the file dialog.
void RunRandomFace(const SegDrawer* structure);
