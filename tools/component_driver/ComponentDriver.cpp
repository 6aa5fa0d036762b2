/*
 * Feeds synthetic mouse input straight to one component's handlers. press records the position,
 * time and button of a gesture, and drag and release reuse that button. Every event is built by
 * eventAt, so each one carries the current press position, press time, click count and dragged
 * flag. Wheel, enter and exit events go out at the last known position with no modifiers, and pump
 * runs the message loop so timers and async callbacks can fire between steps.
 */
#include "ComponentDriver.h"

juce::MouseEvent ComponentDriver::eventAt (juce::Point<int> position, juce::ModifierKeys modifiers) const
{
    // The target is passed as both the event component and the originator, so positions are taken
    // as local to it and no coordinate conversion happens.
    return { juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(), modifiers,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &component, &component, juce::Time::getCurrentTime(),
             pressPosition.toFloat(), pressTime, clickCount, dragged };
}

void ComponentDriver::press (juce::Point<int> position, Button button)
{
    pressPosition = lastPosition = position;
    pressTime = juce::Time::getCurrentTime();
    dragged = false;
    // Any button other than right is sent as the left button.
    buttonDown = button == Button::right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
    component.mouseDown (eventAt (position, buttonDown));
}

void ComponentDriver::drag (juce::Point<int> position)
{
    lastPosition = position;
    dragged = true;
    component.mouseDrag (eventAt (position, buttonDown));
}

void ComponentDriver::release (juce::Point<int> position)
{
    lastPosition = position;
    component.mouseUp (eventAt (position, buttonDown));
}

void ComponentDriver::click (juce::Point<int> position, Button button)
{
    press (position, button);
    // Running the message loop for 10 ms between down and up lets timers or async work started by
    // mouseDown run before mouseUp arrives.
    pump (10);
    release (position);
}

void ComponentDriver::doubleClick (juce::Point<int> position)
{
    click (position);
    // Both the press and release of the second click and the double-click call then carry a count
    // of 2. Resetting it afterwards keeps later single clicks at a count of 1.
    clickCount = 2;
    click (position);
    component.mouseDoubleClick (eventAt (position, buttonDown));
    clickCount = 1;
}

void ComponentDriver::wheel (float deltaY)
{
    juce::MouseWheelDetails details { 0.0f, deltaY, false, false, false };
    // Only vertical movement is sent, with no button modifiers, even while a button is held.
    component.mouseWheelMove (eventAt (lastPosition, {}), details);
}

void ComponentDriver::enter()
{
    component.mouseEnter (eventAt (lastPosition, {}));
}

void ComponentDriver::exit()
{
    component.mouseExit (eventAt (lastPosition, {}));
}

void ComponentDriver::pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

juce::Image ComponentDriver::snapshot (juce::Component& c)
{
    // Renders the full local bounds at scale 1, with the image clipped to the component's bounds.
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}
