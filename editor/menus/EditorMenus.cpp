/*
 * Dresses a menu and all its sub-menus in looks it owns, runs the menu through the runner in
 * force, and repaints the caller's window once the menu closes, unless the caller was deleted
 * while the menu was open.
 */
#include "EditorMenus.h"
#include "DialogSeams.h"

namespace
{
    // Recurses to any depth; every look is owned by `looks`, so each one outlives the display of
    // its menu.
    void giveEachMenuALook (juce::PopupMenu& menu, std::vector<std::unique_ptr<juce::LookAndFeel>>& looks)
    {
        looks.push_back (createMenuLookAndFeel());
        menu.setLookAndFeel (looks.back().get());

        for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
            if (auto* subMenu = items.getItem().subMenu.get())
                giveEachMenuALook (*subMenu, looks);
    }
}

std::unique_ptr<juce::LookAndFeel> createMenuLookAndFeel()
{
    auto look = std::make_unique<juce::LookAndFeel_V2>();
    look->setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff000000));
    look->setColour (juce::PopupMenu::textColourId, juce::Colour (0xffffffff));
    look->setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xffffffff));
    look->setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff808080));
    look->setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffffffff));
    return look;
}

int showMenu (juce::Component& caller, juce::PopupMenu menu, juce::Component* attachedTo)
{
    // The looks stay alive until this function returns, which is after the menu has closed.
    std::vector<std::unique_ptr<juce::LookAndFeel>> looks;
    giveEachMenuALook (menu, looks);

    // Taken before the menu runs, since its nested message loop may delete the caller.
    const juce::Component::SafePointer<juce::Component> callerAlive (&caller);
    const auto result = DialogSeams::menuRunner().show (menu, attachedTo);

    if (callerAlive == nullptr)
        return 0;

    DialogSeams::repaintWindowOf (*callerAlive);
    return result;
}
