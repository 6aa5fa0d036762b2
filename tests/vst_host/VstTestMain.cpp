#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
    /** Empties HOME before each test, so that no test sees the data files that the
        plug-ins of the tests before it wrote there. */
    class EmptyHomeForEachTest final : public testing::EmptyTestEventListener
    {
    public:
        explicit EmptyHomeForEachTest (std::filesystem::path folder) : home (std::move (folder)) {}

        void OnTestStart (const testing::TestInfo&) override
        {
            for (const auto& entry : std::filesystem::directory_iterator (home))
                std::filesystem::remove_all (entry.path());
        }

    private:
        const std::filesystem::path home;
    };
}

// The plug-in writes its data files under HOME, so every run gets a fresh
// temporary HOME, emptied before each test. Without DISPLAY the plug-in sees no
// screen, as on a headless build machine, which fixes the editor's initial size;
// the tests that open the editor in a window keep the display.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    std::string homeTemplate = (std::filesystem::temp_directory_path() / "korvex-vst-home-XXXXXX").string();

    if (mkdtemp (homeTemplate.data()) == nullptr)
        return 1;

    setenv ("HOME", homeTemplate.c_str(), 1);
#ifndef KORVEX_VST_TESTS_WITH_DISPLAY
    unsetenv ("DISPLAY");
#endif
    testing::UnitTest::GetInstance()->listeners().Append (new EmptyHomeForEachTest (homeTemplate));

    const auto result = RUN_ALL_TESTS();

    std::filesystem::remove_all (homeTemplate);
    return result;
}
