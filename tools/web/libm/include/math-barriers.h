/* Keep a value from being folded or moved, and force an evaluation for its exceptions. */
#ifndef HITCHM_MATH_BARRIERS_H
#define HITCHM_MATH_BARRIERS_H
#define math_opt_barrier(x)             \
    ({                                  \
        volatile __typeof(x) __x = (x); \
        __x;                            \
    })
#define math_force_eval(x)              \
    ({                                  \
        volatile __typeof(x) __x = (x); \
        (void)__x;                      \
    })
#endif
