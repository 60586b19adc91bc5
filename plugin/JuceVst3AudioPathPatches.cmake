# Checked replacements in the VST3 module's copies of JUCE's VST3 wrapper (juce_VST3_Wrapper.cpp)
# and buffer mapping (juce_VST3Common.h, which also turns the host's events into MIDI) for what
# a host hands the audio path: the lengths and counts of a process call and of the processing
# set-up, its events, and its parameter values.
#
# ----------------------------------------------------------------------------------------
# Block lengths, bus and channel counts.
#
# The wrapper copies each block into scratch buffers sized for the largest block the host
# announced in its processing set-up, and trusted every call to keep to it: a longer block
# wrote past them and corrupted the host's heap, and a negative count of samples, buses or
# channels made it copy or walk far outside the host's buffers, as did a call whose samples
# were of half the size the set-up announced. A longer block is now processed in pieces of at
# most the announced length, each as if the host had sent it; a call with a negative count,
# with buses counted but missing, or with samples of another size than the set-up's, is
# refused before anything of it is applied; and a set-up that announces no samples at all, for
# which no scratch buffers can be made, is refused.

include("${CMAKE_CURRENT_LIST_DIR}/../cmake/JucePatches.cmake")

set(vellomaric_vst3_audio_path_patches "${CMAKE_CURRENT_LIST_DIR}/JuceVst3AudioPathPatches.cmake")

