// korvex_vst_probe: loads each VST 2 plug-in named the way a DAW does, prints what
// it says about itself and plays a short session with a note through it.
// Exits 0 when all of that worked for every one; a plug-in that fails gives 1.

#include "VstTestHost.h"

#include <array>
#include <cstdio>
#include <string>

namespace
{
    // Maps a category number to a name by its position in the table; anything outside 0 to 11,
    // negative values included, gives "?".
    std::string describeCategory (int category)
    {
        static constexpr std::array<const char*, 12> names { "unknown", "effect", "synth", "analysis", "mastering",
                                                             "spatialiser", "room effect", "surround effect",
                                                             "restoration", "offline process", "shell", "generator" };

        // The range check comes before indexing, so a plug-in reporting 12 or -1 prints "?"
        // instead of reading outside the array.
        return category >= 0 && category < (int) names.size() ? names[(size_t) category] : "?";
    }

    // Collects the names of the known flag bits that are set, in table order; bits not in the
    // table are left out, and a value with no known bit gives an empty text.
    std::string describeFlags (VstIntPtr flags)
    {
        static constexpr std::array<std::pair<int, const char*>, 6> names { { { effFlagsHasEditor, "editor" },
                                                                              { effFlagsCanReplacing, "replacing" },
                                                                              { effFlagsCanDoubleReplacing, "double replacing" },
                                                                              { effFlagsProgramChunks, "program chunks" },
                                                                              { effFlagsIsSynth, "synth" },
                                                                              { effFlagsNoSoundInStop, "no sound in stop" } } };
        std::string text;

        for (const auto& [bit, name] : names)
            if ((flags & bit) != 0)
                text += (text.empty() ? "" : ", ") + std::string (name);

        return text;
    }

    // Rate and block size are set before resume, as a playing host does, and suspend leaves the
    // plug-in stopped before close.
    void playSession (VstTestHost& host)
    {
        constexpr int blockSize = 512;
        constexpr int numBlocks = 4;

        host.setSampleRate (44100.0);
        host.setBlockSize (blockSize);
        host.resume();

        for (int block = 0; block < numBlocks; ++block)
        {
            std::vector<VstTestHost::MidiEvent> events;

            // The note-on at sample 10 of block 1 and the note-off at sample 20 of the last block
            // keep the note held across block boundaries; blocks 0 and 2 carry no events.
            if (block == 1)
                events.push_back ({ 10, { 0x90, 60, 100 } });

            if (block == numBlocks - 1)
                events.push_back ({ 20, { 0x80, 60, 0 } });

            host.process (blockSize, events);
        }

        host.suspend();
    }

    /** Prints what the plug-in says about itself and plays the session; false when it failed to load or play. */
    bool probe (const char* path)
    {
        VstTestHost host;

        // A failed load has already closed the host, so nothing is left to release here.
        if (const auto error = host.load (path); ! error.empty())
        {
            std::fprintf (stderr, "%s\n", error.c_str());
            return false;
        }

        host.open();
        const auto& effect = host.getEffect();

        std::printf ("%s by %s\n", host.getEffectName().c_str(), host.getVendorString().c_str());
        std::printf ("  product     %s\n", host.getProductString().c_str());
        std::printf ("  unique id   %s\n", VstTestHost::toFourCharCode (effect.uniqueID).c_str());
        std::printf ("  version     0x%x (vendor version 0x%x)\n", (unsigned) effect.version, (unsigned) host.getVendorVersion());
        std::printf ("  category    %d (%s)\n", host.getCategory(), describeCategory (host.getCategory()).c_str());
        std::printf ("  flags       0x%lx: %s\n", (unsigned long) effect.flags, describeFlags (effect.flags).c_str());
        std::printf ("  audio       %d inputs, %d outputs\n", effect.numInputs, effect.numOutputs);
        std::printf ("  parameters  %d\n", effect.numParams);
        std::printf ("  programs    %d\n", effect.numPrograms);
        std::printf ("  latency     %d samples\n", effect.initialDelay);

        // Checked before playing because process calls processReplacing without testing it; on
        // this return the host's destructor still closes the plug-in opened above.
        if (effect.processReplacing == nullptr)
        {
            std::fprintf (stderr, "the plug-in offers no processReplacing\n");
            return false;
        }

        playSession (host);
        // The text is fixed and only matches playSession while its numBlocks and blockSize stay 4
        // and 512.
        std::printf ("  session     4 blocks of 512 samples with a note on and off: ok\n");
        host.close();
        return true;
    }
}

int main (int argc, char** argv)
{
    // At least one path is needed; exit code 2 keeps a usage error apart from a plug-in that
    // failed, which gives 1.
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s <plug-in.so>...\n", argv[0]);
        return 2;
    }

    bool allLoaded = true;

    for (int i = 1; i < argc; ++i)
        allLoaded = probe (argv[i]) && allLoaded;

    return allLoaded ? 0 : 1;
}
