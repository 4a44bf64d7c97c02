# 32-bit Windows, the build the program ships as.
set(OXL_MINGW_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
