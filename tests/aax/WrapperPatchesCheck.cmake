# Applies the build's patches of JUCE's AAX wrapper to a wrapper text in which one patched
# passage appears twice and another not at all, as a changed JUCE might have it: the patching
# must stop with its message rather than build a wrapper that lost a patch.
#
#     cmake -DWRAPPER=<installed juce_AAX_Wrapper.cpp> -P WrapperPatchesCheck.cmake

include("${CMAKE_CURRENT_LIST_DIR}/../../aax/JuceAaxWrapperPatches.cmake")

file(READ "${WRAPPER}" text)

# The installed wrapper takes every patch.
set(patched "${text}")
vellomaric_patch_wrapper_message_thread(patched "${WRAPPER}")
string(FIND "${patched}" "ModuleMessageThread messageThread;" member)

if(member EQUAL -1)
    message(FATAL_ERROR "the installed wrapper did not take the message-thread patch")
endif()

message(STATUS "the installed wrapper takes every patch")

# A changed one does not.
string(REPLACE "void DeleteViewContainer() override" "void DeleteViewContainer() override final" changed "${text}")
vellomaric_patch_wrapper_message_thread(changed "changed wrapper")
message(FATAL_ERROR "a changed wrapper was patched without complaint")
