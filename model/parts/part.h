// CPart: the leading record of every object of the tower model (handle, layer, owner mask, leg word).
#pragma once

#include "geometry/entities/ucs.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

class RecordIo;

// Part type codes held in CPart::partType.
enum : int32_t {
    PART_TYPE_NODE = 0,
    PART_TYPE_ROD = 1, // angles and their kinds; tell them apart by CRodPart::classFlags
    PART_TYPE_BOLT = 2,
    PART_TYPE_PLATE = 3,
    PART_TYPE_JOINT = 4,
    PART_TYPE_FOOT = 5,
    PART_TYPE_UNSET = 100,
};

// Handles below this value name no object.
inline constexpr uint32_t kFirstHandle = 0x20;
// The owner mask of objects made standalone: user 0.
inline constexpr uint32_t kDefaultPermission = 0x80000000u;

// Text fields of the parts (part numbers, notes): UTF-8 in memory, a fixed number of code page 936
// bytes in the records. The in-memory array has room for the UTF-8 form of a full field, since one
// code page 936 byte can take up to three UTF-8 bytes; the records cut at a character boundary.
inline constexpr size_t TextFieldRoom(size_t cp936Width)
{
    return 3 * cp936Width + 1;
}
inline constexpr size_t kPartNoWidth = 16; // part numbers ("编号") in the records
inline constexpr size_t kNotesWidth = 50; // notes ("备注") in the records
// The in-memory room of the notes, terminator included.
inline constexpr size_t kNotesRoom = TextFieldRoom(kNotesWidth);
// The texts of the tower (project name, tower type, code, steel stamp) and module names.
inline constexpr size_t kTowerTextWidth = 50;

// Stores an edited text into a text field of `room` bytes that is `cp936Width` bytes wide in the
// records: at most maxChars characters and at most cp936Width - 1 bytes of code page 936, cut
// between characters, zero-filled. A text with a character that code page 936 lacks is cut by
// characters only; saving then reports it. ("输电线路工程" fits a 50-byte field whole: 12 bytes.)
void StoreTextField(char* field, size_t room, std::string_view text, size_t maxChars, size_t cp936Width);

// The model classes carry no virtual functions: each class is this record (or CPlacedPart below)
// followed by its own fields, and code that needs the kind of an object reads `partType`. Objects
// live as elements of the tower's lists, which own them; objects refer to each other by handle.
struct CPart {
    char layer[4]; // up to three letters; the third is the position letter
    int32_t reserved0; // nodes: the mark that the position is already calculated
    int32_t* modifiedFlag; // the tower's modified flag, set by the list that holds the object
    uint32_t permission; // owner mask, one bit per collaboration user
    uint32_t cfgWord; // leg-configuration word: bit n-1 for body or leg number n
    int32_t statMatCoef; // general-material coefficient ("统材系数"); stored as 16 bits
    int32_t partType; // PART_TYPE_*, fixed for the object's life
    int32_t reserved1;
    int32_t reserved2;
    uint32_t handle; // given by the list; below 0x20 only before the object is added
    int32_t syncMark; // scratch mark of the collaboration update
    int32_t dirFlag; // direction against the first main angle of a quadrilateral (0 same, 1 against)

    // The initial values: empty layer, owner mask 0x80000000, the active module's body bit as the
    // leg word, coefficient 1, type 100 (unset), handle 0.
    CPart();

    // Stores the owner mask.
    void SetPermission(uint32_t mask) { permission = mask; }

    // i >= 0: upper-cases letter min(i, 2) in place and returns a pointer to it; i < 0:
    // upper-cases the first letter and returns the whole code.
    char* GetLayerChar(int i);
    // Upper-cases the three letters in place and returns the code.
    char* GetLayer();
    // Copies a code of at most three characters and returns 1; a longer (or null) text is
    // refused with 0 and the old code kept.
    int SetLayer(const char* text);

    // Sets the owner's modified flag, when the object is linked to one.
    void MarkModified() const
    {
        if (modifiedFlag)
            *modifiedFlag = 1;
    }

    // Data check of plates, joints and foot plates in the data-integrity command: no error.
    int NoValidCheck() const { return 0; }
    // Called after a bolt's designs; always 1.
    int IsValid() const { return 1; }
};

// The notes ("备注") of a part: a UTF-8 text of at most kNotesRoom - 1 bytes. Few parts carry
// any, so the text is held on its own, at its length, and empty notes hold nothing but the
// pointer. Copies are deep.
class CPartNotes {
public:
    CPartNotes() = default;
    CPartNotes(const CPartNotes& other) { Set(other.Text()); }
    CPartNotes(CPartNotes&&) noexcept = default;
    CPartNotes& operator=(const CPartNotes& other)
    {
        if (this != &other)
            Set(other.Text());
        return *this;
    }
    CPartNotes& operator=(CPartNotes&&) noexcept = default;

    // The text; "" for none.
    const char* Text() const { return m_text ? m_text.get() : ""; }
    bool IsEmpty() const { return !m_text; }
    // Takes the text up to its first NUL, cut between characters to kNotesRoom - 1 bytes as the
    // in-memory field of the records holds it; an empty text frees the held one.
    void Set(std::string_view text);

private:
    std::unique_ptr<char[]> m_text;
};

// The leading record of the parts placed in a coordinate system of their own and listed with
// notes (rods, plates, joints, datum items and the like). Nodes and bolts are not among them: a
// node is a point, a bolt's system follows from its axis and base point (CLsPart::GetUcs), and
// neither record stores notes; a tower holds tens of thousands of them, so they go without these
// fields.
struct CPlacedPart : CPart {
    UCS_STRU ucs; // part coordinate system, world axes at the origin by default

    CPlacedPart();

    // Free text ("备注"), 50 bytes of code page 936 in the records.
    const char* Notes() const { return m_notes.Text(); }
    void SetNotes(std::string_view text) { m_notes.Set(text); }
    // The notes field of a model-file record, `kNotesWidth` bytes.
    void TransferNotes(RecordIo& io);

private:
    CPartNotes m_notes;
};

// A bolt position-design type as read from a file or the server: 1 to 6 stay, anything else is 0.
int GetValidLsPosType(int type);

// Does nothing: the element destructor of point arrays and of empty slots.
template <class T> void NoOp(T&&) { }
