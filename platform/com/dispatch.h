// Late-bound calls by member number: the form in which components fire their outgoing events.
#pragma once

#include "platform/com/unknown.h"

#include <cstdint>

inline constexpr IID IID_IDispatch = GuidLiteral("{00020400-0000-0000-C000-000000000046}");

using DISPID = int32_t;

// Value kinds of a VARIANT.
enum : uint16_t {
    VT_EMPTY = 0,
    VT_I4 = 3,
    VT_R8 = 5,
    VT_BOOL = 11,
};

// One argument or result of a dispatch call. Only the field that vt names is meaningful.
struct VARIANT {
    uint16_t vt = VT_EMPTY;
    int32_t lVal = 0;
    double dblVal = 0.0;
};

inline VARIANT MakeVariantI4(int32_t v)
{
    VARIANT r;
    r.vt = VT_I4;
    r.lVal = v;
    return r;
}

// Arguments of a dispatch call, stored last first: rgvarg[0] is the last argument.
struct DISPPARAMS {
    VARIANT* rgvarg = nullptr;
    uint32_t cArgs = 0;
};

class IDispatch : public IUnknown {
public:
    virtual HRESULT GetTypeInfoCount(uint32_t* count) = 0;
    virtual HRESULT GetTypeInfo(uint32_t index, void** typeInfo) = 0;
    virtual HRESULT GetIDsOfNames(const char* const* names, uint32_t count, DISPID* ids) = 0;
    // result may be null when the caller wants none.
    virtual HRESULT Invoke(DISPID member, const DISPPARAMS* params, VARIANT* result) = 0;

protected:
    ~IDispatch() = default;
};
