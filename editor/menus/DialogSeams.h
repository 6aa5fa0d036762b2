#pragma once

#include "files/FileMan.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's two doors to the outside world that wait for the user: popup
    menus and file dialogs. The plug-in shows JUCE's own; while a ScopedSubstitute
    lives, every editor, including one the host builds through createEditor(),
    runs them through the substitutes instead, so tests can script the user's
    choice. Message thread only. */
namespace DialogSeams
{
    /** Shows a popup menu synchronously and returns the chosen item id, 0 when
        the menu was dismissed. */
    class MenuRunner
    {
    public:
        virtual ~MenuRunner() = default;

        /** attachedTo: the component the menu opens below, or null for the mouse position. */
        virtual int show (juce::PopupMenu& menu, juce::Component* attachedTo) = 0;
    };

    /** The menu runner in force: the substitute while one lives, else JUCE's own. */
    MenuRunner& menuRunner();

    /** A file chooser for FileMan that asks, on each dialog, the substitute in force
        or else JUCE's own browser, and then paints the window of `owner` again. */
    std::unique_ptr<FileChooserRunner> makeFileChooserRunner (juce::Component& owner);

    /** Paints the component's whole window again. The window system may report what a
        closed menu or file dialog uncovered only when the pointer next moves; until
        then the picture of the menu or dialog would stay on the editor. */
    void repaintWindowOf (juce::Component&);

    /** While it lives, menus go to `menus` and file dialogs to `chooser`; a null one
        leaves JUCE's own in place. Both must outlive the substitute. */
    class ScopedSubstitute final
    {
    public:
        ScopedSubstitute (MenuRunner* menus, FileChooserRunner* chooser);
        ~ScopedSubstitute();

    private:
        MenuRunner* previousMenus = nullptr;
        FileChooserRunner* previousChooser = nullptr;

        JUCE_DECLARE_NON_COPYABLE (ScopedSubstitute)
    };
}
