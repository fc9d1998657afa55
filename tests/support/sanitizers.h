#pragma once
// Whether the tests are built with AddressSanitizer, which reserves terabytes of address space
// and handles running out of memory itself: limits on the address space cannot be tested then.

#if defined(__SANITIZE_ADDRESS__)
#define FILL_TESTS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FILL_TESTS_ASAN 1
#endif
#endif

namespace testing_support {

#ifdef FILL_TESTS_ASAN
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif

} // namespace testing_support
