# Checked replacements in the build's copies of JUCE's installed files.
#
# Each replacement names a passage that must occur exactly once in the installed file; when
# JUCE changes it, the configure step stops and says which passage to look at again, and in
# which list of patches, instead of building a copy that silently lost a patch.

function(vellomaric_replace_once_in patches text_variable file old new)
    string(FIND "${${text_variable}}" "${old}" first)
    string(FIND "${${text_variable}}" "${old}" last REVERSE)

    if(first EQUAL -1 OR NOT first EQUAL last)
        message(FATAL_ERROR "${file} no longer contains this passage exactly once; "
                            "update ${patches}:\n${old}")
    endif()

    string(REPLACE "${old}" "${new}" patched "${${text_variable}}")
    set(${text_variable} "${patched}" PARENT_SCOPE)
endfunction()

# Puts an early return after a passage that occurs once in an installed file, the opening of a
# function of the copy: when the condition holds there, the function answers at once, before
# anything of it has run.
function(vellomaric_return_early_after patches text_variable file passage condition answer)
    set(text "${${text_variable}}")
    vellomaric_replace_once_in("${patches}" text "${file}" "${passage}"
        "${passage}            if (${condition})\n                return ${answer};\n\n")
    set(${text_variable} "${text}" PARENT_SCOPE)
endfunction()

# Writes the patched text of an installed file to its copy. file(READ) drops carriage
# returns, so the copy is given the line ends of the original; it is written through
# configure_file so that an unchanged copy keeps its time stamp and nothing rebuilds.
function(vellomaric_write_patched_copy original copy text)
    file(READ "${original}" original_hex HEX)
    string(FIND "${original_hex}" "0d0a" crlf_position)

    if(NOT crlf_position EQUAL -1)
        string(REPLACE "\n" "\r\n" text "${text}")
    endif()

    file(WRITE "${copy}.in" "${text}")
    configure_file("${copy}.in" "${copy}" COPYONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}")
endfunction()
