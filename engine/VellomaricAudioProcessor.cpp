#include "VellomaricAudioProcessor.h"

#include "VellomaricAudioProcessorEditor.h"

#include <algorithm>
#include <cmath>
#include <cstring>


namespace
{
    constexpr auto stateTag = "MYPLUGINSETTINGS";

    /** True when a number's exponent has more significant digits than an int holds: JUCE's
        number reader would overflow on it (undefined behaviour). No double needs more than
        three, so such a value is damaged and the parameter keeps its value, as for "nan".
        The text is scanned the way JUCE reads a number: sign, digits with one point, exponent.
    */
    bool hasOverlongExponent (const juce::String& text)
    {
        constexpr int maxExponentDigits = 9;
        auto c = text.getCharPointer().findEndOfWhitespace();

        if (*c == '+' || *c == '-')
            ++c;

        for (auto point = false; c.isDigit() || (! point && *c == '.'); ++c)
            point = point || *c == '.';

        if (*c != 'e' && *c != 'E')
            return false;

        ++c;

        if (*c == '+' || *c == '-')
            ++c;

        while (*c == '0')
            ++c;

        auto digits = 0;

        for (; c.isDigit(); ++c)
            ++digits;

        return digits > maxExponentDigits;
    }

    /** True when the name's `length` characters spell one of the five entities every XML reader
        knows, in any mix of ASCII capitals and small letters. JUCE's reader compares them
        through the C library's case mapping, which in some locales folds other letters onto
        ASCII ones (the long s onto "s"); such names are not predefined here, whatever the locale.
    */
    bool isPredefinedEntity (juce::String::CharPointerType name, int length)
    {
        static constexpr const char* predefinedEntities[] = { "amp", "lt", "gt", "quot", "apos" };

        return std::any_of (std::begin (predefinedEntities), std::end (predefinedEntities), [&] (const char* predefined)
        {
            if (length != static_cast<int> (std::strlen (predefined)))
                return false;

            auto c = name;

            for (auto* p = predefined; *p != 0; ++p, ++c)
                if ((static_cast<juce::uint32> (*c) | 0x20u) != static_cast<juce::uint32> (*p))
                    return false;

            return true;
        });
    }

    /** True when the text holds markup that makes JUCE's XML reader look entities up among the
        block's own declarations: a document type declaration ("<!DOCTYPE", in capitals as XML
        and the reader have it), or a reference to a named entity other than the five predefined
        ones. The reader's expansion of declared entities can recurse until the stack overflows,
        loop for ever or multiply a few bytes into megabytes, and the plug-in never writes either.
        A name is read as the reader reads it: everything from the ampersand up to the next ";",
        whatever lies between. "&#" starts a character reference, which expands nothing; nor
        does an ampersand with no ";" anywhere after it, which the reader keeps as it is.
    */
    bool holdsEntityMarkup (const juce::String& text)
    {
        auto semicolonFollows = true;

        for (auto c = text.getCharPointer(); ! c.isEmpty(); ++c)
        {
            if (*c == '<' && c.compareUpTo (juce::CharPointer_ASCII ("<!DOCTYPE"), 9) == 0)
                return true;

            if (*c != '&' || ! semicolonFollows || c[1] == '#')
                continue;

            const auto name = c + 1;
            const auto semicolon = name.indexOf (static_cast<juce::juce_wchar> (';'));

            // The search runs once to the end at most: no later ampersand has a ";" after it either.
            if (semicolon < 0)
                semicolonFollows = false;
            else if (! isPredefinedEntity (name, semicolon))
                return true;
        }

        return false;
    }

