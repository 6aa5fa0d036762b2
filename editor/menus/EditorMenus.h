#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A new look for one menu: the framework's plain look with the editor's black,
    white and grey menu colours. */
std::unique_ptr<juce::LookAndFeel> createMenuLookAndFeel();

/** Shows a menu the editor's way: the menu and each of its sub-menus get a menu
    look of their own, the runner in force shows it (DialogSeams), and the chosen
    item id comes back, 0 when dismissed. Once the menu has closed, the caller's
    whole window paints again, the part the menu lay over included.

    The menu runs in a nested message loop, in which the host may close the editor.
    When `caller` was deleted meanwhile the result is 0 as well, and the caller,
    which may be gone with it, must return at once. Message thread only. */
int showMenu (juce::Component& caller, juce::PopupMenu menu, juce::Component* attachedTo = nullptr);
