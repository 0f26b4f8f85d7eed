# Shared by the MinGW-w64 toolchain files, which set GLYPH_MINGW_TRIPLE.
#
# The posix thread model compilers: GoogleTest needs std::mutex, which the win32 model of
# Debian's GCC 12 lacks. Programs are linked statically, so that they need no DLL of the
# compilers (libstdc++, libgcc, libwinpthread) beside them: only Windows' own.
set(CMAKE_SYSTEM_NAME Windows)
if(GLYPH_MINGW_TRIPLE MATCHES "^i686")
  set(CMAKE_SYSTEM_PROCESSOR x86)
else()
  set(CMAKE_SYSTEM_PROCESSOR AMD64)
endif()

set(CMAKE_C_COMPILER ${GLYPH_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GLYPH_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${GLYPH_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${GLYPH_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${GLYPH_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${GLYPH_MINGW_TRIPLE}-objdump CACHE FILEPATH "")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Debian's zlib has an import library for zlib1.dll beside libz.a: the static one.
set(ZLIB_USE_STATIC_LIBS ON)

# Libraries and headers for Windows only: Debian's (zlib) and those installed under
# GLYPH_WINDOWS_PREFIX (libpng, libdeflate and GoogleTest, which Debian has no Windows builds
# of).
set(CMAKE_FIND_ROOT_PATH /usr/${GLYPH_MINGW_TRIPLE} ${GLYPH_WINDOWS_PREFIX})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GLYPH_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The tests run under Wine where it is installed (the tests' executables are Windows ones).
find_program(GLYPH_WINE NAMES wine)
if(GLYPH_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GLYPH_WINE})
endif()
