// CLazyRecord: a record of a model object that is made on first write, for fields most objects leave at their defaults.
#pragma once

#include <memory>

// A tower holds tens of thousands of angles, bolts and nodes, and records that only some of them
// ever fill (a plate designer's bolt lines, a bent segment's points) would cost each of them the
// whole record. Held here, they cost a pointer until written: Get() gives the record, or T's
// default record while none is made; Edit() makes it first. Copies are deep, so two objects
// never share one record; copying an object without the record drops the copy's.
template <class T>
class CLazyRecord {
public:
    CLazyRecord() = default;
    CLazyRecord(const CLazyRecord& other) : m_record(other.m_record ? std::make_unique<T>(*other.m_record) : nullptr) { }
    CLazyRecord(CLazyRecord&&) noexcept = default;
    CLazyRecord& operator=(const CLazyRecord& other)
    {
        if (this == &other)
            return *this;
        if (!other.m_record)
            m_record.reset();
        else if (m_record)
            *m_record = *other.m_record;
        else
            m_record = std::make_unique<T>(*other.m_record);
        return *this;
    }
    CLazyRecord& operator=(CLazyRecord&&) noexcept = default;

    const T& Get() const { return m_record ? *m_record : Default(); }
    T& Edit()
    {
        if (!m_record)
            m_record = std::make_unique<T>();
        return *m_record;
    }
    bool IsMade() const { return m_record != nullptr; }
    void Reset() { m_record.reset(); }

    // The record readers see while none is made.
    static const T& Default()
    {
        static const T record;
        return record;
    }

private:
    std::unique_ptr<T> m_record;
};
