#pragma once

#include "support/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The user's hand on the editor's controls: presses, drags and clicks delivered the way the
    framework delivers them, without a real pointer. */
namespace UserInput
{
    inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };

    /** A mouse event on `component` at `at`, for a press that started at `downAt`. */
    inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> at, juce::Point<float> downAt,
                                        juce::ModifierKeys mods = leftButton, int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &component, &component, now, downAt, now, clicks, at != downAt);
    }

    /** Presses at `from`, moves the pointer through each vertical offset in turn (negative is
        up) and lets go at the last one. */
    inline void drag (juce::Component& component, juce::Point<float> from, const std::vector<float>& offsets)
    {
        component.mouseDown (mouseEvent (component, from, from));
        auto at = from;

        for (const auto offset : offsets)
        {
            at = from.translated (0.0f, offset);
            component.mouseDrag (mouseEvent (component, at, from));
        }

        component.mouseUp (mouseEvent (component, at, from));
    }

    /** Clicks a toggle as the user would and waits until the click has been delivered (the
        framework delivers it as a message). False if it never came. */
    inline bool click (juce::Button& button)
    {
        const auto before = button.getToggleState();
        button.triggerClick();
        return MessagePump::runUntil ([&] { return button.getToggleState() != before; }, 5000);
    }
}
