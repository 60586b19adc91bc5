# Checks a built Windows module's tables, as `objdump -p` shows them:
# - it imports only DLLs that every 64-bit Windows installation has, so a user needs no
#   runtime of the compiler's (libgcc, libstdc++, winpthread) or of a library's;
# - with EXPORTS given, it exports exactly those names, each by name and at the ordinal of
#   its place in the list (the first at 1).
#
# cmake -DOBJDUMP=<objdump> -DMODULE=<file> [-DEXPORTS=a,b,c] -P CheckWindowsModule.cmake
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

if(NOT DEFINED EXPORTS)
    return()
endif()

# "Export Address Table -- Ordinal Base 1", then one "[   i] name" line per named export,
# whose ordinal is i plus the base.
string(REGEX MATCH "Ordinal Base ([0-9]+)" base "${tables}")
set(base "${CMAKE_MATCH_1}")
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(([ \t]+\\[ *[0-9]+\\] [^\n]+\n)*)" names "${tables}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" names "${CMAKE_MATCH_1}")

set(exported)
foreach(entry IN LISTS names)
    string(REGEX REPLACE "\\[ *([0-9]+)\\] (.+)" "\\1;\\2" entry "${entry}")
    list(GET entry 0 index)
    list(GET entry 1 name)
    math(EXPR ordinal "${index} + ${base}")
    message(STATUS "exports ${name} @${ordinal}")
    list(APPEND exported "${name}@${ordinal}")
endforeach()

string(REPLACE "," ";" EXPORTS "${EXPORTS}")
set(expected)
set(ordinal 1)
foreach(name IN LISTS EXPORTS)
    list(APPEND expected "${name}@${ordinal}")
    math(EXPR ordinal "${ordinal} + 1")
endforeach()

if(NOT exported STREQUAL expected)
    message(SEND_ERROR "${MODULE} exports\n  ${exported}\ninstead of\n  ${expected}")
endif()
