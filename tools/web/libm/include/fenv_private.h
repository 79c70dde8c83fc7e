/* The page and the game run in the default rounding mode only. */
#define SET_RESTORE_ROUND(mode) ((void)0)
#define SET_RESTORE_ROUNDF(mode) ((void)0)
#define libc_feholdsetround_53bit(e, r) ((void)0)
