/* The web build's maths against the desktop's. Every function the simulation calls is run over
   the same inputs (every STRIDE-th float bit pattern, and pseudo-random pairs and doubles), and
   the bits of its results are hashed, one line per function:
     <function> <inputs> <hash>
   Built natively with HITCHM_PREFIX=hitchm_ it also runs the system's own functions on each
   input and counts where they part from ours (the first few are printed); built for the web it
   prints the same hashes under node, and the two outputs must be equal.
     check [STRIDE]   (default 1: every float) */
#include <inttypes.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef HITCHM_PREFIX
#define JOIN2(a, b) a##b
#define JOIN(a, b) JOIN2(a, b)
#define OURS(name) JOIN(HITCHM_PREFIX, name)
float OURS(sinf)(float);
float OURS(cosf)(float);
float OURS(tanf)(float);
float OURS(asinf)(float);
float OURS(acosf)(float);
float OURS(expf)(float);
float OURS(exp2f)(float);
float OURS(log2f)(float);
float OURS(atan2f)(float, float);
float OURS(powf)(float, float);
double OURS(asin)(double);
double OURS(acos)(double);
double OURS(atan2)(double, double);
void OURS(sincosf)(float, float*, float*);
#else
#define OURS(name) name
void sincosf(float, float*, float*);
#endif

static uint32_t fbits(float f) {
    uint32_t u;
    memcpy(&u, &f, 4);
    return u;
}
static uint64_t dbits(double d) {
    uint64_t u;
    memcpy(&u, &d, 8);
    return u;
}
static float ffrom(uint32_t u) {
    float f;
    memcpy(&f, &u, 4);
    return f;
}
static double dfrom(uint64_t u) {
    double d;
    memcpy(&d, &u, 8);
    return d;
}

/* A NaN is a NaN: its sign and payload are not compared. */
static uint64_t canon(uint64_t bits, int is_nan) {
    return is_nan ? 0x7ff8000000000000ull : bits;
}

typedef struct {
    const char* name;
    uint64_t hash, count, differ;
} tally;

static void add(tally* t, uint64_t ours, uint64_t system, int ours_nan, int system_nan, double x, double y) {
    ours = canon(ours, ours_nan);
    for (int i = 0; i < 8; ++i) t->hash = (t->hash ^ ((ours >> (8 * i)) & 0xff)) * 1099511628211ull;
    ++t->count;
#ifdef HITCHM_PREFIX
    if (ours != canon(system, system_nan) && t->differ++ < 3)
        printf("  %s(%a, %a): ours %" PRIx64 ", the system's %" PRIx64 "\n", t->name, x, y, ours, system);
#else
    (void)system;
    (void)system_nan;
    (void)x;
    (void)y;
#endif
}

static void report(const tally* t) {
#ifdef HITCHM_PREFIX
    printf("%s %" PRIu64 " %016" PRIx64 " differ %" PRIu64 "\n", t->name, t->count, t->hash, t->differ);
#else
    printf("%s %" PRIu64 " %016" PRIx64 "\n", t->name, t->count, t->hash);
#endif
    fflush(stdout);
}

static uint64_t state = 0x9e3779b97f4a7c15ull;
static uint64_t next(void) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

int main(int argc, char** argv) {
    const uint64_t stride = argc > 1 ? strtoull(argv[1], NULL, 10) : 1;
    if (stride == 0) {
        fprintf(stderr, "check: the stride must be 1 or more\n");
        return 2;
    }

    typedef float (*f1)(float);
    static const struct {
        const char* name;
        f1 ours, system;
    } ones[] = {
        {"sinf", OURS(sinf), sinf},    {"cosf", OURS(cosf), cosf},    {"tanf", OURS(tanf), tanf},
        {"asinf", OURS(asinf), asinf}, {"acosf", OURS(acosf), acosf}, {"expf", OURS(expf), expf},
        {"exp2f", OURS(exp2f), exp2f}, {"log2f", OURS(log2f), log2f},
    };
    for (size_t f = 0; f < sizeof ones / sizeof ones[0]; ++f) {
        tally t = {ones[f].name, 1469598103934665603ull, 0, 0};
        for (uint64_t u = 0; u <= 0xffffffffu; u += stride) {
            const float x = ffrom((uint32_t)u);
            const float a = ones[f].ours(x), b = ones[f].system(x);
            add(&t, fbits(a), fbits(b), isnan(a), isnan(b), x, 0);
        }
        report(&t);
    }
    /* sincosf gives what sinf and cosf give (the compiler may turn a pair into it). */
    {
        tally s = {"sincosf.sin", 1469598103934665603ull, 0, 0},
              c = {"sincosf.cos", 1469598103934665603ull, 0, 0};
        for (uint64_t u = 0; u <= 0xffffffffu; u += stride) {
            const float x = ffrom((uint32_t)u);
            float sn, cs;
            OURS(sincosf)(x, &sn, &cs);
            const float a = sinf(x), b = cosf(x);
            add(&s, fbits(sn), fbits(a), isnan(sn), isnan(a), x, 0);
            add(&c, fbits(cs), fbits(b), isnan(cs), isnan(b), x, 0);
        }
        report(&s);
        report(&c);
    }
    /* Two arguments and doubles: pseudo-random bit patterns, and values of the size a game meets. */
    const uint64_t samples = 0x100000000ull / stride;
    {
        tally t = {"atan2f", 1469598103934665603ull, 0, 0}, p = {"powf", 1469598103934665603ull, 0, 0};
        for (uint64_t i = 0; i < samples; ++i) {
            const uint64_t r = next();
            const float y = ffrom((uint32_t)r), x = ffrom((uint32_t)(r >> 32));
            const float a = OURS(atan2f)(y, x), b = atan2f(y, x);
            add(&t, fbits(a), fbits(b), isnan(a), isnan(b), y, x);
            const float base = fabsf(y) < 1e-3f || fabsf(y) > 1e3f ? fmodf(fabsf(y), 16.0f) : fabsf(y);
            const float e = fmodf(x, 64.0f);
            const float c = OURS(powf)(base, e), d = powf(base, e);
            add(&p, fbits(c), fbits(d), isnan(c), isnan(d), base, e);
        }
        report(&t);
        report(&p);
    }
    {
        tally s = {"asin", 1469598103934665603ull, 0, 0}, c = {"acos", 1469598103934665603ull, 0, 0},
              t = {"atan2", 1469598103934665603ull, 0, 0};
        for (uint64_t i = 0; i < samples; ++i) {
            const uint64_t r = next();
            /* Uniform in [-1, 1], and every bit pattern of a double for atan2's first argument. */
            const double x = dfrom(0x3ff0000000000000ull | (r >> 12)) * 2.0 - 3.0;
            const double a = OURS(asin)(x), b = asin(x);
            add(&s, dbits(a), dbits(b), isnan(a), isnan(b), x, 0);
            const double e = OURS(acos)(x), f = acos(x);
            add(&c, dbits(e), dbits(f), isnan(e), isnan(f), x, 0);
            const double y = dfrom(next()), z = (double)ffrom((uint32_t)r);
            const double g = OURS(atan2)(y, z), h = atan2(y, z);
            add(&t, dbits(g), dbits(h), isnan(g), isnan(h), y, z);
        }
        report(&s);
        report(&c);
        report(&t);
    }
    return 0;
}
