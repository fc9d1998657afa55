// memchr for the Windows programs, in place of msvcrt.dll's, which under Wine compares a byte at
// a time: the data file's lines and the engine's texts are searched with it. This one compares
// 16 bytes a step, each step an aligned block, which lies in one page and so is read only where
// a byte of the range is: like a byte loop, it reads nothing past the byte it finds.
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

extern "C" void* memchr(const void* start, int value, size_t size)
{
    const auto* at = static_cast<const unsigned char*>(start);
    const auto* const end = at + size;
    const auto wanted = static_cast<unsigned char>(value);
    for (; at < end && reinterpret_cast<uintptr_t>(at) % 16 != 0; ++at)
        if (*at == wanted)
            return const_cast<unsigned char*>(at);
    const __m128i pattern = _mm_set1_epi8(static_cast<char>(wanted));
    for (; end - at >= 16; at += 16) {
        const __m128i block = _mm_load_si128(reinterpret_cast<const __m128i*>(at));
        if (const int found = _mm_movemask_epi8(_mm_cmpeq_epi8(block, pattern)))
            return const_cast<unsigned char*>(at + __builtin_ctz(found));
    }
    for (; at < end; ++at)
        if (*at == wanted)
            return const_cast<unsigned char*>(at);
    return nullptr;
}
