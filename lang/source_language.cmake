# cmake -DCATALOGUE=vfoot_ru.ts -P source_language.cmake
# The code's own language translates each text as itself: every text lupdate
# added unfinished gets its source as its translation.
file(READ "${CATALOGUE}" text)
string(REGEX REPLACE
  "<source>([^<]*)</source>([ \n]*)<translation type=\"unfinished\">[^<]*</translation>"
  "<source>\\1</source>\\2<translation>\\1</translation>" filled "${text}")
if(NOT filled STREQUAL text)
  file(WRITE "${CATALOGUE}" "${filled}")
endif()
