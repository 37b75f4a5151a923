// CellValue: a small tagged value holding one item read from a text file; the only payload in use is a heap text.
#pragma once

#include <cstdint>

// Invariant: only a value of type kText owns a heap block (C heap), and every operation
// that leaves kText frees it first. The destructor frees it too, and a copy gets its own
// block, so values can sit in lists that copy and destroy their elements.
struct CellValue {
    static constexpr int32_t kEmpty = 0;
    static constexpr int32_t kText = 7;

    CellValue() { Init(); }
    ~CellValue() { Free(); }
    CellValue(const CellValue& other);
    CellValue& operator=(const CellValue& other);
    CellValue(CellValue&& other) noexcept;
    CellValue& operator=(CellValue&& other) noexcept;

    // Type 0 and a cleared payload. Does not free: for raw, never-initialised storage.
    void Init();
    // Frees the text of a kText value and clears the payload; the type stays.
    void Free();
    // A different type frees the payload first; the same type changes nothing.
    void SetType(int32_t newType);
    // False when text is null, or when the value is not kText and convert is 0. Otherwise
    // the value becomes kText, its block is resized to the text length + 2 bytes and the
    // text with its terminator copied in. False (value unchanged) when memory runs out.
    bool SetString(const char* text, int convert);
    // The text of a kText value, null otherwise.
    const char* GetString() const { return type == kText ? payload.text : nullptr; }

    int32_t type;
    union {
        char* text;
        uint64_t bits;
    } payload;
};
