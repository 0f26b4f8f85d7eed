# Windows (32-bit) with Debian's MinGW-w64 cross compilers:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-w64-mingw32.cmake -DGLYPH_GUI=OFF ...
set(GLYPH_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
