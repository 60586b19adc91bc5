// Hands arbitrary bytes to the VST3 component as the stored state a host restores, through
// the module's own copy of JUCE's wrapper: the older layouts and the wrapper's private data
// are read there before the processor sees anything.

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"

#include "support/Vst3ByteStream.h"

#include <cstdlib>
#include <cstring>

extern "C" Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory();
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

namespace
{
    /** The module's effect, made once through its factory as a host makes it. */
    Steinberg::Vst::IComponent& component()
    {
        static auto* const effect = []
        {
            auto* factory = GetPluginFactory();
            Steinberg::Vst::IComponent* made = nullptr;

            for (Steinberg::int32 i = 0; i < factory->countClasses() && made == nullptr; ++i)
            {
                Steinberg::PClassInfo info;

                if (factory->getClassInfo (i, &info) == Steinberg::kResultOk
                     && std::strcmp (info.category, kVstAudioEffectClass) == 0)
                    factory->createInstance (info.cid, Steinberg::Vst::IComponent::iid, reinterpret_cast<void**> (&made));
            }

            if (made == nullptr || made->initialize (nullptr) != Steinberg::kResultOk)
                std::abort();

            return made;
        }();

        return *effect;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    ByteStream stream ({ data, data + size });
    component().setState (&stream);

    // Whatever it made of the block, the component still writes its state.
    ByteStream saved;

    if (component().getState (&saved) != Steinberg::kResultOk || saved.bytes.empty())
        std::abort();

    return 0;
}
