// CCheckedPtr: a pointer for references that must resolve, raising CPtrException when used while null.
#pragma once

#include "platform/exceptions.h"

// Holds one object pointer; copying copies the pointer and owns nothing. Dereferencing through
// operator-> a holder that is null throws CPtrException("指针遭遇失败"), which the command that
// ran catches and shows:
//     CCheckedPtr<CLsPart> ls;
//     ls = tower.Ls.FromHandle(h);
//     ls->ucs ...                 // throws when no bolt was found
template <class T> class CCheckedPtr {
public:
    CCheckedPtr() = default;
    CCheckedPtr(T* pointer)
        : m_pointer(pointer)
    {
    }

    CCheckedPtr& operator=(T* pointer)
    {
        m_pointer = pointer;
        return *this;
    }

    T* operator->() const
    {
        if (!m_pointer)
            throw CPtrException("指针遭遇失败");
        return m_pointer;
    }

    // The pointer without a check.
    T* Get() const { return m_pointer; }
    bool IsNULL() const { return m_pointer == nullptr; }
    bool IsEqual(const T* pointer) const { return m_pointer == pointer; }

private:
    T* m_pointer = nullptr;
};
