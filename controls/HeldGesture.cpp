/*
 * Watches a held mouse gesture in two ways: a poll every pollIntervalMs, and component-listener
 * callbacks on the control and each of its parents. The poll checks the real button, the window's
 * peer id and whether that window can be seen. Either path calls releaseNow(), which ends the
 * gesture and then invokes the owner's release. A file-level pointer lets ScopedButtonState stand
 * in for the real button query; each one restores the previous pointer, so they nest.
 */
#include "HeldGesture.h"
#include "NativeWindow.h"

namespace
{
    const bool* substituteButtonDown = nullptr;

    juce::uint32 windowOf (const juce::Component& c)
    {
        const auto* peer = c.getPeer();
        // Zero stands for no window, so a control taken out of its window no longer matches the id
        // recorded at begin().
        return peer != nullptr ? peer->getUniqueID() : 0;
    }

    bool windowCanBeSeen (const juce::Component& c)
    {
        auto* peer = c.getPeer();
        // A control without a peer counts as visible here; the window-id comparison handles that
        // case.
        return peer == nullptr || NativeWindow::isViewable (*peer);
    }
}

HeldGesture::HeldGesture (juce::Component& controlToWatch, std::function<void()> releaseGesture)
    : control (controlToWatch), release (std::move (releaseGesture))
{
}

HeldGesture::~HeldGesture()
{
    stopWatching();
}

void HeldGesture::begin()
{
    held = true;
    window = windowOf (control);
    startTimer (pollIntervalMs);

    // The parents are watched too: hiding one hides the control without telling it.
    stopWatching();
    watch();
}

bool HeldGesture::end()
{
    if (! held)
        return false;

    held = false;
    stopTimer();
    stopWatching();
    return true;
}

bool HeldGesture::isMouseButtonDown()
{
    if (substituteButtonDown != nullptr)
        return *substituteButtonDown;

    return juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown();
}

//==============================================================================
void HeldGesture::timerCallback()
{
    // A window that goes away tells its components nothing, nor does one whose host
    // hides its own window around it.
    if (! isMouseButtonDown() || windowOf (control) != window || ! windowCanBeSeen (control))
        releaseNow();
}

void HeldGesture::componentVisibilityChanged (juce::Component&)
{
    if (held)
        releaseNow();
}

void HeldGesture::componentParentHierarchyChanged (juce::Component&)
{
    // Also called when the window the control lies in comes or goes.
    if (held)
        releaseNow();
}

void HeldGesture::componentBeingDeleted (juce::Component& component)
{
    // Drops a deleted parent, so stopWatching() never touches it.
    watched.removeFirstMatchingValue (&component);
}

void HeldGesture::releaseNow()
{
    // Ending first means held is already false while release() runs, so an end() called from
    // within it returns false.
    end();
    release();
}

void HeldGesture::watch()
{
    for (auto* c = &control; c != nullptr; c = c->getParentComponent())
    {
        c->addComponentListener (this);
        watched.add (c);
    }
}

void HeldGesture::stopWatching()
{
    for (auto* c : watched)
        c->removeComponentListener (this);

    watched.clearQuick();
}

//==============================================================================
HeldGesture::ScopedButtonState::ScopedButtonState (bool isDown)
    : down (isDown), previous (substituteButtonDown)
{
    substituteButtonDown = &down;
}

HeldGesture::ScopedButtonState::~ScopedButtonState()
{
    substituteButtonDown = previous;
}
