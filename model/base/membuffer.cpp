// CMemBuffer: the block, the position and the numeric reads and writes.
#include "model/base/membuffer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

// Every numeric form ends in Read or Write, which check the bounds, grow the block and move the
// one shared position. Typed writes first lay out their bytes in a local array, lowest byte first,
// and pass them on in a single Write, so a failed growth never leaves half a value.
static_assert(std::endian::native == std::endian::little,
              "the raw 2- and 4-byte forms copy memory as it stands, which is the stored order only here");

CMemBuffer::CMemBuffer(int32_t growthStep) : m_growthStep(std::max(growthStep, 0)) {}

CMemBuffer::~CMemBuffer() = default;

void CMemBuffer::ClearBuffer()
{
    m_data.reset();
    m_length = m_capacity = m_position = m_mark = 0;
}

void CMemBuffer::SeekPosition(int32_t n)
{
    if (n >= 0 && n <= m_length)
        m_position = n;
}

void CMemBuffer::ExchangePosMark()
{
    // Both values are at most the length, so the swap keeps that bound; a second call undoes the
    // first.
    std::swap(m_position, m_mark);
}

bool CMemBuffer::Read(void* destination, int32_t n)
{
    // Comparing with the remainder avoids the overflow that m_position + n could have for a huge
    // n.
    if (n <= 0 || n > m_length - m_position)
        return false;
    std::memcpy(destination, m_data.get() + m_position, size_t(n));
    m_position += n;
    return true;
}

int32_t CMemBuffer::Write(const void* source, int32_t n)
{
    if (n <= 0)
        return 0;
    if (n > INT32_MAX - m_position)
        throw std::bad_alloc();
    // With capacity 1000, position 995, step 1024 and n = 10, the block grows to 2024 bytes.
    if (m_position + n > m_capacity) {
        // Grow once by at least the growth step: the position never exceeds the capacity,
        // so capacity + n always holds the write.
        int64_t grown = int64_t(m_capacity) + std::max(m_growthStep, n);
        if (grown > INT32_MAX)
            grown = int64_t(m_position) + n;  // the step alone would pass the limit
        // If this allocation throws, no member has changed yet.
        std::unique_ptr<char[]> block(new char[size_t(grown)]());
        if (m_capacity > 0)
            std::memcpy(block.get(), m_data.get(), size_t(m_capacity));
        // Copy before the old block goes: the source may lie inside it.
        std::memcpy(block.get() + m_position, source, size_t(n));
        m_data = std::move(block);
        m_capacity = int32_t(grown);
    } else {
        std::memmove(m_data.get() + m_position, source, size_t(n));
    }
    m_position += n;
    // Overwriting inside the data keeps the length: at length 10, four bytes written at position 2
    // move only the position, to 6.
    m_length = std::max(m_length, m_position);
    return m_length;
}

bool CMemBuffer::ReadDouble(double* value)
{
    uint64_t bits;
    if (!ReadLE(&bits))
        return false;
    *value = std::bit_cast<double>(bits);
    return true;
}

bool CMemBuffer::ReadPoint(double xyz[3])
{
    // All 24 bytes are checked first, so none of the three reads below can fail and leave a partly
    // filled point.
    if (GetRemnantSize() < 24)
        return false;
    for (int i = 0; i < 3; ++i)
        ReadDouble(&xyz[i]);
    return true;
}

namespace {

template <class U>
void EncodeLE(U v, uint8_t* out)
{
    // The 16-bit value 0x0102 becomes the bytes 02 01.
    for (size_t i = 0; i < sizeof(U); ++i)
        out[i] = uint8_t(v >> (8 * i));
}

} // namespace

int32_t CMemBuffer::WriteByte(int32_t value)
{
    const uint8_t b = uint8_t(value);
    return Write(&b, 1);
}

int32_t CMemBuffer::WriteWord(int32_t value)
{
    uint8_t b[2];
    EncodeLE(uint16_t(value), b);
    return Write(b, 2);
}

int32_t CMemBuffer::WriteInteger(int32_t value)
{
    uint8_t b[4];
    EncodeLE(uint32_t(value), b);
    return Write(b, 4);
}

int32_t CMemBuffer::WriteDouble(double value)
{
    uint8_t b[8];
    EncodeLE(std::bit_cast<uint64_t>(value), b);
    return Write(b, 8);
}

int32_t CMemBuffer::WritePoint(const double xyz[3])
{
    uint8_t b[24];
    for (int i = 0; i < 3; ++i)
        EncodeLE(std::bit_cast<uint64_t>(xyz[i]), b + 8 * i);
    return Write(b, 24);
}
