#pragma once

#include "CustomLookAndFeel.h"
#include "support/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <utility>
#include <vector>

/** Looks at the editor and its windows from outside, the way a user sees them: by the
    component tree and the desktop's windows. */
namespace EditorWindows
{
    inline std::vector<juce::Component*> childrenOf (const juce::Component& parent)
    {
        return { parent.getChildren().begin(), parent.getChildren().end() };
    }

    template <typename LookAndFeelType>
    bool drawsWith (const juce::Component& component)
    {
        return dynamic_cast<LookAndFeelType*> (&component.getLookAndFeel()) != nullptr;
    }

    /** A short name for what a child of the editor is: its component name for the faders and
        the enable toggle, otherwise "key", "overlay", "logo" or "badge". */
    inline std::string describe (const juce::Component& child)
    {
        if (child.getName().isNotEmpty())
            return child.getName().toStdString();

        if (dynamic_cast<const juce::ToggleButton*> (&child) != nullptr)
            return "key";

        if (drawsWith<CustomLookAndFeel_HighLight> (child))
            return "overlay";

        if (drawsWith<CustomLookAndFeel_NoticationBtn> (child))
            return "badge";

        return "logo";
    }

    inline juce::Component* findChild (const juce::Component& parent, const std::string& description)
    {
        for (auto* child : childrenOf (parent))
            if (describe (*child) == description)
                return child;

        return nullptr;
    }

    /** The key toggles in key order: they are the editor's only unnamed toggles. */
    inline std::vector<juce::ToggleButton*> keyTogglesOf (const juce::Component& editor)
    {
        std::vector<juce::ToggleButton*> keys;

        for (auto* child : childrenOf (editor))
            if (describe (*child) == "key")
                keys.push_back (static_cast<juce::ToggleButton*> (child));

        return keys;
    }

    //==============================================================================
    inline std::vector<juce::AlertWindow*> alertWindows (bool visibleOnly)
    {
        std::vector<juce::AlertWindow*> windows;

        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* window = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                if (! visibleOnly || window->isVisible())
                    windows.push_back (window);

        return windows;
    }

    /** The first visible alert window once one shows, the message loop running meanwhile for at
        most five seconds; null when none showed. */
    inline juce::AlertWindow* waitForVisibleAlertWindow()
    {
        juce::AlertWindow* found = nullptr;

        MessagePump::runUntil ([&]
        {
            const auto windows = alertWindows (true);
            found = windows.empty() ? nullptr : windows.front();
            return found != nullptr;
        }, 5000);

        return found;
    }

    /** The message text of an alert window (it keeps it as its description, after the title). */
    inline std::string messageOf (const juce::AlertWindow& window)
    {
        return window.getDescription().fromFirstOccurrenceOf (window.getName() + ". ", false, false).toStdString();
    }

    /** Each button's text and modal result, in the order they were added. */
    inline std::vector<std::pair<std::string, int>> buttonsOf (const juce::AlertWindow& window)
    {
        std::vector<std::pair<std::string, int>> buttons;

        for (auto* child : childrenOf (window))
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                buttons.emplace_back (button->getButtonText().toStdString(), button->getCommandID());

        return buttons;
    }

    inline bool displayLanguageIsJapanese()
    {
        return juce::SystemStats::getDisplayLanguage().startsWith ("ja");
    }
}
