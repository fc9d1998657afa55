// memcpy and memmove for the Windows programs, in place of msvcrt.dll's: every call the
// program, the engine and the libraries they link make (the compiler's own copies of a known
// size stay inline). Wine's msvcrt copies the last bytes of a copy one string instruction at a
// time, and the engine makes millions of short copies; these take any length up to 64 bytes
// with a few overlapping loads and stores, longer ones 32 bytes a step.
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

namespace {

using Bytes = unsigned char;

// Loads and stores of a fixed width at any alignment; the compiler makes each one instruction.
template <typename T>
T Load(const Bytes* from)
{
    T value;
    __builtin_memcpy(&value, from, sizeof value);
    return value;
}

template <typename T>
void Store(Bytes* to, T value)
{
    __builtin_memcpy(to, &value, sizeof value);
}

__m128i Load16(const Bytes* from) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)); }
void Store16(Bytes* to, __m128i value) { _mm_storeu_si128(reinterpret_cast<__m128i*>(to), value); }

// Up to 64 bytes: everything is loaded before anything is stored, so that overlapping ranges
// are copied as memmove must.
void CopyShort(Bytes* to, const Bytes* from, size_t size)
{
    if (size >= 32) {
        const __m128i a = Load16(from), b = Load16(from + 16), c = Load16(from + size - 32), d = Load16(from + size - 16);
        Store16(to, a);
        Store16(to + 16, b);
        Store16(to + size - 32, c);
        Store16(to + size - 16, d);
    } else if (size >= 16) {
        const __m128i a = Load16(from), b = Load16(from + size - 16);
        Store16(to, a);
        Store16(to + size - 16, b);
    } else if (size >= 8) {
        const auto a = Load<uint64_t>(from), b = Load<uint64_t>(from + size - 8);
        Store(to, a);
        Store(to + size - 8, b);
    } else if (size >= 4) {
        const auto a = Load<uint32_t>(from), b = Load<uint32_t>(from + size - 4);
        Store(to, a);
        Store(to + size - 4, b);
    } else if (size > 0) {
        const Bytes a = from[0], b = from[size / 2], c = from[size - 1];
        to[0] = a;
        to[size / 2] = b;
        to[size - 1] = c;
    }
}

// More than 64 bytes, front to back: right unless the destination starts inside the source.
// The last 32 bytes are loaded first and stored last, so that the steps need not fit the size.
void CopyForward(Bytes* to, const Bytes* from, size_t size)
{
    const __m128i last_a = Load16(from + size - 32), last_b = Load16(from + size - 16);
    for (size_t at = 0; at + 32 < size; at += 32) {
        const __m128i a = Load16(from + at), b = Load16(from + at + 16);
        Store16(to + at, a);
        Store16(to + at + 16, b);
    }
    Store16(to + size - 32, last_a);
    Store16(to + size - 16, last_b);
}

// More than 64 bytes, back to front, for a destination that starts inside the source.
void CopyBackward(Bytes* to, const Bytes* from, size_t size)
{
    const __m128i first_a = Load16(from), first_b = Load16(from + 16);
    for (size_t end = size; end > 32; end -= 32) {
        const __m128i a = Load16(from + end - 32), b = Load16(from + end - 16);
        Store16(to + end - 32, a);
        Store16(to + end - 16, b);
    }
    Store16(to, first_a);
    Store16(to + 16, first_b);
}

} // namespace

extern "C" void* memmove(void* destination, const void* source, size_t size)
{
    auto* to = static_cast<Bytes*>(destination);
    const auto* from = static_cast<const Bytes*>(source);
    if (size <= 64)
        CopyShort(to, from, size);
    else if (reinterpret_cast<uintptr_t>(to) - reinterpret_cast<uintptr_t>(from) >= size)
        CopyForward(to, from, size);
    else
        CopyBackward(to, from, size);
    return destination;
}

extern "C" void* memcpy(void* destination, const void* source, size_t size) { return memmove(destination, source, size); }
