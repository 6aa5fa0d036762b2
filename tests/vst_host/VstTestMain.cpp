#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The plug-in writes its data files under HOME, so every run gets a fresh
// temporary HOME. Without DISPLAY the plug-in sees no screen, as on a headless
// build machine, which fixes the editor's initial size.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    std::string homeTemplate = (std::filesystem::temp_directory_path() / "korvex-vst-home-XXXXXX").string();

    if (mkdtemp (homeTemplate.data()) == nullptr)
        return 1;

    setenv ("HOME", homeTemplate.c_str(), 1);
    unsetenv ("DISPLAY");

    const auto result = RUN_ALL_TESTS();

    std::filesystem::remove_all (homeTemplate);
    return result;
}
