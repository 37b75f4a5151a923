// The model exchanges of a logged-in client on the tower: task load, data update, upload, owner
// fetch and the pending state the listener sets.
#pragma once

#include "collab/client.h"
#include "collab/model_image.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class CTower;

// The state the listener changes and the user-interface thread reads and clears (the application
// holds it): the OR of the user masks of data-changed notices, and the owners-changed flag.
// Changed only with atomic operations (OR for the mask, exchange for the flag).
struct CollabPending {
    std::atomic<int32_t>& dataMask;
    std::atomic<int32_t>& ownersChanged;
};

// Task load: request 6 {4, 6, user} {0, -1}; the image replaces the whole tower only when it was
// received and read whole; the task value goes to *taskValue. False with the reason otherwise,
// the model as it was.
bool LoadTask(CCollabClient& client, CTower& tower, int32_t* taskValue, std::string* error);

// wait runs each wait on the server (it touches no model; the model is changed between the
// waits, on the caller's thread) and says whether it ran to its end; false (the user gave the
// wait up) fails the exchange with "已取消". Empty: the waits run on the caller's thread.
using CollabWait = std::function<bool(const std::function<void()>& step)>;

// Data update for the chosen users: the owners come with it always (the owners-changed flag is
// taken and put back on failure) and are applied before the image is merged, so that a part
// handed to another user is not taken for deleted; parts handed to this user come as the server
// holds them (TakeOwnParts). On failure the model is as it was.
bool UpdateData(CCollabClient& client, CTower& tower, CollabPending pending, uint32_t chosenMask,
                int32_t* taskValue, std::string* error, const CollabWait& wait = {});

// The owners and an image of the user's own parts in one answer (request 6 with the owners flag):
// the owners are applied; a part the user holds a mask of now that the model did not give him
// (granted since), one in renew, or one the program never had, comes as the server holds it;
// what the model held already keeps what was done to it here, and what it had and deleted stays
// deleted. The server then counts what this client holds as it does (after a new login it
// counts nothing). The parts taken go to *taken.
bool TakeOwnParts(CCollabClient& client, CTower& tower, const HandleSet& renew, HandleSet* taken,
                  std::string* error, const CollabWait& wait = {});

// Upload of the user's objects (request 5, asking for no owners). Throws CPtrException for a
// broken bolt reference before anything is sent. False when the pipe failed. Owners that changed
// (the flag), or a server that does not know what this client holds (a new login), are taken in
// first with TakeOwnParts.
bool UploadModel(CCollabClient& client, CTower& tower, CollabPending pending, int32_t taskValue, std::string* error,
                 const CollabWait& wait = {});

// After a new login: whether the server stored the upload whose end the client did not hear (see
// CCollabClient::UnconfirmedUpload): every record sent is as the server holds it now. Unknown
// when there was none; the upload is forgotten once its fate is known. False when the fetch
// failed (or its wait was given up).
enum class UploadFate { Unknown, Stored, NotStored };
bool FindUploadFate(CCollabClient& client, UploadFate* fate, std::string* error, const CollabWait& wait = {});

// Request 9 and the application of its records; parts handed to the user come as the server
// holds them (TakeOwnParts).
bool FetchPartPermissions(CCollabClient& client, CTower& tower, std::string* error, const CollabWait& wait = {});
