/*
 * Implements the three child-process measurements. Each loads the plug-in library with dlopen,
 * makes instances through its VSTPluginMain entry with a host callback that answers only a
 * version, and opens them with effOpen as a host would. loadAndUnload times each step with a
 * steady clock. editor and sixteenInstances drive editors through an EditorWindow and sample
 * resident memory from /proc/self/statm. Each prints one line of numbers and returns 0, or returns
 * 1 as soon as a step fails.
 */
#include "ChildRuns.h"
#include "EditorWindow.h"

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

namespace
{
    using Clock = std::chrono::steady_clock;

    // JUCE's image cache drops an image nobody holds 5 s after its last use, checking
    // every 2 s; a reopen after this pause finds nothing it did not keep itself.
    constexpr auto reopenPause = std::chrono::seconds (8);
    // sixteenInstances fails unless every one of these is created.
    constexpr int instanceCount = 16;

    double msBetween (Clock::time_point from, Clock::time_point to)
    {
        return std::chrono::duration<double, std::milli> (to - from).count();
    }

    // Every request other than audioMasterVersion gets 0.
    VstIntPtr answerHost (AEffect*, int opcode, int, VstIntPtr, void*, float)
    {
        return opcode == audioMasterVersion ? 2400 : 0;
    }

    double residentMegabytes()
    {
        long pages = 0, resident = 0;
        // The second field of statm is the resident page count. If the file cannot be read, both
        // stay 0 and the result is 0 MB. For example, 25600 resident pages of 4096 bytes give 100
        // MB.
        std::ifstream ("/proc/self/statm") >> pages >> resident;
        return (double) resident * (double) sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
    }

    /** The plug-in's library, open while this lives or until unload(). */
    struct Library
    {
        // RTLD_NOW binds every symbol during dlopen, so that cost falls in the dlopen time. A
        // failed load leaves handle null, and create then gives nothing.
        explicit Library (const char* path) : handle (dlopen (path, RTLD_NOW | RTLD_LOCAL))
        {
            if (handle == nullptr)
                std::fprintf (stderr, "cannot load %s: %s\n", path, dlerror());
        }

        ~Library()
        {
            unload();
        }

        void unload()
        {
            if (handle != nullptr)
                dlclose (handle);

            // The handle is cleared so that the destructor's later unload does not close the
            // library a second time.
            handle = nullptr;
        }

        /** A new instance from the entry point; nothing when the library gives none. */
        AEffect* create()
        {
            using Entry = AEffect* (*) (audioMasterCallback);
            auto entry = handle != nullptr ? reinterpret_cast<Entry> (dlsym (handle, "VSTPluginMain")) : nullptr;
            auto* effect = entry != nullptr ? entry (&answerHost) : nullptr;

            // A failed dlopen was already reported, so this message appears only for a loaded
            // library.
            if (handle != nullptr && effect == nullptr)
                std::fprintf (stderr, "the library gave no plug-in\n");

            return effect;
        }

        void* handle;
    };

    void openInstance (AEffect* effect)
    {
        effect->dispatcher (effect, effOpen, 0, 0, nullptr, 0.0f);
    }

    void closeInstance (AEffect* effect)
    {
        effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);
    }

    /** A new instance, opened as a host opens it. */
    AEffect* createOpened (Library& library)
    {
        auto* effect = library.create();

        if (effect != nullptr)
            openInstance (effect);

        return effect;
    }

    bool openPainted (EditorWindow& window, AEffect& effect, EditorWindow::Timing& timing)
    {
        if (auto opened = window.openEditor (effect))
        {
            timing = *opened;
            return true;
        }

        std::fprintf (stderr, "the editor did not open or did not paint\n");
        return false;
    }
}

int childRuns::loadAndUnload (const char* pluginPath)
{
    const auto start = Clock::now();
    Library library (pluginPath);
    const auto loaded = Clock::now();
    auto* effect = library.create();

    if (effect == nullptr)
        return 1;

    const auto created = Clock::now();
    openInstance (effect);
    const auto opened = Clock::now();

    // Taken apart from opened so that effClose is timed alone.
    const auto closing = Clock::now();
    closeInstance (effect);
    const auto closed = Clock::now();
    library.unload();
    const auto unloaded = Clock::now();

    // The first figure spans dlopen, the entry call and effOpen together. The rest follow the
    // order of the clock readings above.
    std::printf ("%.4f %.4f %.4f %.4f %.4f %.4f\n", msBetween (start, opened), msBetween (start, loaded), msBetween (loaded, created),
                 msBetween (created, opened), msBetween (closing, closed), msBetween (closed, unloaded));
    return 0;
}

int childRuns::editor (const char* pluginPath)
{
    EditorWindow window;
    Library library (pluginPath);
    // Without a display no instance is made, and the run returns 1.
    auto* effect = window.hasDisplay() ? createOpened (library) : nullptr;

    if (effect == nullptr)
        return 1;

    const auto loaded = residentMegabytes();
    EditorWindow::Timing first, reopened;

    if (! openPainted (window, *effect, first))
        return 1;

    const auto open = residentMegabytes();
    // Read while the editor is open, since the plug-in reports its size then.
    const auto [width, height] = window.editorSize (*effect);
    window.closeEditor (*effect);
    const auto closed = residentMegabytes();

    // During this pause JUCE's image cache drops images nobody holds, so the reopen pays for them
    // again.
    std::this_thread::sleep_for (reopenPause);

    if (! openPainted (window, *effect, reopened))
        return 1;

    window.closeEditor (*effect);
    // The library is declared after the window, so it is unloaded before the window closes its
    // display.
    closeInstance (effect);

    std::printf ("%.4f %.4f %.4f %.4f %.4f %.4f %.4f %d %d\n", first.blockedMs, first.paintedMs, loaded, open, closed,
                 reopened.blockedMs, reopened.paintedMs, width, height);
    return 0;
}

int childRuns::sixteenInstances (const char* pluginPath)
{
    EditorWindow window;
    Library library (pluginPath);
    std::vector<AEffect*> effects;

    // With no display the loop ends early, and the count check below fails.
    for (int i = 0; i < instanceCount && window.hasDisplay(); ++i)
    {
        if (auto* effect = createOpened (library))
            effects.push_back (effect);
        else
            return 1;
    }

    if (effects.size() != (size_t) instanceCount)
        return 1;

    const auto loaded = residentMegabytes();

    // The editors open one at a time, and each is closed before the next opens.
    for (auto* effect : effects)
    {
        EditorWindow::Timing ignored;

        if (! openPainted (window, *effect, ignored))
            return 1;

        window.closeEditor (*effect);
    }

    const auto edited = residentMegabytes();

    for (auto* effect : effects)
        closeInstance (effect);

    std::printf ("%.4f %.4f\n", loaded, edited);
    return 0;
}
