#include "TestRunner.h"
#include "files/DataFolder.h"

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
        result = RUN_ALL_TESTS();
    }

    home.deleteRecursively();
    return result;
}
