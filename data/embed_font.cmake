# Writes the 3584-byte font file IN as a C++ array into OUT.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" len)
if(NOT len EQUAL 7168)
  message(FATAL_ERROR "${IN} must be 3584 bytes")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUT} "#include \"pc/font.h\"\nnamespace pc {\nconst uint8_t kStandardFont[Font::kBytes] = {${bytes}};\n}\n")
