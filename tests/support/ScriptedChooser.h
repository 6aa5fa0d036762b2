#pragma once

#include "FileMan.h"

#include <vector>

/** Answers each file dialog with the next scripted file, round and round (File()
    cancels; no answers at all cancel every dialog), and keeps what it was asked. */
struct ScriptedChooser final : public FileChooserRunner
{
    juce::File run (const Request& request) override
    {
        requests.push_back (request);
        return answers.empty() ? juce::File() : answers[(size_t) (requests.size() - 1) % answers.size()];
    }

    std::vector<juce::File> answers;
    std::vector<Request> requests;
};
