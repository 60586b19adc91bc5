# Compiles the locales that the display-language tests name in their environment, and that
# the readouts' decimal-comma test looks for, into the folder given as LOCALES (the one their
# LOCPATH names), each once; test.sh runs it too. A locale that cannot be compiled (no
# localedef, no locale sources) is left out: the tests that need it skip.
#
#     cmake -DLOCALES=<folder> -P CompileTestLocales.cmake

foreach(locale de_DE ja_JP)
    set(compiled "${LOCALES}/${locale}.UTF-8")

    if(NOT IS_DIRECTORY "${compiled}")
        file(MAKE_DIRECTORY "${LOCALES}")
        # localedef warns, and exits non-zero, on details of some locale sources while it
        # still writes a usable locale; what counts is whether the folder is there after.
        execute_process(COMMAND localedef -i ${locale} -f UTF-8 "${compiled}"
                        RESULT_VARIABLE ignored OUTPUT_QUIET ERROR_QUIET)
    endif()

    if(NOT IS_DIRECTORY "${compiled}")
        message(WARNING "${locale}.UTF-8 could not be compiled (package locales): its tests skip")
    endif()
endforeach()
