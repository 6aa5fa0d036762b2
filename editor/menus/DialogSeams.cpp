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
        juce::File run (const Request& request) override
        {
            return activeChooser != nullptr ? activeChooser->run (request) : juceChooser->run (request);
        }

    private:
        const std::unique_ptr<FileChooserRunner> juceChooser = makeJuceFileChooserRunner();
    };
}

MenuRunner& menuRunner()
{
    static JuceMenuRunner juceMenus;
    return activeMenus != nullptr ? *activeMenus : juceMenus;
}

std::unique_ptr<FileChooserRunner> makeFileChooserRunner()
{
    return std::make_unique<ForwardingChooser>();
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
