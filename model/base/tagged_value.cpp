// CellValue: a small tagged value holding one item read from a text file.
#include "model/base/tagged_value.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>

// Manages the heap text a CellValue may own, with malloc, realloc and free throughout so that a
// block can be resized or handed on. SetType goes through Free before it leaves kText, SetString
// and the copies build on that, and a move passes the block over and resets its source, so each
// block keeps one owner.
void CellValue::Init()
{
    type = kEmpty;
    payload.bits = 0;
}

void CellValue::Free()
{
    if (type == kText)
        std::free(payload.text);
    payload.bits = 0;
}

void CellValue::SetType(int32_t newType)
{
    if (newType == type)
        return;
    Free();
    type = newType;
}

bool CellValue::SetString(const char* text, int convert)
{
    if (!text || (type != kText && convert == 0))
        return false;
    const size_t length = std::strlen(text);
    // A text that is this value's own moves with realloc; copy it aside first.
    const std::less<const char*> before;
    // The range includes the terminator, so a pointer to the text's own end counts too; std::less
    // orders even unrelated pointers.
    const bool own = type == kText && payload.text && !before(text, payload.text) &&
                     before(text, payload.text + std::strlen(payload.text) + 1);
    char* aside = nullptr;
    if (own) {
        aside = static_cast<char*>(std::malloc(length + 1));
        if (!aside)
            return false;
        std::memcpy(aside, text, length + 1);
        text = aside;
    }
    char* old = type == kText ? payload.text : nullptr;
    char* block = static_cast<char*>(std::realloc(old, length + 2));
    // A failed realloc leaves the old block allocated, so the value still holds its text.
    if (!block) {
        std::free(aside);
        return false;
    }
    // Must come before the new pointer is stored, since Free clears the payload.
    SetType(kText);  // frees a payload of another type; a text block was just reused
    payload.text = block;
    std::memcpy(block, text, length + 1);
    block[length + 1] = '\0';
    std::free(aside);
    return true;
}

CellValue::CellValue(const CellValue& other)
{
    Init();
    if (other.type == kText && other.payload.text)
        SetString(other.payload.text, 1);
    else
        type = other.type;
}

CellValue& CellValue::operator=(const CellValue& other)
{
    if (this != &other) {
        CellValue copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CellValue::CellValue(CellValue&& other) noexcept : type(other.type), payload(other.payload)
{
    other.Init();
}

CellValue& CellValue::operator=(CellValue&& other) noexcept
{
    if (this != &other) {
        Free();
        type = other.type;
        payload = other.payload;
        other.Init();
    }
    return *this;
}