    /** True when the outer element's start tag ends within the text: after the element's "<",
        a ">" outside quoted values. White space, the declaration, comments and instructions
        before the element are stepped over as JUCE's reader steps over them.
    */
    bool startTagEnds (const juce::String& text)
    {
        auto c = text.getCharPointer();

        for (;;)
        {
            c = c.findEndOfWhitespace();
            const auto comment = c.compareUpTo (juce::CharPointer_ASCII ("<!--"), 4) == 0;

            if (! comment && c.compareUpTo (juce::CharPointer_ASCII ("<?"), 2) != 0)
                break;

            const auto* const end = comment ? "-->" : "?>";
            c += comment ? 4 : 2;
            const auto found = c.indexOf (juce::CharPointer_ASCII (end));

            if (found < 0)
                return false;

            c += found + static_cast<int> (std::strlen (end));
        }

        if (*c != '<')
            return false;

        juce::juce_wchar quote = 0;

        for (++c; ! c.isEmpty(); ++c)
        {
            if (quote != 0)
                quote = *c == quote ? 0 : quote;
            else if (*c == '"' || *c == '\'')
                quote = *c;
            else if (*c == '>')
                return true;
        }

        return false;
    }

    /** The outer element of a state block ("VC2!", text length, text), read as JUCE's
        getXmlFromBinary reads it, with guards for damaged blocks. JUCE's XML reader steps over
        a multi-byte sequence by its first byte alone, and past the text's end on an unfinished
        character reference ("&#x" at the end), so it would read beyond the text: a text that is
        not valid UTF-8 is refused, and the reader gets a copy of the text (up to its first zero
        byte) followed by zero bytes to stop on.
        The reader's time grows with the square of what it meets in the element (each character
        or entity reference regrows the attribute's value, each new attribute name goes into a
        sorted pool), so that a block of megabytes held the host's thread for minutes. The
        plug-in's own text is about 200 bytes; a text longer than `maxTextBytes` is refused
        unread, which keeps the worst block that is read to a few milliseconds.
    */
    std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes)
    {
        constexpr juce::uint32 magic = 0x21324356;
        constexpr int headerBytes = 8;
        constexpr size_t guardBytes = 16;
        constexpr int maxTextBytes = 64 * 1024;

        if (sizeInBytes <= headerBytes || juce::ByteOrder::littleEndianInt (data) != magic)
            return {};

        const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));

        if (length <= 0)
            return {};

        // The text ends at its length, the data's end or its first zero byte, whichever is first;
        // the search for the zero stops one byte past the longest text that is read.
        const auto* text = static_cast<const char*> (data) + headerBytes;
        const auto* end = text + juce::jmin (sizeInBytes - headerBytes, length, maxTextBytes + 1);
        const auto textBytes = static_cast<size_t> (std::find (text, end, '\0') - text);

        if (textBytes > static_cast<size_t> (maxTextBytes))
            return {};

        if (! juce::CharPointer_UTF8::isValidString (text, static_cast<int> (textBytes)))
            return {};

        // JUCE's reader takes the end of the text for the end of whatever it is reading: a value
        // cut after its opening quote reads as empty (that is, 0), a tag cut between attributes
        // keeps those before the cut, and neither is an error. A block cut short by a full disk
        // or a crash while saving would apply part of its settings: one whose start tag does
        // not end is refused.
        const auto textToCheck = juce::String::fromUTF8 (text, static_cast<int> (textBytes));

        if (holdsEntityMarkup (textToCheck) || ! startTagEnds (textToCheck))
            return {};

        // Markup the check above does not follow (a comment inside the tag, a character reference
        // that swallows a quote) can still lead the reader to the text's end inside the tag.
        // The reader's copy therefore goes on with a mark it fails on in any state of a start
        // tag: a control character that no name, value or tag end takes, after the ends of a
        // comment and an instruction, so that one left open in the tag ends there too. A whole
        // start tag is never read past, so the mark changes nothing else.
        constexpr char cutMark[] = "\x01-->?>\x01";
        juce::MemoryBlock guarded (text, textBytes);
        guarded.append (cutMark, sizeof (cutMark) - 1);
        guarded.setSize (guarded.getSize() + guardBytes, true);

        // The string keeps every byte given to it, the zeros after the text included. Only the
        // outer element is read: the state is in its attributes, and the reader's handling of
        // element content (entities, nested markup) is where damaged texts made it loop or overrun.
        const auto textToRead = juce::String::fromUTF8 (static_cast<const char*> (guarded.getData()),
                                                        static_cast<int> (guarded.getSize()));

        juce::XmlDocument document (textToRead);
        return document.getDocumentElement (true);
    }

    // Hosts see every float parameter on a 0.001 grid from 0 to 1.
    juce::AudioParameterFloat* makeGridParameter (const char* identifier, const char* name, float defaultValue)
    {
        auto* parameter = new juce::AudioParameterFloat (juce::ParameterID { identifier, 0 }, name, 0.0f, 1.0f, defaultValue);
        parameter->range = juce::NormalisableRange<float> (0.0f, 1.0f, 0.001f, 1.0f, false);
        return parameter;
    }
}

