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
// user list for the dialogs. The masks change in the model and go to the server as one grant; when
// the server cannot take it the masks are put back and the failure is shown.
void PartAuthorize(CTower& tower, CCollabClient& client, const std::vector<uint32_t>& selected,
                   const std::function<std::vector<CollabUserRow>()>& users);
