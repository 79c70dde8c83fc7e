# Turns the multiply-adds clang may contract (llvm.fmuladd) into fused ones (llvm.fma) in an
# LLVM IR file: IN to OUT.
file(READ "${IN}" ir)
string(REPLACE "@llvm.fmuladd." "@llvm.fma." ir "${ir}")
file(WRITE "${OUT}" "${ir}")
