# Checked replacements in the VST3 module's copies of JUCE's VST3 buffer mapping
# (juce_VST3Common.h), which hands the host's audio buses to the processor and back, and of
# JUCE's VST3 wrapper (juce_VST3_Wrapper.cpp), which reads the state blocks a host hands back.
#
# ----------------------------------------------------------------------------------------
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

# ----------------------------------------------------------------------------------------
# Stored state a host hands back.
#
# Before the processor sees a state block, the wrapper reads the layouts older hosts and
# presets keep it in (a VST2 bank, the same behind the 'VstW' header the wrapper writes, a
# whole .vstpreset file) and the private data a newer JUCE appends (the host's bypass, as a
# value tree). It trusted every length, offset, count and nesting it read there, and a
# damaged or crafted block in a session or preset file crashed the host, ran it out of
# stack, or held it for minutes. Each is now checked against the bytes actually given,
# nesting and the private data's size are bounded, its strings must be UTF-8 and its bypass
# a plain bool or number, and a preset file may list one component entry; a block that fails
# a check is refused whole, so the plug-in keeps its settings and the host its bypass. Every
# block a wrapper or this plug-in writes passes the checks and loads as before. A readable
# private part still applies after the plug-in has refused its own part, as it did: the
# bypass is the host's setting, kept beside the plug-in's, and the wrapper restores it
# whatever the plug-in makes of its part.
#
# The wrapper read the host's stream as if every read delivered all it asked for: a stream
# that delivers a block in parts had each part written over the last and bytes never read
# handed on, while the host was told the state loaded. Each read's bytes now go after the
# last one's, and a stream that reports reading more than it was asked for is refused.

set(unbounded_private_data_reading [=[
    void setStateInformation (const void* data, int sizeAsInt)
    {
        bool unusedState = false;
        auto& flagToSet = juceVST3EditController != nullptr ? juceVST3EditController->inSetState : unusedState;
        const ScopedValueSetter<bool> scope (flagToSet, true);

        auto size = (uint64) sizeAsInt;

        // Check if this data was written with a newer JUCE version
        // and if it has the JUCE private data magic code at the end
        auto jucePrivDataIdentifierSize = std::strlen (kJucePrivateDataIdentifier);

        if ((size_t) size >= jucePrivDataIdentifierSize + sizeof (int64))
        {
            auto buffer = static_cast<const char*> (data);

            String magic (CharPointer_UTF8 (buffer + size - jucePrivDataIdentifierSize),
                          CharPointer_UTF8 (buffer + size));

            if (magic == kJucePrivateDataIdentifier)
            {
                // found a JUCE private data section
                uint64 privateDataSize;

                std::memcpy (&privateDataSize,
                             buffer + ((size_t) size - jucePrivDataIdentifierSize - sizeof (uint64)),
                             sizeof (uint64));

                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);
                size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);

                if (privateDataSize > 0)
                    setJucePrivateStateInformation (buffer + size, static_cast<int> (privateDataSize));

                size -= sizeof (uint64);
            }
        }

        if (size > 0)
            pluginInstance->setStateInformation (data, static_cast<int> (size));
    }

]=])

