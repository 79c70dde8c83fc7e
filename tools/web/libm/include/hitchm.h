/* Included ahead of every glibc libm source this folder builds: the public names the
   sources' internal ones stand for. HITCHM_PREFIX (the native check) builds them under
   other names, so they can run beside the system's own. */
#ifndef HITCHM_H
#define HITCHM_H
#ifdef HITCHM_PREFIX
#define HITCHM_JOIN2(a, b) a##b
#define HITCHM_JOIN(a, b) HITCHM_JOIN2(a, b)
#define HITCHM(name) HITCHM_JOIN(HITCHM_PREFIX, name)
#else
#define HITCHM(name) name
#endif
#define __sinf HITCHM(sinf)
#define __cosf HITCHM(cosf)
#define __sincosf HITCHM(sincosf)
#define __tanf HITCHM(tanf)
#define __atanf HITCHM(atanf)
#define __ieee754_acosf HITCHM(acosf)
#define __ieee754_asinf HITCHM(asinf)
#define __ieee754_atan2f HITCHM(atan2f)
#define __expf HITCHM(expf)
#define __exp2f HITCHM(exp2f)
#define __log2f HITCHM(log2f)
#define __powf HITCHM(powf)
#define __ieee754_asin HITCHM(asin)
#define __ieee754_acos HITCHM(acos)
#define __ieee754_atan2 HITCHM(atan2)
/* Library-internal helpers keep names no program uses. */
#define __math_oflowf hitchm_math_oflowf
#define __math_uflowf hitchm_math_uflowf
#define __math_may_uflowf hitchm_math_may_uflowf
#define __math_divzerof hitchm_math_divzerof
#define __math_invalidf hitchm_math_invalidf
#define __sincosf_table hitchm_sincosf_table
#define __inv_pio4 hitchm_inv_pio4
#define __exp2f_data hitchm_exp2f_data
#define __log2f_data hitchm_log2f_data
#define __powf_log2_data hitchm_powf_log2_data
#define __kernel_tanf hitchm_kernel_tanf
/* Both targets are little-endian (the double routines' word order). */
#define LITTLE_ENDI 1
#define HIGH_HALF 1
#define LOW_HALF 0
#define __ieee754_sqrtf __builtin_sqrtf
#define __ieee754_sqrt __builtin_sqrt
#endif
