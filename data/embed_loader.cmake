# Writes the 1442-byte font program loader block IN as a C++ array into OUT.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" len)
if(NOT len EQUAL 2884)
  message(FATAL_ERROR "${IN} must be 1442 bytes")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUT} "#include \"editor/font/font_loader.h\"\nnamespace editor {\nconst uint8_t kFontLoader[kFontLoaderBytes] = {${bytes}};\n}\n")