set(process_call_checks [=[

    //==============================================================================
    /*  A process call the module cannot handle within the host's own buffers: a negative
        number of samples, buses or channels, or buses that are counted but missing. Such a call
        is refused before anything of it is applied, so the plug-in and the host's buffers stay
        as they were; so is a call of samples of another size than the set-up's, whose buffers
        would otherwise be read and written as the set-up's.
    */
    static bool isWithinBounds (const Vst::ProcessData& data)
    {
        if (data.numSamples < 0 || data.numInputs < 0 || data.numOutputs < 0)
            return false;

        if ((data.numInputs > 0 && data.inputs == nullptr) || (data.numOutputs > 0 && data.outputs == nullptr))
            return false;

        const auto anyNegativeChannelCount = [] (const Vst::AudioBusBuffers* buses, int32 numBuses)
        {
            return std::any_of (buses, buses + numBuses, [] (const auto& bus) { return bus.numChannels < 0; });
        };

        return ! anyNegativeChannelCount (data.inputs, data.numInputs)
            && ! anyNegativeChannelCount (data.outputs, data.numOutputs);
    }

    // A call without samples touches no buffer, whatever size it names: a host may send one
    // to pass parameter changes alone without filling in the rest.
    bool hasSetUpSampleSize (const Vst::ProcessData& data) const
    {
        return data.numSamples == 0 || data.symbolicSampleSize == processSetup.symbolicSampleSize;
    }

    /*  A host may send a block longer than the largest it announced in the processing set-up,
        the length the buffer mapping's scratch buffers were prepared for. Such a block is
        processed in pieces of at most that length, each as if the host had sent it: the same
        buses and channels from the piece's first sample on, with the MIDI events that fall in
        it (one placed before the block goes to the first piece, one after it to the last). The
        parameter changes were applied before the first piece, as for any block. The tables the
        pieces use are reserved when processing is prepared; only a host that also passes more
        channels or buses than reserved for makes them grow here.
    */
    template <typename FloatType>
    void processAudioInPieces (Vst::ProcessData& data)
    {
        const auto pieceLength = jmax (1, preparedBlockSize);

        if (data.numSamples <= pieceLength)
        {
            processAudio<FloatType> (data);
            return;
        }

        const auto countChannelPointers = [] (Vst::AudioBusBuffers* buses, int32 numBuses)
        {
            size_t count = 0;

            for (int32 i = 0; i < numBuses; ++i)
                if (getAudioBusPointer (detail::Tag<FloatType>{}, buses[i]) != nullptr)
                    count += (size_t) buses[i].numChannels;

            return count;
        };

        auto& pointers = getPieceChannelPointers (detail::Tag<FloatType>{});
        pointers.resize (countChannelPointers (data.inputs, data.numInputs) + countChannelPointers (data.outputs, data.numOutputs));
        pieceBuses.resize ((size_t) data.numInputs + (size_t) data.numOutputs);

        wholeBlockMidi.clear();
        wholeBlockMidi.swapWith (midiBuffer);

        auto piece = data;
        piece.inputs  = data.numInputs  > 0 ? pieceBuses.data() : data.inputs;
        piece.outputs = data.numOutputs > 0 ? pieceBuses.data() + data.numInputs : data.outputs;

        for (int64 start = 0; start < data.numSamples; start += pieceLength)
        {
            piece.numSamples = (int32) jmin ((int64) pieceLength, data.numSamples - start);
            auto* next = pointers.data();

            const auto offsetBuses = [&] (Vst::AudioBusBuffers* from, Vst::AudioBusBuffers* to, int32 numBuses)
            {
                for (int32 i = 0; i < numBuses; ++i)
                {
                    to[i] = from[i];
                    auto** channels = getAudioBusPointer (detail::Tag<FloatType>{}, from[i]);

                    if (channels == nullptr)
                        continue;

                    for (int32 c = 0; c < from[i].numChannels; ++c)
                        next[c] = channels[c] != nullptr ? channels[c] + start : nullptr;

                    getAudioBusPointer (detail::Tag<FloatType>{}, to[i]) = next;
                    next += from[i].numChannels;
                }
            };

            offsetBuses (data.inputs, piece.inputs, data.numInputs);
            offsetBuses (data.outputs, piece.outputs, data.numOutputs);

            const auto end = start + piece.numSamples;
            midiBuffer.clear();

            for (const auto event : wholeBlockMidi)
            {
                const auto position = (int64) event.samplePosition;

                if ((position >= start || start == 0) && (position < end || end == data.numSamples))
                    midiBuffer.addEvent (event.data, event.numBytes, (int) jlimit ((int64) 0, (int64) piece.numSamples - 1, position - start));
            }

            processAudio<FloatType> (piece);
        }
    }

    auto& getPieceChannelPointers (detail::Tag<float>)   { return pieceChannelPointers32; }
    auto& getPieceChannelPointers (detail::Tag<double>)  { return pieceChannelPointers64; }

    void preparePieces (int bufferSize)
    {
        preparedBlockSize = bufferSize;
        wholeBlockMidi.ensureSize (2048);

        // Room for twice the agreed channels and a few buses more, for hosts that pass more.
        size_t numBuses = 0, numChannels = 0;

        for (const auto* map : { &bufferMapper.getInputMap(), &bufferMapper.getOutputMap() })
        {
            numBuses += map->size();

            for (const auto& mapping : *map)
                numChannels += mapping.size();
        }

        pieceBuses.reserve (numBuses + 4);
        pieceChannelPointers32.reserve (2 * numChannels + 8);
        pieceChannelPointers64.reserve (2 * numChannels + 8);
    }

    //==============================================================================
    Steinberg::uint32 PLUGIN_API getProcessContextRequirements() override
]=])

set(piece_members [=[
    MidiBuffer midiBuffer;
    ClientBufferMapper bufferMapper;

    // The length the scratch buffers hold, and what a longer block's pieces are made of.
    int preparedBlockSize = 0;
    MidiBuffer wholeBlockMidi;
    std::vector<Vst::AudioBusBuffers> pieceBuses;
    std::vector<float*> pieceChannelPointers32;
    std::vector<double*> pieceChannelPointers64;
]=])

