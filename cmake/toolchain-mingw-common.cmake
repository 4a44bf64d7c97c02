# Windows with Debian's mingw-w64 (posix threads) for the processor in OXL_MINGW_PROCESSOR,
# statically linked so that the programs need no DLL beyond those Windows ships.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${OXL_MINGW_PROCESSOR})
set(OXL_MINGW_PREFIX ${OXL_MINGW_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER ${OXL_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OXL_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${OXL_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${OXL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
