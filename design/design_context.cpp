// The design context: the settings record, rights and the designs' questions.
#include "design/design_context.h"

#include "model/base/client_mode.h"
#include "model/settings/syspara.h"
#include "platform/ui.h"

CDesignContext::CDesignContext(CTower& tower, IDesignView& view)
    : CDesignContext(tower, view, sys)
{
}

CDesignContext::CDesignContext(CTower& tower, IDesignView& view, CSysPara& settings)
    : tower(tower)
    , view(view)
    , settings(settings)
{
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
