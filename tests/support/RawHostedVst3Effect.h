#pragma once

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"

#include <cstring>
#include <type_traits>
#include <vector>

/** One effect of the module as our host drives it: the arrangement agreed on both audio
    buses, both buses activated, processing set up and started; then process calls with
    buffers of the host's making. */
class RawHostedEffect
{
public:
    RawHostedEffect (Steinberg::IPluginFactory& factory, int agreedChannels, Steinberg::int32 sampleSize,
                     double rate, Steinberg::int32 blockSize)
        : numSamples (blockSize)
    {
        using namespace Steinberg;

        for (int32 i = 0; i < factory.countClasses() && component == nullptr; ++i)
        {
            PClassInfo info;

            if (factory.getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
                factory.createInstance (info.cid, Vst::IComponent::iid, reinterpret_cast<void**> (&component));
        }

        if (component == nullptr || component->initialize (nullptr) != kResultOk)
            return;

        if (component->queryInterface (Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processor)) != kResultOk)
            return;

        auto in = agreedChannels == 1 ? Vst::SpeakerArr::kMono : Vst::SpeakerArr::kStereo;
        auto out = in;
        Vst::ProcessSetup setup { Vst::kRealtime, sampleSize, blockSize, rate };

        ready = processor->setBusArrangements (&in, 1, &out, 1) == kResultTrue
             && component->activateBus (Vst::kAudio, Vst::kInput, 0, true) == kResultTrue
             && component->activateBus (Vst::kAudio, Vst::kOutput, 0, true) == kResultTrue
             && processor->setupProcessing (setup) == kResultTrue
             && component->setActive (true) == kResultOk
             && processor->setProcessing (true) == kResultOk;
    }

    ~RawHostedEffect()
    {
        using namespace Steinberg;

        if (ready)
        {
            processor->setProcessing (false);
            component->setActive (false);
        }

        if (processor != nullptr)
            processor->release();

        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }
    }

    /** One call with one input and one output bus of the given channels. */
    template <typename Sample>
    Steinberg::tresult process (std::vector<Sample*>& inputs, std::vector<Sample*>& outputs)
    {
        using namespace Steinberg;

        Vst::AudioBusBuffers in, out;
        in.numChannels = (int32) inputs.size();
        out.numChannels = (int32) outputs.size();

        if constexpr (std::is_same_v<Sample, float>)
        {
            in.channelBuffers32 = inputs.data();
            out.channelBuffers32 = outputs.data();
        }
        else
        {
            in.channelBuffers64 = inputs.data();
            out.channelBuffers64 = outputs.data();
        }

        Vst::ProcessData data;
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = std::is_same_v<Sample, float> ? Vst::kSample32 : Vst::kSample64;
        data.numSamples = numSamples;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &in;
        data.outputs = &out;
        return processor->process (data);
    }

    /** The component, for the calls a test makes on it directly (state). */
    Steinberg::Vst::IComponent& getComponent() const { return *component; }

    bool ready = false;

private:
    const Steinberg::int32 numSamples;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
};
