# Checks that a built Windows module imports only DLLs that every 64-bit Windows
# installation has, as `objdump -p` shows its import table: a user then needs no runtime
# of the compiler's (libgcc, libstdc++, winpthread) or of a library's.
#
# cmake -DOBJDUMP=<objdump> -DMODULE=<file> -P CheckWindowsModule.cmake
cmake_policy(VERSION 3.22)

set(windows_dlls
    advapi32 comdlg32 dxgi gdi32 imm32 kernel32 msvcrt ole32 oleaut32 shell32 shlwapi
    user32 version wininet winmm ws2_32 wsock32)

execute_process(COMMAND "${OBJDUMP}" -p "${MODULE}"
    OUTPUT_VARIABLE tables RESULT_VARIABLE result)

if(NOT result EQUAL 0)
    message(FATAL_ERROR "objdump could not read ${MODULE}")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${tables}")

foreach(import IN LISTS imports)
    string(REGEX REPLACE "DLL Name: ([^ ]+)\\.[dD][lL][lL]" "\\1" dll "${import}")
    string(TOLOWER "${dll}" dll)
    message(STATUS "imports ${dll}.dll")

    if(NOT dll IN_LIST windows_dlls)
        message(SEND_ERROR "${MODULE} imports ${dll}.dll, which Windows does not ship")
    endif()
endforeach()

if(NOT imports)
    message(FATAL_ERROR "no import table found in ${MODULE}")
endif()
