// CPart: initial values, the layer code and the storing of edited texts.
#include "model/parts/part.h"

#include "geometry/algorithms/ucs_funcs.h"
#include "model/base/record_helpers.h"
#include "model/tower/tower.h"
#include "platform/codepage.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {
char Upper(char c)
{
    // toupper is undefined for negative values, so a char above 0x7F must go through unsigned char
    // first.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}
} // namespace

CPart::CPart()
    : layer {}
    , reserved0(0)
    , modifiedFlag(nullptr)
    , permission(kDefaultPermission)
    , cfgWord(CTower::ActiveLegWord(0))
    , statMatCoef(1)
    , partType(PART_TYPE_UNSET)
    , reserved1(0)
    , reserved2(1)
    , handle(0)
    , syncMark(0)
    , dirFlag(0)
{
}

CPlacedPart::CPlacedPart()
{
    LoadDefaultUCS(&ucs);
}

void CPlacedPart::TransferNotes(RecordIo& io)
{
    // The notes are held at their own length, so the fixed-width record field goes through this
    // zeroed buffer; copying one byte less than its size keeps it terminated.
    char field[kNotesRoom] = {};
    if (!io.loading)
        std::strncpy(field, Notes(), sizeof field - 1);
    io.TextField(field, kNotesWidth);
    if (io.loading)
        SetNotes(field);
}

void CPartNotes::Set(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    size_t n = std::min(text.size(), kNotesRoom - 1);
    // text[n] is the first byte dropped; while it is a continuation byte the cut lies inside a
    // character. With a three-byte character at bytes 149 to 151, n goes from 150 to 149 and the
    // whole character is left out.
    while (n > 0 && n < text.size() && (uint8_t(text[n]) & 0xC0) == 0x80)
        --n; // whole characters only
    if (n == 0) {
        m_text.reset();
        return;
    }
    m_text = std::make_unique<char[]>(n + 1);
    std::memcpy(m_text.get(), text.data(), n);
    m_text[n] = '\0';
}

char* CPart::GetLayerChar(int i)
{
    if (i < 0) {
        layer[0] = Upper(layer[0]);
        return layer;
    }
    // Every index from 2 up means the third letter, so 5 gives layer[2].
    int k = i < 2 ? i : 2;
    layer[k] = Upper(layer[k]);
    return &layer[k];
}

char* CPart::GetLayer()
{
    for (int k = 0; k < 3; ++k)
        layer[k] = Upper(layer[k]);
    layer[3] = '\0';
    return layer;
}

int CPart::SetLayer(const char* text)
{
    if (!text || std::strlen(text) > 3)
        return 0;
    std::memset(layer, 0, sizeof(layer));
    std::memcpy(layer, text, std::strlen(text));
    return 1;
}

int GetValidLsPosType(int type)
{
    return type >= 1 && type <= 6 ? type : 0;
}

void StoreTextField(char* field, size_t room, std::string_view text, size_t maxChars, size_t cp936Width)
{
    if (room == 0)
        return;
    size_t end = 0;
    // Each pass takes one whole UTF-8 character or stops. With room 4, "A线" keeps only "A", since
    // the second character would end at byte 4 and leave no place for the terminator.
    for (size_t chars = 0; end < text.size() && chars < maxChars; ++chars) {
        size_t next = end + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
            ++next;
        if (next > room - 1)
            break;
        end = next;
    }
    std::string_view kept = text.substr(0, end);
    // Declared outside the try block because kept may view it until the final copy.
    std::string cut;
    if (cp936Width > 0) {
        try {
            cut = CutToCp936Bytes(kept, cp936Width - 1);
            // Reached only when the conversion succeeds; after a CodePageError kept still holds
            // the cut by characters.
            kept = cut;
        } catch (const CodePageError&) {
        }
    }
    std::memset(field, 0, room);
    std::memcpy(field, kept.data(), kept.size());
}
