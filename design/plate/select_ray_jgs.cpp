// The first interactive step of the node plate design: the user picks, face by face, the angles the
// plate connects, then the bend datum angle of each bent face and the end-connected ray angles.
#include "design/plate/plank_designer.h"

#include "geometry/entities/line3d.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

#include <algorithm>

namespace {

// The angle of a picked identifier: a single, sub- or combined angle; null for anything else.
CJgPart* PickedJg(CTower& tower, uint32_t id)
{
    if (id < kFirstHandle)
        return nullptr;
    if (CJgPart* jg = tower.Jg.FromHandle(id))
        return jg;
    return tower.GroupJg.FromHandle(id);
}

void ShowInformation(const CString& text)
{
    ShowMessage(text, MB_OK | MB_ICONINFORMATION);
}

} // namespace

void CPlankDesigner::SelectRayJgs()
{
    CTower& tower = ctx.tower;
    IDesignView& view = ctx.view;
    datumNode = tower.Node.FromHandle(plank->datumNodeHandle);
    ShowPrompt("请选择通过该处节点板第一面的各射线角钢!");
    int face = 1;
    int counted = 0;
    bool ended = false;
    while (!ended && counted < 10) {
        std::optional<uint32_t> id = view.PickLine(0);
        if (!id) {
            // A cancel moves on to the next face or ends the choice; it is not counted.
            if (face == 1) {
                if (ShowMessage("你确定已经选完了第一面的所有射线角钢了吗?", MB_YESNO | MB_ICONQUESTION) != IDYES)
                    continue;
                if (plank->faceCount <= 1) {
                    ended = true;
                } else {
                    ShowPrompt("请输入第二面的射线角钢!");
                    ShowInformation("请输入第二面的射线角钢!");
                    face = 2;
                }
            } else if (face == 2 && plank->faceCount == 3) {
                ShowPrompt("请输入第三面的射线角钢!");
                ShowInformation("请输入第三面的射线角钢!");
                face = 3;
            } else {
                ended = true;
            }
            continue;
        }
        ++counted;
        CJgPart* jg = PickedJg(tower, *id);
        if (!jg) {
            ShowMessage("没有选择有效的基准角钢!请重新选择基准角钢!");
            continue;
        }
        bool throughNode = datumNode
            && (jg->startNode == datumNode || jg->endNode == datumNode || datumNode->fatherJgHandle == jg->handle);
        if (!throughNode && datumNode && jg->startNode && jg->endNode) {
            f3dLine axis(jg->startNode->pos, jg->endNode->pos);
            throughNode = axis.PtInLine(datumNode->pos, 1e-9) > 0;
        }
        if (!throughNode) {
            ShowMessage("所选角钢没有穿过基准节点,选择了无效角钢!请重新选择基准角钢!");
            continue;
        }
        view.SetEntitySelected(jg->handle, 1);
        faceJgList[face - 1].push_back(jg);
    }
    // Ten picks end the choice without the closing message.
    if (ended)
        ShowInformation("各面射线角钢输入完毕!");

    const uint32_t hNode = datumNode ? datumNode->handle : 0;
    if (faceJgList[0].empty()) {
        view.SetEntitySelected(hNode, 0);
        throw CString("第一面至少应有一根角钢才有必要进行节点板设计");
    }
    if (plank->faceCount > 1 && faceJgList[1].empty()) {
        view.SetEntitySelected(hNode, 0);
        throw CString("第二面至少应有一根角钢才有必要进行多面板设计");
    }
    view.ClearSelection();
    view.SetEntitySelected(hNode, 1);

    // Bend datum angles. Cancelling this pick cancels the design, with every angle as before.
    const char* bendPrompts[2] = { "请选择该节点板第一根火曲线基准角钢(应在第一面上)!",
        "请选择该节点板第二根火曲线基准角钢(应在第一面上)!" };
    for (int i = 0; i < 2; ++i) {
        if (faceJgList[i + 1].empty())
            continue;
        ShowPrompt(bendPrompts[i]);
        std::optional<uint32_t> id = view.PickLine(1);
        if (!id)
            throw "设计中途取消!";
        plank->EditBends().huoQuDatum[i].jg = PickedJg(tower, *id);
        view.SetEntitySelected(*id, 1);
    }

    if (ShowMessage("你需要端连接射线角钢吗?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
        ShowPrompt("请选择端连接角钢（最多两根）!");
        int attempts = 0;
        while (attempts < 2) {
            std::optional<uint32_t> id = view.PickLine(0);
            if (!id) {
                ++attempts;
                continue;
            }
            CJgPart* jg = PickedJg(tower, *id);
            const auto& face1 = faceJgList[0];
            if (jg && std::find(face1.begin(), face1.end(), jg) != face1.end()) {
                view.SetEntitySelected(jg->handle, 1);
                endLinkJgList.push_back(jg);
                ++attempts;
            } else {
                ShowMessage("你只能前面已输入交第一面中选择端连接角钢！");
            }
        }
    }

    datumJg = datumNode ? FindJg(datumNode->fatherJgHandle) : nullptr;
    plank->datumJgHandle = datumJg ? datumJg->handle : 0;
}
