#pragma once

#include "DataFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

/** Gives each test an empty data folder, before any model member of a derived
    fixture is built, and removes it after the model has written its files. */
class FreshDataFolderTest : public testing::Test
{
protected:
    FreshDataFolderTest()            { dataFolder.deleteRecursively(); }
    ~FreshDataFolderTest() override  { dataFolder.deleteRecursively(); }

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
