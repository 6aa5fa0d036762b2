#pragma once

/** What one fresh process measures of a plug-in. Each run prints its figures as one
    line of numbers on standard output for the benchmark that started the process,
    and returns the process's exit code. */
namespace childRuns
{
    /** The load (dlopen to effOpen returned) and its parts dlopen, VSTPluginMain and
        effOpen, then effClose and dlclose: milliseconds each. */
    int loadAndUnload (const char* pluginPath);

    /** The first editor open (blocked in effEditOpen, and to the first paint), the
        resident memory loaded, with the editor open and after it closed, then a
        reopen after a pause longer than JUCE's image cache keeps unused images
        (blocked, painted), and the editor's width and height. Needs a display. */
    int editor (const char* pluginPath);

    /** The resident memory with sixteen instances loaded, and after each instance's
        editor has been opened, painted and closed in turn. Needs a display. */
    int sixteenInstances (const char* pluginPath);
}
