// The programs' own memchr: at every start alignment and length, the first byte equal to the
// one wanted (compared as an unsigned char), or null where the range holds none.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// Called through a pointer, so that the compiler makes a call to the function the program has.
const void* (*volatile const find_byte)(const void*, int, size_t) = [](const void* s, int c, size_t n) -> const void* {
    return std::memchr(s, c, n);
};

// The first `wanted` in [from, from + size), a byte at a time; null when there is none.
const unsigned char* FirstByteAt(const std::vector<unsigned char>& bytes, size_t from, size_t size, unsigned char wanted)
{
    for (size_t i = from; i < from + size; ++i)
        if (bytes[i] == wanted)
            return bytes.data() + i;
    return nullptr;
}

TEST(WindowsMemorySearch, MemchrFindsTheFirstByteAtEveryAlignmentAndLength)
{
    std::vector<unsigned char> bytes(200, 'a');
    for (const size_t place : {3, 17, 40, 41, 95, 150})
        bytes[place] = 0xD0;
    bytes[60] = '\n';
    bytes[61] = '\n';
    for (size_t from = 0; from < 32; ++from)
        for (size_t size = 0; from + size <= bytes.size(); ++size)
            for (const int wanted : {0xD0, int{'\n'}, int{'z'}, 0xD0 - 256, 'a' + 256})
                ASSERT_EQ(find_byte(bytes.data() + from, wanted, size),
                          FirstByteAt(bytes, from, size, static_cast<unsigned char>(wanted)))
                    << "from " << from << ", size " << size << ", byte " << wanted;
}

} // namespace
