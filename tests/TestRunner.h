#pragma once

/** Runs every test with JUCE's message manager on the main thread and with HOME
    pointing at a fresh temporary folder, so the plug-in's data folder never
    touches the real user's files; each test starts with that data folder empty.
    Returns the process's exit code. */
int runAllTests (int argc, char** argv);
