# Makes the multiply-adds clang may contract (llvm.fmuladd) fused ones in an LLVM IR file, IN to
# OUT: doubles through hitchm_fma (include/hitchm-fma.h, included into the source, so it inlines);
# floats and vectors (sincosf's pair) through llvm.fma, the C library's exact fmaf() and fma().
file(READ "${IN}" ir)
string(REGEX REPLACE "declare[^\n]*@llvm\\.fmuladd\\.f64\\([^\n]*\n" "" ir "${ir}")
string(REPLACE "@llvm.fmuladd.f64(" "@hitchm_fma(" ir "${ir}")
string(REPLACE "@llvm.fmuladd.f32(" "@llvm.fma.f32(" ir "${ir}")
string(REPLACE "@llvm.fmuladd.v2f64(" "@llvm.fma.v2f64(" ir "${ir}")
if(ir MATCHES "@llvm\\.fmuladd")
  message(FATAL_ERROR "${IN}: a multiply-add of another type is left")
endif()
file(WRITE "${OUT}" "${ir}")