set(bounded_private_data_reading [=[
    /*  Walks a value tree in JUCE's binary form over the given bytes, as ValueTree::readFromData
        reads it, without building it. That reader trusts every count and length it meets and
        recurses once per level, so damaged private data could make it read outside the block,
        allocate without bound, loop for minutes or overflow the stack. A tree passes only if
        each of its strings ends and is valid UTF-8, each count and length fits in the bytes
        left, none is negative, nothing nests deeper than any private data a wrapper writes,
        and its Bypass, when it has one, is a plain bool or number.
        The reader looks each property's name up among those read before it, so its time grows
        with the square of a tree's properties; and each child costs it a hundred bytes or more.
        The wrapper writes one tree with one property, about 30 bytes, so private data larger
        than `largestSize` is refused unread, which keeps the worst that is read to about a
        millisecond and a few hundred kilobytes.
    */
    class PrivateDataCheck
    {
    public:
        static constexpr size_t largestSize = 4096;

        static bool isReadable (const char* data, size_t size)
        {
            if (size > largestSize)
                return false;

            const auto* bytes = reinterpret_cast<const uint8*> (data);
            PrivateDataCheck check { bytes, bytes + size };
            return check.tree (0);
        }

    private:
        PrivateDataCheck (const uint8* start, const uint8* end) : next (start), last (end) {}

        // The wrapper writes one level; a stack holds thousands. Trees and arrays count alike.
        static constexpr int deepestNesting = 32;

        // JUCE's strings assume that every multi-byte sequence ends: one cut short by the end
        // of its bytes made String::trim read past the block.
        static bool isUtf8 (const uint8* text, size_t numBytes)
        {
            return CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (text), (int) numBytes);
        }

        // The type markers of var's binary form whose reading ignores the size before them.
        static constexpr uint8 intMarker = 1, trueMarker = 2, falseMarker = 3, doubleMarker = 4,
                               stringMarker = 5, int64Marker = 6, arrayMarker = 7;

        size_t left() const     { return (size_t) (last - next); }

        bool skip (size_t numBytes)
        {
            if (left() < numBytes)
                return false;

            next += numBytes;
            return true;
        }

        // A tree's type and a property's name: not empty, valid UTF-8, and ended by a zero byte.
        bool name()
        {
            if (left() == 0 || *next == 0)
                return false;

            const auto* zero = static_cast<const uint8*> (std::memchr (next, 0, left()));
            return zero != nullptr && isUtf8 (next, (size_t) (zero - next)) && skip ((size_t) (zero - next) + 1);
        }

        // OutputStream::writeCompressedInt's form: a byte holding the sign and the number of
        // little-endian bytes that follow, at most four.
        bool count (size_t& value)
        {
            if (left() == 0)
                return false;

            const auto sizeByte = *next++;
            const auto numBytes = (size_t) (sizeByte & 0x7f);
            uint8 bytes[4] = {};

            if ((sizeByte & 0x80) != 0 || numBytes > sizeof (bytes) || left() < numBytes)
                return false;

            std::memcpy (bytes, next, numBytes);
            next += numBytes;
            value = (size_t) ByteOrder::littleEndianInt (bytes);
            return value <= (size_t) std::numeric_limits<int>::max();
        }

        // The host's bypass is read as a bool: a plain bool or number is, anything else
        // (a string, an array, a void or a double that is not finite) makes the data damaged.
        bool value (int depth, bool isBypass = false)
        {
            size_t numBytes = 0;

            if (! count (numBytes))
                return false;

            if (numBytes == 0)
                return ! isBypass;  // a void var is its size alone

            if (left() == 0)
                return false;

            const auto marker = *next++;

            if (isBypass && marker != trueMarker && marker != falseMarker && marker != intMarker
                         && marker != doubleMarker && marker != int64Marker)
                return false;

            switch (marker)
            {
                case trueMarker:
                case falseMarker:   return true;
                case intMarker:     return skip (4);
                case int64Marker:   return skip (8);

                case doubleMarker:
                {
                    if (! skip (8))
                        return false;

                    const auto bits = ByteOrder::littleEndianInt64 (next - 8);
                    double number;
                    std::memcpy (&number, &bits, sizeof (number));
                    return ! isBypass || std::isfinite (number);
                }

                case stringMarker:
                {
                    const auto* text = next;
                    return skip (numBytes - 1) && isUtf8 (text, numBytes - 1);
                }

                case arrayMarker:
                {
                    size_t numElements = 0;

                    if (depth >= deepestNesting || ! count (numElements))
                        return false;

                    for (size_t i = 0; i < numElements; ++i)
                        if (! value (depth + 1))
                            return false;

                    return true;
                }

                // Strings, binary data and unknown types: the rest of the given size.
                default:            return skip (numBytes - 1);
            }
        }

        bool tree (int depth)
        {
            size_t numProperties = 0, numChildren = 0;

            if (depth > deepestNesting || ! name() || ! count (numProperties))
                return false;

            // Only the outer tree's Bypass is read.
            for (size_t i = 0; i < numProperties; ++i)
            {
                const auto* propertyName = reinterpret_cast<const char*> (next);

                if (! name() || ! value (depth, depth == 0 && std::strcmp (propertyName, "Bypass") == 0))
                    return false;
            }

            if (! count (numChildren))
                return false;

            for (size_t i = 0; i < numChildren; ++i)
                if (! tree (depth + 1))
                    return false;

            return true;
        }

        const uint8* next;
        const uint8* const last;
    };

    void setStateInformation (const void* data, int sizeAsInt)
    {
        bool unusedState = false;
        auto& flagToSet = juceVST3EditController != nullptr ? juceVST3EditController->inSetState : unusedState;
        const ScopedValueSetter<bool> scope (flagToSet, true);

        if (data == nullptr || sizeAsInt <= 0)
            return;

        auto size = (size_t) sizeAsInt;
        const auto* buffer = static_cast<const char*> (data);

        // Data written by a newer JUCE ends with the wrapper's private data: eight zero bytes,
        // the private data, its size as a little-endian 64-bit number, and the identifier.
        // A block that ends with the identifier but whose private data does not fit inside it,
        // or cannot be read safely, is damaged and refused: nothing in it is applied.
        const auto identifierSize = std::strlen (kJucePrivateDataIdentifier);

        if (size >= identifierSize + sizeof (uint64)
             && std::memcmp (buffer + size - identifierSize, kJucePrivateDataIdentifier, identifierSize) == 0)
        {
            const auto framingSize = identifierSize + 2 * sizeof (uint64);
            uint64 privateDataSize = 0;
            std::memcpy (&privateDataSize, buffer + size - identifierSize - sizeof (uint64), sizeof (uint64));
            privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);

            if (size < framingSize || privateDataSize > size - framingSize)
                return;

            const auto* privateData = buffer + size - identifierSize - sizeof (uint64) - privateDataSize;

            if (privateDataSize > 0 && ! PrivateDataCheck::isReadable (privateData, (size_t) privateDataSize))
                return;

            size -= framingSize + (size_t) privateDataSize;

            if (privateDataSize > 0)
                setJucePrivateStateInformation (privateData, static_cast<int> (privateDataSize));
        }

        if (size > 0)
            pluginInstance->setStateInformation (data, static_cast<int> (size));
    }
]=])