VellomaricAudioProcessor::VellomaricAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    meterLevel = 0.0f;
    shownDrive = 0.0f;
    shownLevel = 0.0f;
    shownHpf = 0.0f;
    introShown = false;

    engine = std::make_unique<SubSynthEngine>();

    enableParameter = new juce::AudioParameterBool (juce::ParameterID { "vmEnable", 0 }, "Enable", true);
    addParameter (enableParameter);

    levelParameter = makeGridParameter ("vmLevel", "Level", 0.5f);
    addParameter (levelParameter);

    driveParameter = makeGridParameter ("vmDrive", "Drive", 0.0f);
    addParameter (driveParameter);

    hpfParameter = makeGridParameter ("vmHPF", "HPF", 0.0f);
    addParameter (hpfParameter);

    keyParameter = makeGridParameter ("vmKey", "Key", 0.8f);
    addParameter (keyParameter);
}

VellomaricAudioProcessor::~VellomaricAudioProcessor()
{
    engine.reset();
}

//==============================================================================
const juce::String VellomaricAudioProcessor::getName() const   { return "Vellomaric"; }

void VellomaricAudioProcessor::prepareToPlay (double, int)     {}
void VellomaricAudioProcessor::releaseResources()              {}

bool VellomaricAudioProcessor::supportsDoublePrecisionProcessing() const { return true; }
double VellomaricAudioProcessor::getTailLengthSeconds() const  { return 0.0; }
bool VellomaricAudioProcessor::acceptsMidi() const             { return true; }
bool VellomaricAudioProcessor::producesMidi() const            { return false; }
bool VellomaricAudioProcessor::isMidiEffect() const            { return false; }

bool VellomaricAudioProcessor::hasEditor() const               { return true; }

juce::AudioProcessorEditor* VellomaricAudioProcessor::createEditor()
{
    return new VellomaricAudioProcessorEditor (*this);
}

int VellomaricAudioProcessor::getNumPrograms()                 { return 1; }
int VellomaricAudioProcessor::getCurrentProgram()              { return 0; }
void VellomaricAudioProcessor::setCurrentProgram (int)         {}
// VST3 hosts see the one program in a "Factory Presets" list, where a program without a
// name fails validation; nothing stored refers to the name.
const juce::String VellomaricAudioProcessor::getProgramName (int index)
{
    return index == 0 ? juce::String (defaultProgramName) : juce::String();
}
void VellomaricAudioProcessor::changeProgramName (int, const juce::String&) {}

bool VellomaricAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

//==============================================================================
double VellomaricAudioProcessor::keyIndexToValue (int index) noexcept
{
    return index / 11.0;
}

int VellomaricAudioProcessor::keyValueToIndex (double value) noexcept
{
    // roundToInt rounds halves to even, so 0.5 (5.5) selects Gb (6), not F.
    return juce::roundToInt (value * 11.0);
}

//==============================================================================
void VellomaricAudioProcessor::assignNotifying (juce::RangedAudioParameter& parameter, float value)
{
    // Limits and snaps the value to the parameter's grid and tells the host, also when the
    // value is unchanged, so a restore or a repeated note-on always reaches automation.
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
}

void VellomaricAudioProcessor::selectKeyFromMidi (const juce::MidiBuffer& midi)
{
    for (const auto event : midi)
    {
        // Read the raw bytes so that long system messages cost nothing here.
        if (event.numBytes < 3)
            continue;

        const auto status = event.data[0];
        const auto note = event.data[1];
        const auto velocity = event.data[2];

        // A malformed note number above 127 names no note and selects nothing.
        if ((status & 0xf0) != 0x90 || velocity == 0 || note > 127)
            continue;

        // The flat note names C, Db, ..., B follow the pitch classes, whatever the octave.
        assignNotifying (*keyParameter, static_cast<float> (note % 12) / 11.0f);
    }
}

void VellomaricAudioProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi)
{
    const auto numSamples = buffer.getNumSamples();
    const auto numInputs = getTotalNumInputChannels();
    const auto numChannels = buffer.getNumChannels();

    for (auto channel = numInputs; channel < getTotalNumOutputChannels() && channel < numChannels; ++channel)
        buffer.clear (channel, 0, numSamples);

    const auto sampleRate = getSampleRate();
    const auto mono = numInputs <= 1;

    double* left = numChannels > 0 ? buffer.getWritePointer (0) : nullptr;
    double* right = mono ? left : (numChannels > 1 ? buffer.getWritePointer (1) : nullptr);

    if (! enableParameter->get())
    {
        meterLevel = 0.0f;
        return;
    }

    if (left == nullptr || right == nullptr)
        return;

    // The key a musician plays counts even before the host has told the sample rate.
    selectKeyFromMidi (midi);

    // Until then the audio goes back untouched: the filters and the oscillator cannot be
    // designed for a rate of 0.
    if (! (sampleRate > 0.0))
        return;

    const auto keyIndex = keyValueToIndex (static_cast<double> (keyParameter->get()));
    const auto dryCutoff = static_cast<double> (hpfParameter->get()) * 90.0 + 10.0;

    engine->setHighPass (sampleRate, mono, SubSynthEngine::detectorSlot, 100.0);
    engine->setHighPass (sampleRate, mono, SubSynthEngine::drySlot, dryCutoff);

    // Level and Drive follow automation sample by sample; key and cutoffs per block.
    // The lambda holds the parameters themselves, so each sample's read is one atomic load each.
    engine->processBlock (left, right, numSamples, sampleRate, keyIndex, mono,
                          [level = levelParameter, drive = driveParameter]
    {
        return std::pair { static_cast<double> (level->get()), static_cast<double> (drive->get()) };
    });

    meterLevel = engine->meterValue;
}

void VellomaricAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The conversion buffer only grows, so after the first block of a given size the
    // audio thread allocates nothing here.
    conversionBuffer.makeCopyOf (buffer, true);
    processBlock (conversionBuffer, midi);
    buffer.makeCopyOf (conversionBuffer, true);
}

//==============================================================================
void VellomaricAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement xml (stateTag);

    xml.setAttribute ("vmEnable", enableParameter->get() ? 1 : 0);
    xml.setAttribute ("vmLevel", static_cast<double> (levelParameter->get()));
    xml.setAttribute ("vmDrive", static_cast<double> (driveParameter->get()));
    xml.setAttribute ("vmHPF", static_cast<double> (hpfParameter->get()));
    xml.setAttribute ("vmKey", static_cast<double> (keyParameter->get()));

    copyXmlToBinary (xml, destData);
}

void VellomaricAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr)
        return;

    const auto xml = readStateXml (data, sizeInBytes);

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (stateTag))
        return;

    if (! hasOverlongExponent (xml->getStringAttribute ("vmEnable")))
    {
        const auto enable = xml->getDoubleAttribute ("vmEnable", enableParameter->get() ? 1.0 : 0.0);
        *enableParameter = enable != 0.0;
    }

    const auto restore = [&xml] (juce::AudioParameterFloat& parameter, const char* attribute)
    {
        if (hasOverlongExponent (xml->getStringAttribute (attribute)))
            return;

        const auto value = xml->getDoubleAttribute (attribute, static_cast<double> (parameter.get()));

        // A damaged "nan" must not reach the audio path; the parameter keeps its value.
        if (std::isnan (value))
            return;

        assignNotifying (parameter, static_cast<float> (value));
    };

    restore (*levelParameter, "vmLevel");
    restore (*driveParameter, "vmDrive");
    restore (*hpfParameter, "vmHPF");
    restore (*keyParameter, "vmKey");
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VellomaricAudioProcessor();
}
