/* What the libm sources need of glibc's internal math header: word access and the
   attribute and symbol macros, the latter empty (static library, names from hitchm.h). */
#ifndef HITCHM_MATH_PRIVATE_H
#define HITCHM_MATH_PRIVATE_H
#include <endian.h>
#include <stdint.h>

#define attribute_hidden
#define hidden_def(name)
#define libm_hidden_def(name)
#undef libm_hidden_proto
/* The #undef above drops any earlier definition, so this empty one cannot clash with it. */
#define libm_hidden_proto(name)
#define strong_alias(from, to)
#define weak_alias(from, to)
#define versioned_symbol(lib, local, symbol, version)
#ifndef __glibc_likely
/* The hint compares x itself with 1, without reducing it to 0 or 1 first: a condition worth 4
   still counts as true but is predicted as unlikely. */
#define __glibc_likely(x) __builtin_expect((x), 1)
#define __glibc_unlikely(x) __builtin_expect((x), 0)
#endif
#include <errno.h>
#define __set_errno(e) (errno = (e))
/* Only powf asks, of a float; math_config.h has the test. */
#undef issignaling
/* Replaces any issignaling macro that math.h supplies; a double passed here would go to the float
   test. */
#define issignaling(x) issignalingf_inline(x)

/* Unions, not memcpy: the library builds with -fno-builtin, where memcpy stays a call. */
#define GET_FLOAT_WORD(i, d) \
    do {                     \
        union {              \
            float f;         \
            uint32_t w;      \
        } __u = {(d)};       \
        (i) = __u.w;         \
    } while (0)
#define SET_FLOAT_WORD(d, i) \
    do {                     \
        union {              \
            uint32_t w;      \
            float f;         \
        } __u = {(i)};       \
        (d) = __u.f;         \
    } while (0)
#define EXTRACT_WORDS64(i, d) \
    do {                      \
        union {               \
            double f;         \
            uint64_t w;       \
        } __u = {(d)};        \
        (i) = __u.w;          \
    } while (0)
#define INSERT_WORDS64(d, i) \
    do {                     \
        union {              \
            uint64_t w;      \
            double f;        \
        } __u = {(i)};       \
        (d) = __u.f;         \
    } while (0)
/* The union inside EXTRACT_WORDS64 is called __u, so the __w passed to it still means this block's
   variable. An argument itself named __w would be captured. */
#define EXTRACT_WORDS(hi, lo, d) \
    do {                         \
        uint64_t __w;            \
        EXTRACT_WORDS64(__w, d); \
        (hi) = __w >> 32;        \
        (lo) = (uint32_t)__w;    \
    } while (0)
/* Stored in an int32_t, the word keeps the sign of d: -1.0 gives 0xbff00000, which is negative,
   and masking with 0x7fffffff leaves 0x3ff00000, the word of 1.0. */
#define GET_HIGH_WORD(i, d)      \
    do {                         \
        uint64_t __w;            \
        EXTRACT_WORDS64(__w, d); \
        (i) = __w >> 32;         \
    } while (0)
#define GET_LOW_WORD(i, d)       \
    do {                         \
        uint64_t __w;            \
        EXTRACT_WORDS64(__w, d); \
        (i) = (uint32_t)__w;     \
    } while (0)
/* The uint32_t casts stop sign extension: without the one on lo, a negative int there would fill
   the high half with ones. */
#define INSERT_WORDS(d, hi, lo) INSERT_WORDS64(d, ((uint64_t)(uint32_t)(hi) << 32) | (uint32_t)(lo))
/* Reads d before writing it, so d must be an initialised lvalue without side effects. Setting
   0x40000000 on 1.5 (0x3ff8000000000000) gives 2.0. */
#define SET_HIGH_WORD(d, v)                                          \
    do {                                                             \
        uint64_t __w;                                                \
        EXTRACT_WORDS64(__w, d);                                     \
        __w = (__w & 0xffffffffu) | ((uint64_t)(uint32_t)(v) << 32); \
        INSERT_WORDS64(d, __w);                                      \
    } while (0)
/* With v = 0 a normal d keeps at most 21 significant bits, so the product of two such values fits
   a double's 53 bits exactly, barring overflow or underflow. */
#define SET_LOW_WORD(d, v)                                   \
    do {                                                     \
        uint64_t __w;                                        \
        EXTRACT_WORDS64(__w, d);                             \
        __w = (__w & 0xffffffff00000000ull) | (uint32_t)(v); \
        INSERT_WORDS64(d, __w);                              \
    } while (0)

/* The macro in hitchm.h renames this declaration along with its definition and calls, so all three
   agree with or without the prefix. */
float __atanf(float);
float __kernel_tanf(float, float, int);
#endif
