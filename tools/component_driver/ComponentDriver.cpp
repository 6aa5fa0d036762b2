#include "ComponentDriver.h"

juce::MouseEvent ComponentDriver::eventAt (juce::Point<int> position, juce::ModifierKeys modifiers) const
{
    return { juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(), modifiers,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &component, &component, juce::Time::getCurrentTime(),
             pressPosition.toFloat(), pressTime, 1, dragged };
}

void ComponentDriver::press (juce::Point<int> position)
{
    pressPosition = lastPosition = position;
    pressTime = juce::Time::getCurrentTime();
    dragged = false;
    component.mouseDown (eventAt (position, juce::ModifierKeys::leftButtonModifier));
}

void ComponentDriver::drag (juce::Point<int> position)
{
    lastPosition = position;
    dragged = true;
    component.mouseDrag (eventAt (position, juce::ModifierKeys::leftButtonModifier));
}

void ComponentDriver::release (juce::Point<int> position)
{
    lastPosition = position;
    component.mouseUp (eventAt (position, juce::ModifierKeys::leftButtonModifier));
}

void ComponentDriver::click (juce::Point<int> position)
{
    press (position);
    pump (10);
    release (position);
}

void ComponentDriver::wheel (float deltaY)
{
    juce::MouseWheelDetails details { 0.0f, deltaY, false, false, false };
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
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}