set(unbounded_older_layouts_reading [=[
    bool loadVST2VstWBlock (const char* data, int size)
    {
        jassert (ByteOrder::bigEndianInt ("VstW") == htonl ((uint32) readUnaligned<int32> (data)));
        jassert (1 == htonl ((uint32) readUnaligned<int32> (data + 8))); // version should be 1 according to Steinberg's docs

        auto headerLen = (int) htonl ((uint32) readUnaligned<int32> (data + 4)) + 8;
        return loadVST2CcnKBlock (data + headerLen, size - headerLen);
    }

    bool loadVST2CcnKBlock (const char* data, int size)
    {
        auto* bank = reinterpret_cast<const Vst2::fxBank*> (data);

        jassert (ByteOrder::bigEndianInt ("CcnK") == htonl ((uint32) bank->chunkMagic));
        jassert (ByteOrder::bigEndianInt ("FBCh") == htonl ((uint32) bank->fxMagic));
        jassert (htonl ((uint32) bank->version) == 1 || htonl ((uint32) bank->version) == 2);
        jassert (JucePlugin_VSTUniqueID == htonl ((uint32) bank->fxID));

        setStateInformation (bank->content.data.chunk,
                             jmin ((int) (size - (bank->content.data.chunk - data)),
                                   (int) htonl ((uint32) bank->content.data.size)));
        return true;
    }

    bool loadVST3PresetFile (const char* data, int size)
    {
        if (size < 48)
            return false;

        // At offset 4 there's a little-endian version number which seems to typically be 1
        // At offset 8 there's 32 bytes the SDK calls "ASCII-encoded class id"
        auto chunkListOffset = (int) ByteOrder::littleEndianInt (data + 40);
        jassert (memcmp (data + chunkListOffset, "List", 4) == 0);
        auto entryCount = (int) ByteOrder::littleEndianInt (data + chunkListOffset + 4);
        jassert (entryCount > 0);

        for (int i = 0; i < entryCount; ++i)
        {
            auto entryOffset = chunkListOffset + 8 + 20 * i;

            if (entryOffset + 20 > size)
                return false;

            if (memcmp (data + entryOffset, "Comp", 4) == 0)
            {
                // "Comp" entries seem to contain the data.
                auto chunkOffset = ByteOrder::littleEndianInt64 (data + entryOffset + 4);
                auto chunkSize   = ByteOrder::littleEndianInt64 (data + entryOffset + 12);

                if (static_cast<uint64> (chunkOffset + chunkSize) > static_cast<uint64> (size))
                {
                    jassertfalse;
                    return false;
                }

                loadVST2VstWBlock (data + chunkOffset, (int) chunkSize);
            }
        }

        return true;
    }

    bool loadVST2CompatibleState (const char* data, int size)
    {
        if (size < 4)
            return false;

        auto header = htonl ((uint32) readUnaligned<int32> (data));

        if (header == ByteOrder::bigEndianInt ("VstW"))
            return loadVST2VstWBlock (data, size);

        if (header == ByteOrder::bigEndianInt ("CcnK"))
            return loadVST2CcnKBlock (data, size);

        if (memcmp (data, "VST3", 4) == 0)
        {
            // In Cubase 5, when loading VST3 .vstpreset files,
            // we get the whole content of the files to load.
            // In Cubase 7 we get just the contents within and
            // we go directly to the loadVST2VstW codepath instead.
            return loadVST3PresetFile (data, size);
        }

        return false;
    }
]=])

