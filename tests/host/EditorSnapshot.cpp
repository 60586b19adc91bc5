// Renders the editor as it looks once its intro has run, for given parameter values, into a
// PNG file. The AAX module host compares what the module's editor paints into the host's window
// with this picture, drawn by the same editor code outside any host.
//
//     VellomaricEditorSnapshot <file.png> [<parameter name>=<normalised value>]...
//
// The editor's update query goes to a closed port on this machine.

#include "VellomaricAudioProcessorEditor.h"

#include "MakerWebSite.h"

#include <iostream>

namespace
{
    bool setParameter (VellomaricAudioProcessor& processor, const juce::String& assignment)
    {
        const auto name = assignment.upToFirstOccurrenceOf ("=", false, false);

        for (auto* parameter : processor.getParameters())
        {
            if (parameter->getName (100) == name)
            {
                parameter->setValueNotifyingHost (assignment.fromFirstOccurrenceOf ("=", false, false).getFloatValue());
                return true;
            }
        }

        return false;
    }
}

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: VellomaricEditorSnapshot <file.png> [<parameter name>=<normalised value>]..." << std::endl;
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    const MakerWebSite::ScopedOverride offline ("http://127.0.0.1:1", nullptr);

    VellomaricAudioProcessor processor;
    processor.introShown = true;

    for (int i = 2; i < argc; ++i)
    {
        if (! setParameter (processor, argv[i]))
        {
            std::cerr << "no parameter for " << argv[i] << std::endl;
            return 2;
        }
    }

    juce::Image image;

    {
        VellomaricAudioProcessorEditor editor (processor);
        editor.stopTimer();
        editor.timerCallback();

        image = juce::Image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
    }

    const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    file.deleteFile();
    juce::FileOutputStream out (file);

    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
    {
        std::cerr << "cannot write " << file.getFullPathName() << std::endl;
        return 1;
    }

    return 0;
}
