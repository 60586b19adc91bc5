// Renders the running editor in a few states into PNG files, for looking at the panel as a
// user sees it and for the README. Not part of the test run:
//
//     xvfb-run -a build/tests/editor/VellomaricEditorScreenshots
//
// writes intro.png, idle.png, mid-travel.png, badge.png and about.png (the About box, in the
// display language of the environment) into ./editor-screenshots, or into the directory named
// by VELLOMARIC_SCREENSHOT_DIR.
// The update query goes to a site on 127.0.0.1, never to the internet.

#include "VellomaricAudioProcessorEditor.h"

#include "EditorWindows.h"
#include "MakerWebSite.h"
#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace
{
    juce::File outputDirectory;

    void save (juce::Component& component, const juce::String& name)
    {
        juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true, juce::SoftwareImageType());

        {
            juce::Graphics g (image);
            component.paintEntireComponent (g, true);
        }

        const auto file = outputDirectory.getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        std::cout << file.getFullPathName() << std::endl;
    }

    void setParameters (VellomaricAudioProcessor& processor, float level, float drive, float hpf, float key)
    {
        processor.levelParameter->setValueNotifyingHost (level);
        processor.driveParameter->setValueNotifyingHost (drive);
        processor.hpfParameter->setValueNotifyingHost (hpf);
        processor.keyParameter->setValueNotifyingHost (key);
    }

    /** An editor with its timer in the tool's hands. */
    std::unique_ptr<VellomaricAudioProcessorEditor> openEditor (VellomaricAudioProcessor& processor)
    {
        auto editor = std::make_unique<VellomaricAudioProcessorEditor> (processor);
        editor->stopTimer();
        return editor;
    }
}

TEST (EditorScreenshots, RenderTheEditorInEachState)
{
    const auto* const chosen = std::getenv ("VELLOMARIC_SCREENSHOT_DIR");
    outputDirectory = juce::File::getCurrentWorkingDirectory().getChildFile (chosen != nullptr ? chosen : "editor-screenshots");
    ASSERT_TRUE (outputDirectory.createDirectory());

    {
        // The intro part-way through its sweep; each paint draws its next step.
        VellomaricAudioProcessor processor;
        auto editor = openEditor (processor);

        for (int step = 0; step < 14; ++step)
        {
            editor->timerCallback();
            juce::Image scratch (juce::Image::ARGB, 1, 1, true, juce::SoftwareImageType());
            juce::Graphics g (scratch);
            editor->paintEntireComponent (g, true);
        }

        save (*editor, "intro");
    }

    {
        VellomaricAudioProcessor processor;
        processor.introShown = true;
        auto editor = openEditor (processor);
        editor->timerCallback();
        save (*editor, "idle");

        setParameters (processor, 0.5f, 0.5f, 0.5f, 0.5f);
        processor.meterLevel = 0.7f;
        editor->timerCallback();
        save (*editor, "mid-travel");
    }

    {
        LocalHttpServer site ([] (const juce::String&) { return LocalHttpServer::Response::withStatus (202); });
        const MakerWebSite::ScopedOverride toSite (site.getAddress(), nullptr);

        VellomaricAudioProcessor processor;
        processor.introShown = true;
        auto editor = openEditor (processor);
        ASSERT_TRUE (UpdateCheck::waitForRunningChecks (10000));

        editor->setVisible (true);
        editor->addToDesktop (0);
        setParameters (processor, 0.8f, 0.2f, 0.35f, 0.0f);
        processor.meterLevel = 0.4f;
        editor->timerCallback();
        ASSERT_TRUE (EditorWindows::findChild (*editor, "badge")->isVisible());
        save (*editor, "badge");
        editor->removeFromDesktop();
    }

    {
        VellomaricAudioProcessor processor;
        processor.introShown = true;
        auto editor = openEditor (processor);
        editor->showAboutBox();

        auto* about = EditorWindows::waitForVisibleAlertWindow();
        ASSERT_NE (about, nullptr);
        save (*about, "about");
    }
}
