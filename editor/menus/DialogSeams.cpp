/*
 * Keeps the substitutes in force in two file-level pointers, which ScopedSubstitute swaps in and
 * then restores, so that substitutes nest like a stack. menuRunner() and each ForwardingChooser
 * read those pointers at the moment each dialog opens. A substitute installed after an editor was
 * built therefore still applies to it.
 */
#include "DialogSeams.h"

namespace DialogSeams
{
namespace
{
    MenuRunner* activeMenus = nullptr;
    FileChooserRunner* activeChooser = nullptr;

    class JuceMenuRunner final : public MenuRunner
    {
    public:
        int show (juce::PopupMenu& menu, juce::Component* attachedTo) override
        {
            return attachedTo != nullptr ? menu.showAt (attachedTo) : menu.show();
        }
    };

    class ForwardingChooser final : public FileChooserRunner
    {
    public:
        explicit ForwardingChooser (juce::Component& o) : owner (&o) {}

        juce::File run (const Request& request) override
        {
            // The host may close the editor during the dialog, and this runner goes
            // with it: nothing of it is touched once the dialog has returned.
            const auto window = owner;
            // The substitute is looked up on every call, not when the runner was made.
            const auto chosen = activeChooser != nullptr ? activeChooser->run (request) : juceChooser->run (request);

            // The local copy of the SafePointer turns null if the owner was deleted during the
            // dialog, so the repaint only reaches a window that still exists.
            if (window != nullptr)
                repaintWindowOf (*window);

            return chosen;
        }

    private:
        const juce::Component::SafePointer<juce::Component> owner;
        const std::unique_ptr<FileChooserRunner> juceChooser = makeJuceFileChooserRunner();
    };
}

MenuRunner& menuRunner()
{
    // Built on first use and kept for the rest of the program.
    static JuceMenuRunner juceMenus;
    return activeMenus != nullptr ? *activeMenus : juceMenus;
}

std::unique_ptr<FileChooserRunner> makeFileChooserRunner (juce::Component& owner)
{
    return std::make_unique<ForwardingChooser> (owner);
}

void repaintWindowOf (juce::Component& component)
{
    component.getTopLevelComponent()->repaint();
}

ScopedSubstitute::ScopedSubstitute (MenuRunner* menus, FileChooserRunner* chooser)
    : previousMenus (activeMenus), previousChooser (activeChooser)
{
    activeMenus = menus;
    activeChooser = chooser;
}

ScopedSubstitute::~ScopedSubstitute()
{
    activeMenus = previousMenus;
    activeChooser = previousChooser;
}
}
