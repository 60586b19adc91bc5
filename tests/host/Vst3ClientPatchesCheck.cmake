# Applies the VST3 module's patches of JUCE's VST3 buffer mapping and of JUCE's VST3 wrapper to
# the installed files, then to a header in which a patched passage stands twice, as a changed
# JUCE might have it: the patching must stop with its message rather than build a module that
# lost a patch.
#
#     cmake -DHEADER=<installed juce_VST3Common.h> -DWRAPPER=<installed juce_VST3_Wrapper.cpp>
#           -P Vst3ClientPatchesCheck.cmake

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

# The installed wrapper takes all three: the bounded private data, the bounded older layouts
# and the stream read in parts.
file(READ "${WRAPPER}" wrapper_text)
vellomaric_patch_vst3_state_reading(wrapper_text "${WRAPPER}")

foreach(expected IN ITEMS
        "PrivateDataCheck::isReadable (privateData, (size_t) privateDataSize)"
        "        // Every chunk lies inside the file, or none of them is loaded."
        "            if (readWholeStream (state, block) && ! block.isEmpty())\n")
    string(FIND "${wrapper_text}" "${expected}" position)

    if(position EQUAL -1)
        message(FATAL_ERROR "the installed wrapper did not take this patch:\n${expected}")
    endif()
endforeach()

message(STATUS "the installed wrapper takes every patch")

# A changed one does not.
set(count_check "(anyChannelIsNull || (int) mapIterator->size() != it->numChannels)")
string(REPLACE "${count_check}" "${count_check} || ${count_check}" changed "${text}")
vellomaric_patch_vst3_extra_channels(changed "changed header")
message(FATAL_ERROR "a changed header was patched without complaint")
