// A host of our own automates every control of the built module with values that are not
// numbers, infinite or outside 0 to 1, through both roads a VST3 host has: the parameter
// changes of a process call, and the edit controller. The output stays finite; a value that is
// not a number changes nothing, and the plug-in and the controller go on showing the value the
// control had; any other is limited to 0 to 1.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include "support/OddAutomationValues.h"
#include "support/RawHostedVst3Effect.h"
#include "support/Signals.h"
#include "support/Vst3ByteStream.h"
#include "support/Vst3Module.h"
#include "support/Vst3ProcessInput.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace Steinberg;

namespace
{
    constexpr double rate = 48000.0;
    constexpr int32 blockSize = 256;

    enum class Road { processCall, controller };

    /** The control's value in the plug-in's state, where the host saves what the plug-in holds. */
    double valueInState (RawHostedEffect& effect, const char* attribute)
    {
        ByteStream stream;
        EXPECT_EQ (effect.getComponent().getState (&stream), kResultOk);
        const std::string text (stream.bytes.begin(), stream.bytes.end());
        const auto at = text.find (std::string (attribute) + "=\"");

        if (at == std::string::npos)
        {
            ADD_FAILURE() << attribute << " is missing from the state";
            return -1.0;
        }

        return std::strtod (text.c_str() + at + std::strlen (attribute) + 2, nullptr);
    }

    /** Plays blocks of a low tone with the given changes in the first; true when every output
        sample and every value the plug-in hands back to the host is finite. */
    template <typename Sample>
    bool playsFinite (RawHostedEffect& effect, Vst3ProcessInput::ParameterChanges& changes, int numBlocks)
    {
        const auto input = signals::sine (40.0, 0.5, rate, blockSize);
        std::vector<Sample> left (blockSize), right (blockSize);
        std::vector<Sample*> inputs { left.data(), right.data() }, outputs { left.data(), right.data() };
        bool finite = true;

        for (int block = 0; block < numBlocks; ++block)
        {
            for (size_t i = 0; i < (size_t) blockSize; ++i)
                left[i] = right[i] = (Sample) input[i];

            Vst3ProcessInput::ParameterChanges none, handedBack;
            EXPECT_EQ (effect.process (inputs, outputs, blockSize, block == 0 ? &changes : &none, nullptr, &handedBack), kResultOk);

            for (size_t i = 0; i < (size_t) blockSize; ++i)
                finite = finite && std::isfinite ((double) left[i]) && std::isfinite ((double) right[i]);

            for (const auto& queue : handedBack.queues)
                for (const auto& [offset, value] : queue.points)
                    finite = finite && std::isfinite (value);
        }

        return finite;
    }

    template <typename Sample>
    void checkOddAutomation (Road road)
    {
        Vst3Module module;
        ASSERT_NE (module.factory, nullptr) << Vst3Module::loadError();
        const auto sampleSize = std::is_same_v<Sample, float> ? Vst::kSample32 : Vst::kSample64;

        for (const auto& control : oddAutomation::controls)
        {
            for (const auto& odd : oddAutomation::values)
            {
                SCOPED_TRACE (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (control.title))).toStdString()
                              + " set to " + odd.name);

                RawHostedEffect effect (*module.factory, 2, sampleSize, rate, blockSize);
                ASSERT_TRUE (effect.ready);
                auto* controller = effect.connectController (*module.factory);
                ASSERT_NE (controller, nullptr);
                const auto id = effect.parameterId (control.title);
                ASSERT_NE (id, (Vst::ParamID) -1);

                // The control takes its start value, as from ordinary automation.
                Vst3ProcessInput::ParameterChanges start;
                start.set (id, control.start);
                EXPECT_TRUE (playsFinite<Sample> (effect, start, 2));
                controller->setParamNormalized (id, control.start);
                ASSERT_NEAR (valueInState (effect, control.id), control.start, 1.0e-6);

                Vst3ProcessInput::ParameterChanges changes;

                if (road == Road::processCall)
                    changes.set (id, odd.value);
                else
                    controller->setParamNormalized (id, odd.value);

                EXPECT_TRUE (playsFinite<Sample> (effect, changes, 20)) << "the output or a value handed back is not finite";

                const auto shown = std::isnan (odd.shown) ? control.start : odd.shown;
                EXPECT_NEAR (valueInState (effect, control.id), shown, 1.0e-6) << "in the plug-in";

                if (road == Road::controller)
                {
                    EXPECT_NEAR (controller->getParamNormalized (id), shown, 1.0e-6) << "in the controller";
                }
            }
        }
    }
}

TEST (Vst3AutomationValues, OddValuesInAProcessCallKeepTheOutputFiniteAndANanChangesNothingIn32Bit)
{
    checkOddAutomation<float> (Road::processCall);
}

TEST (Vst3AutomationValues, OddValuesInAProcessCallKeepTheOutputFiniteAndANanChangesNothingIn64Bit)
{
    checkOddAutomation<double> (Road::processCall);
}

TEST (Vst3AutomationValues, OddValuesFromTheControllerKeepTheOutputFiniteAndANanChangesNothing)
{
    checkOddAutomation<float> (Road::controller);
}
