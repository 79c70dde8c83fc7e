/* Expands to nothing, so an alias request in a source emits no symbol. */
#define libm_alias_double(from, to)
