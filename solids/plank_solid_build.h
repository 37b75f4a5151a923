// The working state of one plate solid build, shared by the layer and the face halves of the builder.
#pragma once

#include "geometry/containers/body.h"
#include "geometry/entities/circle.h"
#include "geometry/entities/point3d.h"

#include <cstdint>
#include <vector>

struct CPlankPart;

namespace planksolid {

// Everything is in the plate's own system; face k (1 to 3) uses index k of the arrays.
struct Build {
    CPlankPart* plate = nullptr;
    uint32_t color = 0;
    double t = 0; // thickness
    int faces = 1;
    bool folded = false; // design type 5: three faces in a row, no cut between faces 2 and 3
    bool reversed = false; // the outline runs clockwise: every face is made the other way round
    f3dPoint normal[4]; // face normals
    double setback[4] = {}; // of the bends to faces 2 and 3
    f3dPoint pick[4]; // pick points, those of faces 2 and 3 folded
    std::vector<f3dPoint> bottom; // bottom layer, outline order
    std::vector<int> code; // face code of each bottom vertex
    std::vector<f3dCircle> holes[4]; // hole circles of each face, in bolt order
    f3dPolyFace* topFace[4] = {};
    f3dPolyFace* bottomFace[4] = {};

    int N() const { return static_cast<int>(bottom.size()); }
};

// Appends the faces of the layers already in the body (and, for a three-face plate that is not
// folded, the two vertices 2N and 2N + 1) and records the top and bottom face of each face.
void MakeFaces(Build& b, fBody& body);

// The failure texts of the builder.
inline constexpr const char* kNoFaceText = "连接板面数为零或负数,数据错误,连接板实体生成失败";
inline constexpr const char* kTooManyFacesText = "系统不能生成多于三面的连接板,连接板实体生成失败";
inline constexpr const char* kNoPickText[4] = { "", "未找到连接板第一面的拾取点,连接板实体创建失败",
    "未找到连接板第二面的拾取点,连接板实体创建失败", "未找到连接板第三面的拾取点,连接板实体创建失败" };
inline constexpr const char* kBadFaceCodeText = "连接板顶点中发现了错误的面号标识,连接板实体创建失败";
inline constexpr const char* kBadBendCodeText = "节点板中包含不合理的面,数据错误!";
inline constexpr const char* kNoCutText = "没有找到三面连接板的被剪面,连接板实体创建失败";
inline constexpr const char* kNoBend1Text = "没有找到多面板第一根火曲线的火曲顶点,实体创建失败";
inline constexpr const char* kNoBend2Text = "没有找到多面板第二根火曲线的火曲顶点,实体创建失败";
inline constexpr const char* kIllegalBendFaceText = "连接板顶中遭遇了非法的面号!程序出错";
inline constexpr const char* kWalkBend1Text = "在所有连接板顶点中没有找到第一根火曲线的顶点,实体创建失败";
inline constexpr const char* kWalkBend2Text = "在所有连接板顶点中没有找到第二根火曲线的顶点,实体创建失败";
inline constexpr const char* kWalkCutStartText = "在所有连接板顶点中没有找到被剪面的起始顶点,实体创建失败";
inline constexpr const char* kWalkCutEndText = "在所有连接板顶点中没有找到被剪面的终止顶点,实体创建失败";

} // namespace planksolid
