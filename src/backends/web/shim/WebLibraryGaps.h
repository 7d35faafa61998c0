// Included first in every file of the browser build: what emscripten's C library and its C++ library
// (from LLVM 14) lack of what the engine uses, filled in for that build only.
#pragma once
#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

// Floating-point std::to_chars (shortest text that reads back as the same value) came in LLVM 14's
// library later; this one tries the precisions in turn, which gives the same text.
namespace std {
namespace web_gaps {
template <typename T>
inline to_chars_result ShortestFloat(char* first, char* last, T value, int maxDigits) {
    char buf[40];
    int n = 0;
    for (int digits = 1; digits <= maxDigits; ++digits) {
        n = std::snprintf(buf, sizeof buf, "%.*g", digits, double(value));
        const T back =
            sizeof(T) == sizeof(float) ? T(std::strtof(buf, nullptr)) : T(std::strtod(buf, nullptr));
        if (back == value || value != value) break;
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buf, size_t(n));
    return {first + n, errc{}};
}
}  // namespace web_gaps
inline to_chars_result to_chars(char* first, char* last, double value) {
    return web_gaps::ShortestFloat(first, last, value, 17);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return web_gaps::ShortestFloat(first, last, value, 9);
}
}  // namespace std

// renameat2 with RENAME_NOREPLACE: the page is one process with one thread, so looking before the
// rename cannot race with another writer.
#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE 1u
inline int renameat2(int, const char* from, int, const char* to, unsigned flags) {
    if ((flags & RENAME_NOREPLACE) && ::access(to, F_OK) == 0) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(from, to);
}
#endif
#endif
