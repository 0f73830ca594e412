#pragma once
// QX_ASAN: 1 in a build with AddressSanitizer (the fuzz targets', or
// -DQX_SANITIZE=ON), else 0.
#if defined(__SANITIZE_ADDRESS__)
#define QX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QX_ASAN 1
#endif
#endif
#ifndef QX_ASAN
#define QX_ASAN 0
#endif
