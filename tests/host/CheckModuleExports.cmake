# Fails unless a module exports exactly the entry points named in EXPECTED (comma-separated):
# on Linux in its dynamic symbol table; on Windows in its export table, by name and with the
# ordinals 1, 2, ... in the order given.
# Usage: cmake -DNM=<nm> -DMODULE=<module> -DEXPECTED=<name,name,...> -P CheckModuleExports.cmake
#        cmake -DOBJDUMP=<objdump> -DMODULE=<module> -DEXPECTED=<name,name,...> -P CheckModuleExports.cmake

string(REPLACE "," ";" expected "${EXPECTED}")

if(OBJDUMP)
    execute_process(COMMAND "${OBJDUMP}" -p "${MODULE}"
        OUTPUT_VARIABLE tables
        RESULT_VARIABLE objdump_result)

    if(NOT objdump_result EQUAL 0)
        message(FATAL_ERROR "objdump could not read ${MODULE}")
    endif()

    # The name table lists each export as "[index] name", the index counting from the
    # ordinal base.
    if(NOT tables MATCHES "Ordinal Base[ \t]+([0-9]+)")
        message(FATAL_ERROR "no export table found in ${MODULE}")
    endif()

    set(base "${CMAKE_MATCH_1}")
    string(REGEX REPLACE ".*\\[Ordinal/Name Pointer\\] Table\n" "" names "${tables}")
    string(REGEX REPLACE "\n\n.*" "" names "${names}")
    string(REGEX MATCHALL "\\[ *[0-9]+\\] [A-Za-z_][A-Za-z0-9_]*" entries "${names}")
    set(exported "")

    foreach(entry IN LISTS entries)
        string(REGEX REPLACE "\\[ *([0-9]+)\\] (.+)" "\\1;\\2" fields "${entry}")
        list(GET fields 0 index)
        list(GET fields 1 name)
        math(EXPR ordinal "${base} + ${index}")
        list(APPEND exported "${ordinal} ${name}")
    endforeach()

    set(numbered "")
    set(ordinal 1)

    foreach(name IN LISTS expected)
        list(APPEND numbered "${ordinal} ${name}")
        math(EXPR ordinal "${ordinal} + 1")
    endforeach()

    set(expected "${numbered}")
else()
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
endif()

if(NOT exported STREQUAL expected)
    message(FATAL_ERROR "The module exports:\n  ${exported}\ninstead of:\n  ${expected}")
endif()

message(STATUS "The module exports exactly: ${exported}")
