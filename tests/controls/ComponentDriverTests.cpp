#include "ComponentDriver.h"

#include <gtest/gtest.h>

namespace
{
    /** Writes down each mouse call it gets: d down, u up, 2 double click, with the
        button (l or r) and the click count. */
    struct MouseLog final : public juce::Component
    {
        void mouseDown (const juce::MouseEvent& e) override         { add ('d', e); }
        void mouseUp (const juce::MouseEvent& e) override           { add ('u', e); }
        void mouseDoubleClick (const juce::MouseEvent& e) override  { add ('2', e); }

        void add (char what, const juce::MouseEvent& e)
        {
            log << what << (e.mods.isRightButtonDown() ? 'r' : 'l') << e.getNumberOfClicks() << ' ';
        }

        juce::String log;
    };
}

TEST (ComponentDriver, PressesEitherButtonAndDoubleClicksAsTheDesktopDoes)
{
    struct Case { const char* what; std::function<void (ComponentDriver&)> act; const char* log; };

    const Case cases[] =
    {
        { "left click",   [] (ComponentDriver& d) { d.click ({ 3, 3 }); },                                  "dl1 ul1 " },
        { "right click",  [] (ComponentDriver& d) { d.click ({ 3, 3 }, ComponentDriver::Button::right); },  "dr1 ur1 " },
        { "double click", [] (ComponentDriver& d) { d.doubleClick ({ 3, 3 }); },                            "dl1 ul1 dl2 ul2 2l2 " },
    };

    for (const auto& c : cases)
    {
        MouseLog target;
        target.setSize (10, 10);
        ComponentDriver driver (target);
        c.act (driver);
        EXPECT_EQ (target.log, c.log) << c.what;

        // Each gesture starts afresh: the next press is a first click again.
        target.log.clear();
        driver.click ({ 3, 3 });
        EXPECT_EQ (target.log, "dl1 ul1 ") << c.what;
    }
}
