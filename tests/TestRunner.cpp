#include "TestRunner.h"
#include "files/DataFolder.h"
#include "support/LateThreads.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

namespace
{
    /** Empties the plug-in's data folder before each test, so that no test sees the
        settings, bank store or port names that the tests before it left. */
    class FreshDataFolderForEachTest final : public testing::EmptyTestEventListener
    {
        void OnTestStart (const testing::TestInfo&) override   { getDataFolder().deleteRecursively(); }
    };
}

    /** Holds the message loop up at every tick, as a busy host's would be. */
    class MessageLoopStall final : private juce::Timer
    {
    public:
        MessageLoopStall()
        {
            if (LateThreads::messageLoopStallMs() > 0)
                startTimer (LateThreads::stallIntervalMs);
        }

        ~MessageLoopStall() override   { stopTimer(); }

    private:
        void timerCallback() override   { juce::Thread::sleep (LateThreads::messageLoopStallMs()); }
    };

int runAllTests (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append (new FreshDataFolderForEachTest());

    auto home = juce::File::createTempFile ("korvex-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        const MessageLoopStall stall;
        result = RUN_ALL_TESTS();
    }

    home.deleteRecursively();
    return result;
}
