# Windows x86_64 with Debian's mingw-w64, posix thread model (std::thread needs it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZOR_WIN_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZOR_WIN_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZOR_WIN_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZOR_WIN_TRIPLE}-windres)
set(CMAKE_AR ${ZOR_WIN_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${ZOR_WIN_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# The libraries built from Debian's sources (tools/windows/build-deps.sh) come first, then the
# toolchain's own sysroot; never the build machine's.
if(NOT DEFINED ZOR_WIN_PREFIX)
  set(ZOR_WIN_PREFIX ${CMAKE_CURRENT_LIST_DIR}/../../build-win/deps/prefix)
endif()
get_filename_component(ZOR_WIN_PREFIX ${ZOR_WIN_PREFIX} ABSOLUTE)
set(CMAKE_FIND_ROOT_PATH ${ZOR_WIN_PREFIX} /usr/${ZOR_WIN_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} ${ZOR_WIN_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Tests and the build-time media generators run through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)

# The compiler's runtime (libgcc, libstdc++, winpthread) goes into each program and DLL, so
# nothing of the toolchain has to ship beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
