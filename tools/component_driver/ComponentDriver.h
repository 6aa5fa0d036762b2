#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Drives a component as a user would, without a window: builds mouse events on
    the desktop's main mouse source and hands them to the component's handlers.
    Message thread only. */
class ComponentDriver final
{
public:
    explicit ComponentDriver (juce::Component& target) : component (target) {}

    enum class Button { left, right };

    void press (juce::Point<int> position, Button button = Button::left);
    void drag (juce::Point<int> position);
    void release (juce::Point<int> position);
    void release()                               { release (lastPosition); }

    /** Press, let pending messages through, release. */
    void click (juce::Point<int> position, Button button = Button::left);

    /** Two left clicks at one spot, the second counted as the second click, then
        the double-click call, as the desktop delivers them. */
    void doubleClick (juce::Point<int> position);

    void wheel (float deltaY);
    void enter();
    void exit();

    /** The pointer enters or leaves at this position. */
    void enter (juce::Point<int> position)   { lastPosition = position; enter(); }
    void exit (juce::Point<int> position)    { lastPosition = position; exit(); }

    /** Delivers messages and timers for about this long. */
    static void pump (int milliseconds);

    /** The component as it paints itself, children included. */
    static juce::Image snapshot (juce::Component&);

private:
    juce::MouseEvent eventAt (juce::Point<int> position, juce::ModifierKeys) const;

    juce::Component& component;
    juce::Point<int> pressPosition, lastPosition;
    juce::Time pressTime;
    juce::ModifierKeys buttonDown;
    int clickCount = 1;
    bool dragged = false;
};
