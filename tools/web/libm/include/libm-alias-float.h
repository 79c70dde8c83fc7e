/* The public names come from hitchm.h; no aliases. */
#define libm_alias_float(from, to)
#define libm_alias_float_other(from, to)
