// The model exchanges of a logged-in client on the tower: task load, data update, upload, owner
// fetch and the pending state the listener sets.
#pragma once

#include "collab/client.h"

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

// Data update for the chosen users: the owners-changed flag is taken (exchanged with 0) and sent;
// received permission records are applied; the image is merged into the tower. On failure the
// model is as it was and a taken owners flag is put back.
bool UpdateData(CCollabClient& client, CTower& tower, CollabPending pending, uint32_t chosenMask,
                int32_t* taskValue, std::string* error);

// Upload of the user's objects (request 5). Throws CPtrException for a broken bolt reference
// before anything is sent. False when the pipe failed. When the server's record of what the
// client holds may be out of date (a new login), an update of the user's own parts renews it
// first; parts of the user's that the client never had come into the tower with it.
// wait runs each wait on the server (it touches no model; the model is changed between the
// waits, on the caller's thread) and says whether it ran to its end; false (the user gave the
// wait up) fails the upload with "已取消". Empty: the waits run on the caller's thread.
using CollabWait = std::function<bool(const std::function<void()>& step)>;
bool UploadModel(CCollabClient& client, CTower& tower, CollabPending pending, int32_t taskValue, std::string* error,
                 const CollabWait& wait = {});

// After a new login: whether the server stored the upload whose end the client did not hear (see
// CCollabClient::UnconfirmedUpload): every record sent is as the server holds it now. Unknown
// when there was none; the upload is forgotten once its fate is known. False when the fetch
// failed (or its wait was given up).
enum class UploadFate { Unknown, Stored, NotStored };
bool FindUploadFate(CCollabClient& client, UploadFate* fate, std::string* error, const CollabWait& wait = {});

// Request 9 and the application of its records.
bool FetchPartPermissions(CCollabClient& client, CTower& tower, std::string* error);
