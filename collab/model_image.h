// The model image exchanged with the collaboration server: the tower header and the eleven object
// lists in one byte string, written for an upload or an answer and read for a task load, a data
// update or (on the server) an upload.
#pragma once

#include "model/base/membuffer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CTower;

// Handles in ascending order, each once.
using HandleSet = std::vector<uint32_t>;

// Which sections an image holds.
struct ImageLayout {
    bool taskValue = false;     // received images open with the task value
    bool header = false;        // tower header, gauge table and modules
    bool taskLoadOrder = false; // code before steel stamp number (task load); else stamp first
    bool activeModule = false;  // active module and legs after the modules (received images)
    bool supplementary = false; // supplementary parts at the end (task load)
    bool allSections = false;   // every angle carries all three sections (task load)
    uint32_t mask = 0;          // otherwise a section is there when its owner mask meets this
    // Merge: of the chosen users' objects that the image leaves out, only these are deleted (an
    // upload deletes only what its client is known to hold); null: every one of them.
    const HandleSet* deletable = nullptr;
    // Writing: only these of the objects the mask selects go in; null: all of them.
    const HandleSet* only = nullptr;
};

// The three forms the client meets. userMask: the uploader's bit (or the chosen users' bits).
ImageLayout TaskLoadLayout();
ImageLayout UpdateLayout(uint32_t chosenMask);
ImageLayout UploadLayout(int32_t userNo);

// Writes an image of the tower. Objects go in when their owner mask (an angle: any of its three)
// meets layout.mask, all of them with allSections. stripOpenBit: the upload's rule, under which
// written nodes, bolts, plates, joints, foot records and the written sections' masks of plain
// angles lose bit 0x40000000 (in the tower; the image carries the masks as they were, so the
// reader can tell which sections follow). Throws CPtrException ("指针遭遇失败") for a bolt
// reference without its bolt, before anything is written to out.
void WriteModelImage(CTower& tower, CMemBuffer& out, const ImageLayout& layout, int32_t taskValue,
                     bool stripOpenBit = false);

// The growth step of a buffer that takes the tower's image: the buffer grows by its step alone, so
// a step sized for the whole image keeps a large image from being copied over and over.
int32_t ImageGrowthStep(CTower& tower);

// Throws CPtrException when a selected angle or plate holds a bolt reference without its bolt.
void CheckImageBoltRefs(CTower& tower, const ImageLayout& layout);

// Reading. Load: the tower is emptied and rebuilt from the image. Merge: records replace the
// objects of their handle or add new ones, and objects of the chosen users (layout.mask) that the
// image no longer holds are deleted, after every link to them was cut. Either way the whole image
// is read into a scratch tower first: a cut or damaged image changes nothing and returns false
// with the reason in *error; the gauge table (header) is replaced only on success.
// Afterwards the bolts of each foot's base plate carry the anchor mark, which no record holds.
// vet (merge only): shown the image as read, in a tower of its records alone, before anything of
// the model changes; false leaves the model as it was and returns false.
enum class ImageRead { Load, Merge };
using ImageVetting = std::function<bool(CTower& records)>;
bool ReadModelImage(CTower& tower, const char* bytes, size_t size, const ImageLayout& layout, ImageRead mode,
                    int32_t* taskValue, std::string* error = nullptr, const ImageVetting& vet = {});

// The upload's selection mask for a user: the user's bit and the open bit 0x40000000.
uint32_t UploadSelectMask(int32_t userNo);
inline constexpr uint32_t kOpenOwnerBit = 0x40000000u;

// The server's check of an upload by userNo, read into a tower of its records alone, against the
// owner masks of its tower, record by record: the handles of records that would change what the
// user does not hold (an object none of whose changed masks or carried sections is the user's, or
// a handle the tower gives another kind of object), of new objects that are not the user's alone
// or whose handle is not below handleLimit, and of objects of the user's that the upload would delete
// (those in *held, all when held is null) although their own mask is not his.
std::vector<uint32_t> ForeignRecords(CTower& tower, CTower& records, int32_t userNo, const HandleSet* held = nullptr,
                                     uint32_t handleLimit = 0xFFFFFFFFu);

// The handles of the objects that an upload by userNo, read into a tower of its records alone,
// would leave without a link they hold now, where the mask that governs that link is not the
// user's: an end node of an angle (its start or end mask), a bolt reference (the mask of the
// section it lies in; a plate's own mask), a segment of a bent angle, a bend datum angle of a
// plate. The objects the upload deletes are those of the user's that it leaves out, among
// *deletable (all when null). Such a deletion would change another user's part.
std::vector<uint32_t> PartsLosingLinks(CTower& tower, CTower& records, int32_t userNo,
                                       const HandleSet* deletable = nullptr);

// The handles of the exchanged objects (the eleven lists) whose owner mask (an angle: any of its
// three) meets both masks: what an image for `sent` carries that a client of `select` holds.
HandleSet HandlesMeeting(CTower& tower, uint32_t sent, uint32_t select);
// The largest handle of the records that the tower does not hold yet (0 when there are none).
uint32_t HighestNewHandle(CTower& tower, CTower& records);
// Each record an image of the layout would carry, by handle: the bytes of one object alone.
std::map<uint32_t, std::string> RecordsByHandle(CTower& tower, const ImageLayout& layout);
// The same handed to fn one by one, in the image's order; the bytes live for the call only.
void EachRecord(CTower& tower, const ImageLayout& layout,
                const std::function<void(uint32_t handle, const char* bytes, size_t size)>& fn);
// The union of two sets.
HandleSet UniteHandles(const HandleSet& a, const HandleSet& b);
// The parts named for a message: kind and handle ("节点0X22、角钢0X25"), the first twenty.
std::string DescribeParts(CTower& tower, const std::vector<uint32_t>& handles);
