# Checked replacements in the build's copy of JUCE's AAX wrapper for what a host hands the audio
# path: the block length in the algorithm context, the MIDI packets, and parameter values.
#
# The wrapper copied each input into its output for the context's length without looking at
# it: a negative length made that copy write around the host's output buffers, or crash. It
# read as many bytes of a MIDI packet as the packet's length said, past the four a packet has.
# A parameter value that is not a number, from the host's automation or a controls chunk,
# passed its limiting to 0 to 1 and made the output not a number for as long as it stood; and
# the host's update of a switch (Enable) was stored as given, so that the host was shown an
# infinite or negative value back. Now a block of negative length leaves the host's buffers as
# they are and changes nothing, a packet is read within its bytes, a value that is not a number
# changes nothing (the plug-in and the host go on with the value the parameter had), and any
# other value is limited to 0 to 1 before the plug-in takes it.

include("${CMAKE_CURRENT_LIST_DIR}/../cmake/JucePatches.cmake")

set(vellomaric_aax_audio_path_patches "${CMAKE_CURRENT_LIST_DIR}/JuceAaxAudioPathPatches.cmake")

function(vellomaric_patch_wrapper_audio_path text_variable file)
    set(text "${${text_variable}}")
    set(patches "${vellomaric_aax_audio_path_patches}")

    vellomaric_replace_once_in("${patches}" text "${file}"
        "                auto& i = **iter;\n"
        "                auto& i = **iter;\n\n                // A negative length names no samples to copy or process.\n                if (*(i.bufferSize) < 0)\n                    continue;\n")

    vellomaric_replace_once_in("${patches}" text "${file}"
        "                    midiBuffer.addEvent (m.mData, (int) m.mLength,\n"
        "                    midiBuffer.addEvent (m.mData, (int) jmin (m.mLength, (uint32_t) sizeof (m.mData)),\n")

    vellomaric_replace_once_in("${patches}" text "${file}"
        "        void setAudioProcessorParameter (AAX_CParamID paramID, double value)\n        {\n"
        "        void setAudioProcessorParameter (AAX_CParamID paramID, double value)\n        {\n            if (std::isnan (value))\n                return;\n\n            value = jlimit (0.0, 1.0, value);\n\n")

    # The host's setting and its update of a value are refused whole, the AAX parameter's part
    # included, so that neither the plug-in nor the host takes it.
    vellomaric_return_early_after("${patches}" text "${file}"
        "        AAX_Result UpdateParameterNormalizedValue (AAX_CParamID paramID, double value, AAX_EUpdateSource source) override\n        {\n"
        "std::isnan (value)" AAX_ERROR_INVALID_ARGUMENT)
    vellomaric_return_early_after("${patches}" text "${file}"
        "        AAX_Result SetParameterNormalizedValue (AAX_CParamID paramID, double newValue) override\n        {\n"
        "std::isnan (newValue)" AAX_ERROR_INVALID_ARGUMENT)

    set(${text_variable} "${text}" PARENT_SCOPE)
endfunction()
