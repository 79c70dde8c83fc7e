/* a * b + c rounded once, for the functions built fused (CMakeLists.txt): the exact product
   by Dekker's splitting, an exact sum, and the low parts added rounded to odd, which makes the
   last rounding correct (Boldo and Melquiond, "Emulation of FMA and correctly rounded sums:
   proved algorithms using rounding to odd", 2008). Several times faster in WebAssembly than the
   C library's integer fma(), which takes the arguments this shortcut does not (zeros, huge,
   tiny, infinite or NaN ones). Included into each fused source, so the calls fuse.cmake makes
   inline; check.c holds the functions built with it to the desktop's. */
#ifndef HITCHM_FMA_H
#define HITCHM_FMA_H
#include <math.h>
#include <stdint.h>

/* The library builds with -fno-builtin, so no memcpy here: it would stay a call. */
static inline uint64_t bits(double x) {
    union {
        double d;
        uint64_t u;
    } v = {x};
    return v.u;
}
static inline double from_bits(uint64_t u) {
    union {
        uint64_t u;
        double d;
    } v = {u};
    return v.d;
}

/* The biased exponent lies within 2^-300 .. 2^300 of 1: no splitting overflows, no product
   error underflows. */
static inline int moderate(uint64_t u) {
    const int e = (int)((u >> 52) & 0x7ff) - 1023;
    return e > -300 && e < 300;
}

__attribute__((used, always_inline)) static inline double hitchm_fma(double a, double b, double c) {
    /* Its own products and sums stay apart: contracted, they would become calls of itself. */
#pragma STDC FP_CONTRACT OFF
    const uint64_t ua = bits(a), ub = bits(b), uc = bits(c);
    if (!moderate(ua) || !moderate(ub) || !moderate(uc)) return fma(a, b, c);
    /* a * b = uh + ul exactly. */
    const double split = 134217729.0; /* 2^27 + 1 */
    const double ta = split * a, ah = ta - (ta - a), al = a - ah;
    const double tb = split * b, bh = tb - (tb - b), bl = b - bh;
    const double uh = a * b;
    const double ul = (((ah * bh - uh) + ah * bl) + al * bh) + al * bl;
    /* c + uh = th + tl exactly. */
    const double th = c + uh, cv = th - uh;
    const double tl = (c - cv) + (uh - (th - cv));
    /* v = tl + ul rounded to odd: rounded to nearest, then to the odd neighbour if inexact. */
    double v = tl + ul;
    const double vv = v - tl, ve = (tl - (v - vv)) + (ul - vv);
    if (ve != 0) {
        uint64_t uv = bits(v);
        if ((uv & 1) == 0) {
            uv += (ve > 0) == (v > 0) ? 1 : (uint64_t)-1;
            v = from_bits(uv);
        }
    }
    return th + v;
}
#endif
