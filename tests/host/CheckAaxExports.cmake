# Fails unless the module's dynamic symbol table defines exactly the seven ACF entry points.
# Usage: cmake -DNM=<nm> -DMODULE=<Vellomaric.aaxdll> -P CheckAaxExports.cmake

execute_process(COMMAND "${NM}" -D --defined-only "${MODULE}"
    OUTPUT_VARIABLE symbols_text
    RESULT_VARIABLE nm_result)

if(NOT nm_result EQUAL 0)
    message(FATAL_ERROR "nm could not read ${MODULE}")
endif()

set(exported "")
string(REPLACE "\n" ";" lines "${symbols_text}")

foreach(line IN LISTS lines)
    if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] (.+)$")
        list(APPEND exported "${CMAKE_MATCH_1}")
    endif()
endforeach()

list(SORT exported)
set(expected ACFCanUnloadNow ACFGetClassFactory ACFGetSDKVersion ACFRegisterComponent
             ACFRegisterPlugin ACFShutdown ACFStartup)

if(NOT exported STREQUAL expected)
    message(FATAL_ERROR "The module exports:\n  ${exported}\ninstead of:\n  ${expected}")
endif()

message(STATUS "The module exports exactly: ${exported}")
