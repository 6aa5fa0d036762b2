#pragma once

#include "files/DataFolder.h"
#include "files/SettingsFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

/** A test of the data files, in the data folder that the test runner empties
    before every test. */
class FreshDataFolderTest : public testing::Test
{
protected:
    const juce::File dataFolder = getDataFolder();
};

/** Makes every write to a regular file beyond the limit fail, as on a full disk,
    until it goes out of scope. Writes fail with an error instead of a signal. */
class ScopedFileSizeLimit final
{
public:
    explicit ScopedFileSizeLimit (rlim_t maximumBytes)
    {
        getrlimit (RLIMIT_FSIZE, &saved);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);

        auto limited = saved;
        limited.rlim_cur = maximumBytes;
        setrlimit (RLIMIT_FSIZE, &limited);
    }

    ~ScopedFileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &saved);
        std::signal (SIGXFSZ, previousHandler);
    }

private:
    rlimit saved {};
    void (*previousHandler) (int) = nullptr;
};

inline juce::MemoryBlock fileContent (const juce::File& file)
{
    juce::MemoryBlock content;
    file.loadFileAsData (content);
    return content;
}

/** The entries of the settings file as the plug-in reads them. */
inline juce::StringArray settingsOnDisk()
{
    return SettingsFile::splitSettings (SettingsFile::readSettingsFile (getDataFile (SettingsFile::fileName)));
}

/** Settings entries by index, with the texts they get. */
using SettingsChanges = std::vector<std::pair<int, juce::String>>;

/** Writes a settings file that differs from a fresh one in the entries given. */
inline bool writeSettingsFileWith (const SettingsChanges& changes)
{
    auto entries = SettingsFile::defaultEntries();

    for (const auto& [index, text] : changes)
        entries.set (index, text);

    const auto file = getDataFile (SettingsFile::fileName);
    file.getParentDirectory().createDirectory();
    return SettingsFile::writeSettingsText (file, SettingsFile::joinSettings (entries));
}