set(bounded_older_layouts_reading [=[
    /*  The older layouts a host may hand back: a VST2 bank ('CcnK') holding the plug-in's
        chunk, the same bank behind the 'VstW' header that getState writes, and a whole
        .vstpreset file ('VST3') whose component entries hold such blocks. Every length,
        offset and count in them is checked against the bytes given before anything is read
        through it; a block that fails a check is refused, and nothing in it is applied.
    */
    bool loadVST2VstWBlock (const char* data, int size)
    {
        // 'VstW', then the big-endian length of the header that follows (version and bypass).
        if (size < 8)
            return false;

        const auto headerLen = (int64) ByteOrder::bigEndianInt (data + 4) + 8;

        if (headerLen > size)
            return false;

        return loadVST2CcnKBlock (data + headerLen, size - (int) headerLen);
    }

    bool loadVST2CcnKBlock (const char* data, int size)
    {
        // The bank's fixed fields, the chunk's size (big-endian), and the chunk, of which no
        // more than the block holds is read.
        constexpr auto chunkSizeOffset = (int) offsetof (Vst2::fxBank, content.data.size);
        constexpr auto chunkOffset     = (int) offsetof (Vst2::fxBank, content.data.chunk);

        if (size < chunkOffset)
            return false;

        const auto chunkSize = jmin ((uint32) (size - chunkOffset), ByteOrder::bigEndianInt (data + chunkSizeOffset));
        setStateInformation (data + chunkOffset, (int) chunkSize);
        return true;
    }

    bool loadVST3PresetFile (const char* data, int size)
    {
        // 'VST3', a version, the class ID in 32 characters, and the offset of the chunk list:
        // 'List', the number of entries, and entries of an ID, a 64-bit offset and a 64-bit
        // size, all little-endian. The chunks of the "Comp" entries hold the component's state.
        constexpr int headerSize = 48, listHeaderSize = 8, entrySize = 20;

        if (size < headerSize)
            return false;

        const auto listOffset = (int64) ByteOrder::littleEndianInt (data + 40);

        if (listOffset > size - listHeaderSize)
            return false;

        const auto entryCount = (int) ByteOrder::littleEndianInt (data + listOffset + 4);
        const auto* entries = data + listOffset + listHeaderSize;

        if (entryCount > (size - listOffset - listHeaderSize) / entrySize)
            return false;

        const auto isComponent = [&] (int i) { return memcmp (entries + entrySize * i, "Comp", 4) == 0; };
        const auto chunkOffset = [&] (int i) { return (int64) ByteOrder::littleEndianInt64 (entries + entrySize * i + 4); };
        const auto chunkSize   = [&] (int i) { return (int64) ByteOrder::littleEndianInt64 (entries + entrySize * i + 12); };

        // Every chunk lies inside the file, or none of them is loaded. The format writes one
        // component entry; a list of more, each pointing at the same large chunk, would have it
        // read again for every entry and hold the host for seconds, so such a file is refused.
        int numComponents = 0;

        for (int i = 0; i < entryCount; ++i)
        {
            if (! isComponent (i))
                continue;

            if (++numComponents > 1 || chunkOffset (i) < 0 || chunkSize (i) < 0
                 || chunkOffset (i) > size || chunkSize (i) > size - chunkOffset (i))
                return false;
        }

        for (int i = 0; i < entryCount; ++i)
            if (isComponent (i))
                loadVST2VstWBlock (data + chunkOffset (i), (int) chunkSize (i));

        return true;
    }

    // True when the block is in one of the older layouts, whether it was loaded or refused:
    // such a block is never the plug-in's own data, so it is not handed on whole.
    bool loadVST2CompatibleState (const char* data, int size)
    {
        if (size < 4)
            return false;

        if (memcmp (data, "VstW", 4) == 0)
            loadVST2VstWBlock (data, size);
        else if (memcmp (data, "CcnK", 4) == 0)
            loadVST2CcnKBlock (data, size);
        else if (memcmp (data, "VST3", 4) == 0)
            loadVST3PresetFile (data, size);    // Cubase 5 hands over whole .vstpreset files
        else
            return false;

        return true;
    }
]=])

