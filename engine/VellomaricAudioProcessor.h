#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "SubSynthEngine.h"

#include <atomic>
#include <memory>

/**
    The plug-in's audio processor: identity, buses, the five parameters, MIDI key
    selection, the audio path and the host state block. Owns one SubSynthEngine.

    The editor holds a reference to it and shares the public fields below.
*/
class VellomaricAudioProcessor : public juce::AudioProcessor
{
public:
    VellomaricAudioProcessor();
    ~VellomaricAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    /** The audio path: all signal processing runs here, in double precision. Audio thread. */
    void processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;

    /** Converts through a 64-bit buffer and runs the double-precision path. Audio thread. */
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    bool supportsDoublePrecisionProcessing() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    /** defaultProgramName for the one program (index 0); empty for any other index. */
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    static constexpr const char* defaultProgramName = "Default";

    //==============================================================================
    /** The Key parameter's value for a key index 0..11 (C..B): index / 11. */
    [[nodiscard]] static double keyIndexToValue (int index) noexcept;

    /** The key index of a Key value: value x 11 rounded to nearest, ties to even. Not clamped. */
    [[nodiscard]] static int keyValueToIndex (double value) noexcept;

    //==============================================================================
    juce::AudioParameterBool* enableParameter = nullptr;
    juce::AudioParameterFloat* levelParameter = nullptr;
    juce::AudioParameterFloat* driveParameter = nullptr;
    juce::AudioParameterFloat* hpfParameter = nullptr;
    juce::AudioParameterFloat* keyParameter = nullptr;

    /** The engine's low-band envelope after the last block (at most 1, 0 while Enable is off).
        Stored by the audio thread, loaded by the editor's painting. */
    std::atomic<float> meterLevel;

    /** Level, Drive and HPF as the editor's timer last copied them; message thread only. */
    float shownDrive;
    float shownLevel;
    float shownHpf;

    std::unique_ptr<SubSynthEngine> engine;

    /** Set once the editor's intro has run, so later editors skip it; message thread only. */
    bool introShown;

private:
    static void assignNotifying (juce::RangedAudioParameter& parameter, float value);
    void selectKeyFromMidi (const juce::MidiBuffer& midi);

    juce::AudioBuffer<double> conversionBuffer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VellomaricAudioProcessor)
};
