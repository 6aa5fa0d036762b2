#pragma once

#include "files/FileMan.h"

#include <functional>
#include <vector>

/** Answers each file dialog with the next scripted file, round and round (File()
    cancels; no answers at all cancel every dialog), and keeps what it was asked. */
struct ScriptedChooser final : public FileChooserRunner
{
    juce::File run (const Request& request) override
    {
        requests.push_back (request);
        const auto answer = answers.empty() ? juce::File() : answers[(size_t) (requests.size() - 1) % answers.size()];

        // The action may delete the dialog's owner and this chooser with it.
        if (const auto action = std::exchange (whileOpen, nullptr))
            action();

        return answer;
    }

    std::vector<juce::File> answers;
    std::vector<Request> requests;

    /** Runs once, while the next dialog is open, as the host's calls run in the
        nested loop of a real dialog. */
    std::function<void()> whileOpen;
};