set(unchecked_stream_reading [=[
    bool readFromMemoryStream (IBStream* state)
    {
        FUnknownPtr<ISizeableStream> s (state);
        Steinberg::int64 size = 0;

        if (s != nullptr
             && s->getStreamSize (size) == kResultOk
             && size > 0
             && size < 1024 * 1024 * 100) // (some hosts seem to return junk for the size)
        {
            MemoryBlock block (static_cast<size_t> (size));

            // turns out that Cubase 9 might give you the incorrect stream size :-(
            Steinberg::int32 bytesRead = 1;
            int len;

            for (len = 0; bytesRead > 0 && len < static_cast<int> (block.getSize()); len += bytesRead)
                if (state->read (block.getData(), static_cast<int32> (block.getSize()), &bytesRead) != kResultOk)
                    break;

            if (len == 0)
                return false;

            block.setSize (static_cast<size_t> (len));

            // Adobe Audition CS6 hack to avoid trying to use corrupted streams:
            if (getHostType().isAdobeAudition())
                if (block.getSize() >= 5 && memcmp (block.getData(), "VC2!E", 5) == 0)
                    return false;

            loadStateData (block.getData(), (int) block.getSize());
            return true;
        }

        return false;
    }

    bool readFromUnknownStream (IBStream* state)
    {
        MemoryOutputStream allData;

        {
            const size_t bytesPerBlock = 4096;
            HeapBlock<char> buffer (bytesPerBlock);

            for (;;)
            {
                Steinberg::int32 bytesRead = 0;
                auto status = state->read (buffer, (Steinberg::int32) bytesPerBlock, &bytesRead);

                if (bytesRead <= 0 || (status != kResultTrue && ! getHostType().isWavelab()))
                    break;

                allData.write (buffer, static_cast<size_t> (bytesRead));
            }
        }

        const size_t dataSize = allData.getDataSize();

        if (dataSize <= 0 || dataSize >= 0x7fffffff)
            return false;

        loadStateData (allData.getData(), (int) dataSize);
        return true;
    }
]=])

