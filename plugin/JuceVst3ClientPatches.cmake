# Checked replacements in the VST3 module's copy of JUCE's VST3 buffer mapping
# (juce_VST3Common.h), which hands the host's audio buses to the processor and back.
#
# A bus with more channels than the host agreed.
#
# JUCE refuses a bus whose channel count differs from the agreed arrangement: the processor
# gets silence and every output is cleared. Some hosts pass more channels than they agreed
# (Ardour 7.3 agrees mono on a mono track with strict I/O, its default for a new track, and
# then passes two channels on each bus), and the musician hears the track go silent whether
# the effect is on or not. Such a bus is processed on its agreed channels and its extra
# output channels are given back silent, except one that is the same buffer as an agreed
# channel, which holds that channel's output. A bus with fewer channels than agreed is still
# refused, and a host that passes the agreed counts sees no change.

include("${CMAKE_CURRENT_LIST_DIR}/../cmake/JucePatches.cmake")

set(vellomaric_vst3_client_patches "${CMAKE_CURRENT_LIST_DIR}/JuceVst3ClientPatches.cmake")

set(extra_output_channels_silenced [=[
    /*  A host may pass more channels on a bus than it agreed. The extra ones are cleared
        before the agreed ones are written, so that an extra channel that is the same buffer
        as an agreed one ends up holding that channel's output.
    */
    void clearExtraHostOutputChannels (size_t vstOutputs) const
    {
        for (size_t i = 0; i < outputMap->size() && i < vstOutputs; ++i)
        {
            const auto& mapping = (*outputMap)[i];
            auto& bus = data.outputs[i];

            if (mapping.isHostActive())
                for (auto j = mapping.size(); j < (size_t) bus.numChannels; ++j)
                    FloatVectorOperations::clear (getAudioBusPointer (detail::Tag<FloatType>{}, bus)[j], (size_t) data.numSamples);
        }
    }

    void copyToHostOutputBuses (size_t vstOutputs) const
    {
        clearExtraHostOutputChannels (vstOutputs);

]=])

function(vellomaric_patch_vst3_extra_channels text_variable file)
    set(text "${${text_variable}}")

    # Both directions pass through this check: more channels than agreed pass, provided
    # none of them is missing; the mapping then reads and writes the agreed ones only.
    vellomaric_replace_once_in("${vellomaric_vst3_client_patches}" text "${file}"
        "(anyChannelIsNull || (int) mapIterator->size() != it->numChannels)"
        "(anyChannelIsNull || it->numChannels < (int) mapIterator->size())")

    vellomaric_replace_once_in("${vellomaric_vst3_client_patches}" text "${file}"
        "    void copyToHostOutputBuses (size_t vstOutputs) const\n    {\n"
        "${extra_output_channels_silenced}")

    set(${text_variable} "${text}" PARENT_SCOPE)
endfunction()
