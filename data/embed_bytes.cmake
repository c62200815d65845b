# Writes the file IN, which must be SIZE bytes, as the C++ array NAMESPACE::NAME[SIZE] into OUT,
# after an include of HEADER (which declares it).
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" len)
math(EXPR expected "${SIZE} * 2")
if(NOT len EQUAL expected)
  message(FATAL_ERROR "${IN} must be ${SIZE} bytes")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUT} "#include \"${HEADER}\"\nnamespace ${NAMESPACE} {\nconst uint8_t ${NAME}[${SIZE}] = {${bytes}};\n}\n")
