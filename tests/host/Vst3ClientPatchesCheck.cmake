# Applies the VST3 module's patches of JUCE's VST3 buffer mapping to the installed header, then
# to a header in which a patched passage stands twice, as a changed JUCE might have it: the
# patching must stop with its message rather than build a module that lost a patch.
#
#     cmake -DHEADER=<installed juce_VST3Common.h> -P Vst3ClientPatchesCheck.cmake

include("${CMAKE_CURRENT_LIST_DIR}/../../plugin/JuceVst3ClientPatches.cmake")

file(READ "${HEADER}" text)

# The installed header takes both: the relaxed count check and the extra channels' clearing.
set(patched "${text}")
vellomaric_patch_vst3_extra_channels(patched "${HEADER}")

foreach(expected IN ITEMS
        "it->numChannels < (int) mapIterator->size()"
        "        clearExtraHostOutputChannels (vstOutputs);\n")
    string(FIND "${patched}" "${expected}" position)

    if(position EQUAL -1)
        message(FATAL_ERROR "the installed header did not take this patch:\n${expected}")
    endif()
endforeach()

message(STATUS "the installed header takes every patch")

# A changed one does not.
set(count_check "(anyChannelIsNull || (int) mapIterator->size() != it->numChannels)")
string(REPLACE "${count_check}" "${count_check} || ${count_check}" changed "${text}")
vellomaric_patch_vst3_extra_channels(changed "changed header")
message(FATAL_ERROR "a changed header was patched without complaint")
