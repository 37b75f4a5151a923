// "构件授权": hands the selected objects, or the ends of an angle, to other users and tells the
// server; the grant dialogs show the server's user list.
#pragma once

#include "dialogs/collab/collab_dialogs.h"

#include <cstdint>
#include <functional>
#include <vector>

class CCollabClient;
class CTower;

// The command on the selected handles (none: the search dialog asks for one). users fetches the
// user list for the dialogs. The masks change in the model and go to the server as one grant, in
// the caller's wait (empty: on this thread); when the server refuses it the masks are put back and
// the reason is shown. When no answer came (the connection broke, or the wait was given up) the
// masks are put back too and the grant is kept on the client as unconfirmed: after the next login
// the owners the server holds tell whether it was stored.
void PartAuthorize(CTower& tower, CCollabClient& client, const std::vector<uint32_t>& selected,
                   const std::function<std::vector<CollabUserRow>()>& users,
                   const std::function<bool(const std::function<void()>&)>& wait = {});
