// The design context: the settings record, rights, the designs' questions and the design's undo step.
#include "design/design_context.h"

#include "model/base/client_mode.h"
#include "model/document/vekdoc.h"
#include "model/parts/angle/groupjg.h"
#include "model/tower/undo_design.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

CDesignContext::CDesignContext(CTower& tower, IDesignView& view)
    : CDesignContext(tower, view, sys)
{
}

CDesignContext::CDesignContext(CTower& tower, IDesignView& view, CSysPara& settings)
    : tower(tower)
    , view(view)
    , settings(settings)
    , m_undoStep(std::make_unique<CDesignUndoStep>(tower, CVekDoc::kFileVersion))
{
}

CDesignContext::~CDesignContext()
{
    // What the design made takes its leg word and segment number from its node and member now, as
    // opening the saved model would give them: saving, opening and saving again changes nothing.
    // The undo step is finished afterwards, so that it takes this back too.
    // Every angle of a combined member is as long as the member: a design that laid the ends of
    // its angles one by one (a ray giving way to the datum angle, an end laid back from a bend
    // line) may have given one of them an oddment of its own.
    try {
        for (CGroupJgPart& group : tower.GroupJg)
            MatchSonJgEnds(tower, group);
        tower.SyncLegWordFromNodes();
        tower.RelinkHandleRefs();
    } catch (...) {
        // A bolt reference without its bolt: the model check names it; the design stays.
    }
}

bool CDesignContext::IsClientMode() const
{
    return ::IsClientMode();
}

int CDesignContext::HasPermission(uint32_t ownerMask) const
{
    if (!IsClientMode())
        return 1;
    return ::HasPermission(ownerMask);
}

bool CDesignContext::AskYesNo(const CString& text, unsigned extraFlags)
{
    return AskYesNoCaptioned(text, "Vek", extraFlags);
}

bool CDesignContext::AskYesNoCaptioned(const CString& text, const CString& caption, unsigned extraFlags)
{
    return ShowMessageCaptioned(text, caption, MB_YESNO | extraFlags) == IDYES;
}
