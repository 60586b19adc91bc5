# Cross-builds for 64-bit Windows with Debian's mingw-w64, in its posix thread model
# (std::thread and std::mutex need it). Programs built here run under Wine.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)

# Libraries and headers come from the mingw-w64 tree only; packages (JUCE's CMake
# configuration, which builds its modules from source) and build tools from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Test programs run under Wine, in a prefix inside the build tree.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh")

# JUCE's CMake configuration is a host package (it builds JUCE's modules from their
# sources for the platform a build targets); Debian keeps it in the host's library tree.
if(NOT JUCE_DIR)
    file(GLOB juce_config_dirs /usr/lib/cmake/JUCE-* /usr/lib/*-linux-gnu/cmake/JUCE-*)
    list(GET juce_config_dirs 0 JUCE_DIR)
endif()