function(vellomaric_patch_vst3_block_lengths text_variable file)
    set(text "${${text_variable}}")
    set(patches "${vellomaric_vst3_audio_path_patches}")

    vellomaric_replace_once_in("${patches}" text "${file}"
        "        if ((processSetup.symbolicSampleSize == Vst::kSample64) != pluginInstance->isUsingDoublePrecision())\n            return kResultFalse;\n"
        "        if ((processSetup.symbolicSampleSize == Vst::kSample64) != pluginInstance->isUsingDoublePrecision())\n            return kResultFalse;\n\n        if (! isWithinBounds (data) || ! hasSetUpSampleSize (data))\n            return kInvalidArgument;\n")

    vellomaric_replace_once_in("${patches}" text "${file}"
        "            if      (processSetup.symbolicSampleSize == Vst::kSample32) processAudio<float>  (data);\n            else if (processSetup.symbolicSampleSize == Vst::kSample64) processAudio<double> (data);\n"
        "            if      (processSetup.symbolicSampleSize == Vst::kSample32) processAudioInPieces<float>  (data);\n            else if (processSetup.symbolicSampleSize == Vst::kSample64) processAudioInPieces<double> (data);\n")

    vellomaric_replace_once_in("${patches}" text "${file}"
        "\n    //==============================================================================\n    Steinberg::uint32 PLUGIN_API getProcessContextRequirements() override\n"
        "${process_call_checks}")

    vellomaric_replace_once_in("${patches}" text "${file}"
        "        bufferMapper.prepare (bufferSize);\n"
        "        bufferMapper.prepare (bufferSize);\n        preparePieces (bufferSize);\n")

    vellomaric_replace_once_in("${patches}" text "${file}"
        "    MidiBuffer midiBuffer;\n    ClientBufferMapper bufferMapper;\n"
        "${piece_members}")

    # No scratch buffers can be made for a set-up of no samples or a negative number.
    vellomaric_replace_once_in("${patches}" text "${file}"
        "        if (canProcessSampleSize (newSetup.symbolicSampleSize) != kResultTrue)\n            return kResultFalse;\n"
        "        if (canProcessSampleSize (newSetup.symbolicSampleSize) != kResultTrue)\n            return kResultFalse;\n\n        if (newSetup.maxSamplesPerBlock < 1)\n            return kInvalidArgument;\n")

    set(${text_variable} "${text}" PARENT_SCOPE)
endfunction()

# ----------------------------------------------------------------------------------------
# Automation values that are not numbers.
#
# A host's automation reached the plug-in's parameters unchecked: a value that is not a number
# passed the wrapper's limiting to 0 to 1 and the parameters' own, made the output not a number
# for as long as it stood, and was handed to the editor, the controller and back to the host.
# Such a value now changes nothing; any other is limited to 0 to 1 before anyone is told of it,
# as the parameter itself limits it.

function(vellomaric_patch_vst3_automation_values text_variable file)
    set(text "${${text_variable}}")
    set(patches "${vellomaric_vst3_audio_path_patches}")

    vellomaric_replace_once_in("${patches}" text "${file}"
        "static void setValueAndNotifyIfChanged (AudioProcessorParameter& param, float newValue)\n{\n"
        "static void setValueAndNotifyIfChanged (AudioProcessorParameter& param, float newValue)\n{\n    if (std::isnan (newValue))\n        return;\n\n    newValue = jlimit (0.0f, 1.0f, newValue);\n\n")

    vellomaric_replace_once_in("${patches}" text "${file}"
        "        bool setNormalized (Vst::ParamValue v) override\n        {\n            v = jlimit (0.0, 1.0, v);\n"
        "        bool setNormalized (Vst::ParamValue v) override\n        {\n            if (std::isnan (v))\n                return false;\n\n            v = jlimit (0.0, 1.0, v);\n")

    set(${text_variable} "${text}" PARENT_SCOPE)
endfunction()

# ----------------------------------------------------------------------------------------
# MIDI data events.
#
# A data event (a system-exclusive message) carries a pointer to the host's bytes and their
# count, which the conversion to a MIDI message took as an int: a count of 2^31 or more made
# it allocate nothing and write anyway, or copy almost the whole address space, and an event
# without bytes made it read from nowhere. Such an event is dropped, as the conversion drops
# events it has no message for; the rest of the block's events go on to the plug-in.

function(vellomaric_patch_vst3_event_reading text_variable file)
    set(text "${${text_variable}}")

    vellomaric_replace_once_in("${vellomaric_vst3_audio_path_patches}" text "${file}"
        "            case Steinberg::Vst::Event::kDataEvent:\n                return MidiMessage::createSysExMessage (e.data.bytes, (int) e.data.size);\n"
        "            case Steinberg::Vst::Event::kDataEvent:\n                // The message adds a start and an end byte to the event's bytes, within an int.\n                if (e.data.bytes == nullptr || e.data.size > (Steinberg::uint32) std::numeric_limits<int>::max() - 2)\n                    return {};\n\n                return MidiMessage::createSysExMessage (e.data.bytes, (int) e.data.size);\n")

    set(${text_variable} "${text}" PARENT_SCOPE)
endfunction()
