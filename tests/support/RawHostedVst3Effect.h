#pragma once

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <cstring>
#include <string>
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

        if (controller != nullptr)
        {
            if (componentPoint != nullptr && controllerPoint != nullptr)
            {
                componentPoint->disconnect (controllerPoint);
                controllerPoint->disconnect (componentPoint);
            }

            for (auto* point : { componentPoint, controllerPoint })
                if (point != nullptr)
                    point->release();

            controller->terminate();
            controller->release();
        }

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

    /** One call of the set-up's block length with one input and one output bus of the given
        channels. */
    template <typename Sample>
    Steinberg::tresult process (std::vector<Sample*>& inputs, std::vector<Sample*>& outputs)
    {
        return process (inputs, outputs, numSamples);
    }

    /** One call of the given length, which need not be the set-up's, with the parameter
        changes and events the host passes, if any, and a list for the plug-in's changes. */
    template <typename Sample>
    Steinberg::tresult process (std::vector<Sample*>& inputs, std::vector<Sample*>& outputs, Steinberg::int32 length,
                                Steinberg::Vst::IParameterChanges* changes = nullptr,
                                Steinberg::Vst::IEventList* events = nullptr,
                                Steinberg::Vst::IParameterChanges* outputChanges = nullptr)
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
        data.numSamples = length;
        data.inputParameterChanges = changes;
        data.outputParameterChanges = outputChanges;
        data.inputEvents = events;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &in;
        data.outputs = &out;
        return processor->process (data);
    }

    /** One call with process data entirely of the host's making. */
    Steinberg::tresult processData (Steinberg::Vst::ProcessData& data)   { return processor->process (data); }

    /** Sets up processing again, between stopping and starting it as a host does; the
        set-up's own result. */
    Steinberg::tresult setupProcessing (Steinberg::Vst::ProcessSetup& setup)
    {
        processor->setProcessing (false);
        component->setActive (false);
        const auto result = processor->setupProcessing (setup);
        component->setActive (true);
        processor->setProcessing (true);
        return result;
    }

    /** Makes the component's edit controller and connects the two both ways, as a host does
        before it shows or automates parameters; the controller, or nullptr. */
    Steinberg::Vst::IEditController* connectController (Steinberg::IPluginFactory& factory)
    {
        using namespace Steinberg;
        TUID controllerId {};

        if (component == nullptr || component->getControllerClassId (controllerId) != kResultOk
             || factory.createInstance (controllerId, Vst::IEditController::iid, reinterpret_cast<void**> (&controller)) != kResultOk
             || controller->initialize (nullptr) != kResultOk)
            return nullptr;

        component->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&componentPoint));
        controller->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&controllerPoint));

        if (componentPoint == nullptr || controllerPoint == nullptr)
            return nullptr;

        componentPoint->connect (controllerPoint);
        controllerPoint->connect (componentPoint);
        return controller;
    }

    /** The identifier of the connected controller's parameter of the given title, or -1. */
    Steinberg::Vst::ParamID parameterId (const std::u16string& title) const
    {
        using namespace Steinberg;

        for (int32 i = 0; controller != nullptr && i < controller->getParameterCount(); ++i)
        {
            Vst::ParameterInfo info {};

            if (controller->getParameterInfo (i, info) == kResultOk
                 && std::u16string (reinterpret_cast<const char16_t*> (info.title)) == title)
                return info.id;
        }

        return (Vst::ParamID) -1;
    }

    /** The component, for the calls a test makes on it directly (state). */
    Steinberg::Vst::IComponent& getComponent() const { return *component; }

    bool ready = false;

private:
    const Steinberg::int32 numSamples;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IConnectionPoint* componentPoint = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerPoint = nullptr;
};
