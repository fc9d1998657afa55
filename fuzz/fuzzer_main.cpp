// The libFuzzer entry of one harness, chosen when built: FUZZ_HARNESS names its namespace.
#include "fuzz/harnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::FUZZ_HARNESS::FuzzOne(data, size);
    return 0;
}
