// The libFuzzer entry of one harness, chosen when built: FUZZ_HARNESS names its namespace.
#include "fuzz/harnesses.h"

#include <cstdlib>

// The local time zone named once for the process: where TZ is unset, glibc reads
// /etc/localtime's status again at every mktime, and libzip calls it for every entry of every
// zip it opens. A TZ already set is kept; the zone is the same either way.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("TZ", ":/etc/localtime", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::FUZZ_HARNESS::FuzzOne(data, size);
    return 0;
}
