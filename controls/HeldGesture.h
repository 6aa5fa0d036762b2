#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A mouse gesture held on a control, watched for the mouse-up that may never
    come. A host that hides the editor's window, or takes the editor out of it,
    while a button is down leaves the window without the button's release: the
    control would hold its key or wheel for good, and the window, still taking
    the button for down, would turn the next hovering into drags.

    While a gesture is held a short timer asks whether the real button is still
    down, whether the control is still in the window it was pressed in and
    whether the window system can still show that window (a host may hide its
    own window around it), and the control and its parents are watched. When the
    button is up, or one of them is shown or hidden or moved to another parent,
    or the window goes or cannot be seen, the gesture ends through the owner's
    release, which does what its mouse-up does.
    The owner then ignores the drags and the mouse-up of the ended gesture: only
    a mouse-down starts another. Nothing runs while no gesture is held.
    Message thread only. */
class HeldGesture final : private juce::Timer,
                          private juce::ComponentListener
{
public:
    /** `release` ends the gesture as the control's mouse-up would. */
    HeldGesture (juce::Component& control, std::function<void()> release);
    ~HeldGesture() override;

    /** At mouse-down. */
    void begin();

    /** At mouse-up: whether a gesture was held, which is over now. False after
        the gesture was already released for a lost button. */
    bool end();

    bool isHeld() const noexcept   { return held; }

    /** Whether a mouse button is down now, as the window system knows it rather
        than as the last mouse event said. */
    static bool isMouseButtonDown();

    /** While one lives, isMouseButtonDown() answers `down` instead of the window
        system: tests hold a gesture across message loops, or let go of the button
        without the mouse-up that a hidden window never gets. */
    class ScopedButtonState final
    {
    public:
        explicit ScopedButtonState (bool isDown = true);
        ~ScopedButtonState();

        bool down;

    private:
        const bool* previous = nullptr;

        JUCE_DECLARE_NON_COPYABLE (ScopedButtonState)
    };

    /** How often a held gesture asks after the button. */
    static constexpr int pollIntervalMs = 50;

private:
    void timerCallback() override;
    void componentVisibilityChanged (juce::Component&) override;
    void componentParentHierarchyChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;

    void watch();
    void stopWatching();
    void releaseNow();

    juce::Component& control;
    const std::function<void()> release;
    juce::Array<juce::Component*> watched;
    juce::uint32 window = 0;   // the peer's id, 0 for none
    bool held = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeldGesture)
};
