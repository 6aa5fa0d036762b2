#pragma once

#include <pluginterfaces/fst/aeffectx.h>

#include <memory>
#include <optional>

/** A host's window for a plug-in's editor on the X display that DISPLAY names.
    It opens the editor in a window of its own and, as a host's user-interface
    thread does, calls effEditIdle until the editor has drawn into the window,
    which the X server's damage reports tell. Drive it from the thread that
    loaded the plug-in. While one lives, the display keeps the window manager's atoms
    that JUCE needs, even on a bare X server. */
class EditorWindow final
{
public:
    EditorWindow();
    ~EditorWindow();

    /** False when no display could be opened; then nothing else works. */
    bool hasDisplay() const noexcept;

    struct Timing
    {
        double blockedMs = 0;   // inside effEditOpen
        double paintedMs = 0;   // from the call until the editor's first pixels reached the window
    };

    /** Opens the editor and waits for its first paint; nothing when the plug-in gave
        no editor or the editor drew nothing within a generous deadline. */
    std::optional<Timing> openEditor (AEffect&);

    /** Closes the editor and its window. */
    void closeEditor (AEffect&);

    /** The editor's size as the plug-in reports it while it is open. */
    std::pair<int, int> editorSize (AEffect&);

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
};
