// The hub's own popup menus: the value list of a parameter control and the
// keyboard's velocity menu. Each is built when it opens and acted on at once.

#include "MainComp.h"
#include "EditorMenus.h"
#include "model/ParameterText.h"

namespace
{
    /** Menus that return a value use item id = value + 1, so 0 stays "dismissed". */
    int valueOfItem (int itemId) noexcept   { return itemId - 1; }
}

int MainComp::showValueListMenu (int kind, int first, int last)
{
    juce::PopupMenu menu;

    for (int value = first; value <= last; ++value)
    {
        const auto text = parameterText (kind, value);

        // A value without a text of its own is not offered.
        if (text.isNotEmpty())
            menu.addItem (value + 1, text);
    }

    return valueOfItem (showMenu (*this, std::move (menu)));
}

int MainComp::showVelocityMenu()
{
    juce::PopupMenu menu;

    for (int velocity = 10; velocity <= 110; velocity += 10)
        menu.addItem (velocity + 1, juce::String (velocity));

    menu.addItem (128, "127");

    return valueOfItem (showMenu (*this, std::move (menu)));
}
