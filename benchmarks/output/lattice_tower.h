#pragma once
#include "model/tower/tower.h"
#include "platform/ui.h"

#include <filesystem>
#include <memory>
#include <optional>

// The output benchmarks' user: answers every question and dialog with OK and shows nothing.
class QuietUI : public IUserInterface {
public:
    int MessageBox(const CString&, const CString&, unsigned) override { return IDOK; }
    std::optional<CString> InputText(const CString&, const CString&) override { return std::nullopt; }
    void BeginProgress(const CString&) override {}
    void SetProgress(int) override {}
    void EndProgress() override {}
    int RunDialog(CDialogRecord&) override { return IDOK; }
    void ShowPrompt(const CString&) override {}
    void ClosePrompt() override {}
    void ShowTextReport(const std::filesystem::path&) override {}
};

// The output benchmarks' tower: columns of ten angles standing on one another in a lattice 600 mm
// apart (each pair meeting at a node is tested), four bolts on the X leg of each, a plate on the X
// leg of every fifth angle holding two of its bolts; segments of 100 angles.
struct LatticeTower {
    std::unique_ptr<CTower> tower = std::make_unique<CTower>();

    explicit LatticeTower(int angleCount = 5000)
    {
        CTower::SetCurTower(tower.get());
        CNode* below = nullptr;
        for (int i = 0; i < angleCount; ++i) {
            const double x = 600.0 * (i / 10 % 25);
            const double y = 600.0 * (i / 250);
            const double z = 2000.0 * (i % 10);
            CNode* a = i % 10 ? below : tower->Node.Add(true);
            CNode* b = tower->Node.Add(true);
            a->pos = f3dPoint(x, y, z);
            b->pos = f3dPoint(x, y, z + 2000);
            below = b;
            a->linkRec.segNo = b->linkRec.segNo = 1 + i / 100;
            a->SetLayer("SP1");
            b->SetLayer("SP1");
            CJgPart* jg = tower->Jg.Add(true);
            jg->classFlags = JG_CLASS_PLAIN;
            jg->SetLayer(i % 3 ? "SXQ" : "SZ1");
            jg->startNode = a;
            jg->endNode = b;
            jg->startPos = a->pos;
            jg->endPos = b->pos;
            jg->normX = f3dPoint(0, -1, 0);
            jg->normY = f3dPoint(-1, 0, 0);
            jg->wingThick = 5;
            jg->segNo = 1 + i / 100;
            jg->material = 'S';
            jg->wingWide = 63 + i % 3; // some columns of one size, some not
            CPlankPart* p = nullptr;
            if (i % 5 == 0) {
                p = tower->Plank.Add(true);
                p->ucs.axis_x = f3dPoint(1, 0, 0);
                p->ucs.axis_y = f3dPoint(0, 0, 1);
                p->ucs.axis_z = f3dPoint(0, -1, 0);
                p->ucs.origin = f3dPoint(x - 50, y - 5.0 - 8, z + 200);
                for (const auto& v : { f3dPoint(0, 0, 0), f3dPoint(200, 0, 0), f3dPoint(200, 300, 0), f3dPoint(0, 300, 0) })
                    p->vertexList.append(v)->feature = PLANK_FACE_BASE;
                p->thick = 8;
                p->segNo = jg->segNo;
                p->datumNodeHandle = a->handle;
            }
            for (int k = 0; k < 4; ++k) {
                CLsPart* ls = tower->Ls.Add(true);
                ls->diameter = 20;
                ls->validLen = 45;
                ls->basePos = f3dPoint(x + 35, y + 5, z + 250 + 450 * k);
                ls->workNorm = f3dPoint(0, -1, 0);
                jg->lsRefList->Append(ls, 1);
                if (p && k < 2)
                    p->lsRefList->Append(ls, 1);
            }
        }
    }
};
