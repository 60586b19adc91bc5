// Hands arbitrary bytes to the processor as a stored state block, the way a host restores a
// session, and checks that every parameter still holds a value the audio path can use.

#include <cmath>
#include <cstdlib>

#include "VellomaricAudioProcessor.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static juce::ScopedJuceInitialiser_GUI juce;
    static VellomaricAudioProcessor processor;

    processor.setStateInformation (data, static_cast<int> (size));

    for (auto* parameter : processor.getParameters())
    {
        const auto value = parameter->getValue();

        if (! std::isfinite (value) || value < 0.0f || value > 1.0f)
            std::abort();
    }

    return 0;
}