set(checked_stream_reading [=[
    /*  Reads the host's stream from its start into one block. A read may deliver fewer bytes
        than were asked for, so each read's bytes go where the last one's ended, and reading
        goes on until the stream ends (a read delivers nothing, or fails) or the block holds
        as many bytes as a stream that answers for its size said it has (Cubase 9 may answer
        a wrong size, so the stream's end still ends the block). Only bytes a read delivered
        are ever loaded. A read that reports more bytes than were asked for, or fewer than
        none, comes from a broken stream, and nothing of it is loaded.
    */
    bool readWholeStream (IBStream* state, MemoryBlock& block)
    {
        // Some hosts answer junk for the size, and FL Studio's streams are read as unsized.
        constexpr Steinberg::int64 largestAnsweredSize = 1024 * 1024 * 100;
        constexpr size_t bytesPerStep = 4096, largestUnsizedBlock = 0x7ffffffe;

        FUnknownPtr<ISizeableStream> s (state);
        Steinberg::int64 answeredSize = 0;
        const auto sized = ! getHostType().isFruityLoops()
                            && s != nullptr
                            && s->getStreamSize (answeredSize) == kResultOk
                            && answeredSize > 0
                            && answeredSize < largestAnsweredSize;

        size_t length = 0;

        while (! sized || length < (size_t) answeredSize)
        {
            // A sized stream is read into one block of its size; an unsized one a step at a
            // time into a block that doubles as it fills.
            const auto asked = sized ? (size_t) answeredSize - length : bytesPerStep;

            if (block.getSize() < length + asked)
                block.setSize (jmax (length + asked, 2 * block.getSize()));

            Steinberg::int32 numRead = 0;
            const auto status = state->read (addBytesToPointer (block.getData(), length), (Steinberg::int32) asked, &numRead);

            if (status != kResultTrue && ! getHostType().isWavelab())
                break;

            if (numRead < 0 || (size_t) numRead > asked)
                return false;

            if (numRead == 0)
                break;

            length += (size_t) numRead;

            if (length > largestUnsizedBlock)
                return false;
        }

        block.setSize (length);

        // Adobe Audition CS6 hack to avoid trying to use corrupted streams:
        if (sized && getHostType().isAdobeAudition())
            if (block.getSize() >= 5 && memcmp (block.getData(), "VC2!E", 5) == 0)
                return false;

        return true;
    }
]=])

set(state_from_two_readers [=[
            if (! getHostType().isFruityLoops() && readFromMemoryStream (state))
                return kResultTrue;

            if (readFromUnknownStream (state))
                return kResultTrue;
]=])

set(state_from_whole_stream [=[
            MemoryBlock block;

            if (readWholeStream (state, block) && ! block.isEmpty())
            {
                loadStateData (block.getData(), (int) block.getSize());
                return kResultTrue;
            }
]=])

function(vellomaric_patch_vst3_state_reading text_variable file)
    set(text "${${text_variable}}")

    vellomaric_replace_once_in("${vellomaric_vst3_client_patches}" text "${file}"
        "${unbounded_private_data_reading}" "${bounded_private_data_reading}")

    vellomaric_replace_once_in("${vellomaric_vst3_client_patches}" text "${file}"
        "${unbounded_older_layouts_reading}" "${bounded_older_layouts_reading}")

    vellomaric_replace_once_in("${vellomaric_vst3_client_patches}" text "${file}"
        "${unchecked_stream_reading}" "${checked_stream_reading}")

    vellomaric_replace_once_in("${vellomaric_vst3_client_patches}" text "${file}"
        "${state_from_two_readers}" "${state_from_whole_stream}")

    set(${text_variable} "${text}" PARENT_SCOPE)
endfunction()
