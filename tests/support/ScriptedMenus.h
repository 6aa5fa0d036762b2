#pragma once

#include "DialogSeams.h"

#include <deque>
#include <functional>
#include <vector>

/** Plays the user at the editor's popup menus: answers each menu with the next
    scripted choice (none left: dismissed) and keeps a copy of every menu shown,
    with where it was attached, for the test to read. Message thread. */
class ScriptedMenus final : public DialogSeams::MenuRunner
{
public:
    /** The next menu returns this item id (0 dismisses it). */
    void choose (int itemId)   { script.push_back ([itemId] (juce::PopupMenu&) { return itemId; }); }

    /** The next menu runs this while it is open, as the nested loop of a real menu
        would run the host's calls, and returns what it returns. */
    void whileOpen (std::function<int (juce::PopupMenu&)> action)   { script.push_back (std::move (action)); }

    int show (juce::PopupMenu& menu, juce::Component* attachedTo) override
    {
        shown.push_back ({ menu, attachedTo });

        if (script.empty())
            return 0;

        const auto next = std::move (script.front());
        script.pop_front();
        return next (menu);
    }

    struct Item
    {
        int id;
        juce::String text;
        bool enabled, ticked, separator;
        const juce::PopupMenu* subMenu;
    };

    /** The items of a menu in order, separators included. */
    static std::vector<Item> itemsOf (const juce::PopupMenu& menu)
    {
        std::vector<Item> items;

        for (juce::PopupMenu::MenuItemIterator i (menu); i.next();)
        {
            const auto& item = i.getItem();
            items.push_back ({ item.itemID, item.text, item.isEnabled, item.isTicked, item.isSeparator, item.subMenu.get() });
        }

        return items;
    }

    struct Shown
    {
        juce::PopupMenu menu;
        juce::Component* attachedTo;
    };

    std::vector<Shown> shown;

private:
    std::deque<std::function<int (juce::PopupMenu&)>> script;
};
