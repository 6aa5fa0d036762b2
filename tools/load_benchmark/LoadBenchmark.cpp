// Times what a host waits for when it loads and unloads the plug-in and opens its
// editor, beside a minimal JUCE plug-in with as many parameters and JUCE's generic
// editor. Every measurement happens in a fresh process, as when a host scans
// plug-ins or opens a project; each scenario prints the median of its rounds:
//   load    = dlopen to effOpen returned: dlopen, VSTPluginMain (the processor is
//             built), effOpen
//   unload  = effClose returned (the processor is deleted), and dlclose apart
//   editor  = the first effEditOpen: the time blocked in the call, and the time from
//             the call until the editor's first pixels reached the host's window
//             (the host calls effEditIdle meanwhile); then the same for a reopen
//             after a pause longer than JUCE's image cache keeps unused images
//   memory  = resident memory loaded, with the editor open and after it closed; and
//             in one process each, with sixteen instances loaded and after each of
//             their editors was opened and closed in turn
// The plug-in's load runs in scenarios of its data folder: a first start (no data
// files), a later start (the files of an earlier run) and a later start with a
// damaged settings file of 100 KB; its editor opens on a later start.
// The editor and memory figures need an X display; without one they are left out.
// Under Xvfb, give it a screen on which the editor opens at its largest size:
//   xvfb-run -a -s "-screen 0 1920x1080x24" korvex_load_benchmark [rounds [plug-in]]
// rounds defaults to 21; the editor rounds, each with its pause, are a third as
// many. Another build of the plug-in (an earlier one, say) can be measured in place
// of the one built beside the benchmark.

#include "ChildRuns.h"
#include "EditorWindow.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace
{
    namespace fs = std::filesystem;

    /** Runs this program as a child in the given mode on the plug-in, with HOME set to
        the given folder, and reads the numbers it prints; nothing when it failed. */
    std::vector<double> runChild (const std::string& self, const char* mode, const std::string& pluginPath,
                                  const fs::path& home)
    {
        std::vector<std::string> environment;

        for (auto** variable = environ; *variable != nullptr; ++variable)
            if (std::strncmp (*variable, "HOME=", 5) != 0)
                environment.emplace_back (*variable);

        environment.push_back ("HOME=" + home.string());

        std::vector<char*> envp, argv { const_cast<char*> (self.c_str()), const_cast<char*> (mode),
                                        const_cast<char*> (pluginPath.c_str()), nullptr };

        for (auto& variable : environment)
            envp.push_back (variable.data());

        envp.push_back (nullptr);

        int pipeEnds[2];

        if (pipe (pipeEnds) != 0)
            return {};

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose (&actions, pipeEnds[0]);
        // The system's MIDI complains on machines without a sequencer; a failed round is rerun by hand.
        posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

        pid_t child = 0;
        const auto spawned = posix_spawn (&child, self.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy (&actions);
        close (pipeEnds[1]);

        std::string output;
        char buffer[256];

        for (ssize_t n; spawned && (n = read (pipeEnds[0], buffer, sizeof (buffer))) > 0;)
            output.append (buffer, (size_t) n);

        close (pipeEnds[0]);
        int status = 0;

        if (! spawned || waitpid (child, &status, 0) != child || ! WIFEXITED (status) || WEXITSTATUS (status) != 0)
            return {};

        std::istringstream line (output);
        std::vector<double> numbers;

        for (double n; line >> n;)
            numbers.push_back (n);

        return numbers;
    }

    double median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        const auto middle = values.size() / 2;
        return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
    }

    /** Each figure's own median over the rounds. */
    std::vector<double> mediansOf (const std::vector<std::vector<double>>& rounds)
    {
        std::vector<double> medians;

        for (size_t figure = 0; figure < rounds.front().size(); ++figure)
        {
            std::vector<double> values;

            for (const auto& round : rounds)
                values.push_back (round[figure]);

            medians.push_back (median (values));
        }

        return medians;
    }

    struct Scenario
    {
        const char* name;
        std::string pluginPath;
        /** Makes the data folder a round starts with. */
        std::function<void (const fs::path& home)> prepareHome;
    };

    /** Runs every scenario's rounds in the given mode and gives each scenario's medians;
        nothing when a round failed. The scenarios take turns within each round, so a
        machine busy with other work slows them alike. */
    std::vector<std::vector<double>> measure (const std::string& self, const char* mode, const std::vector<Scenario>& scenarios,
                                              int rounds, const fs::path& home)
    {
        std::vector<std::vector<std::vector<double>>> measured (scenarios.size());

        for (int round = 0; round < rounds; ++round)
        {
            for (size_t i = 0; i < scenarios.size(); ++i)
            {
                const auto& scenario = scenarios[i];
                fs::remove_all (home);
                scenario.prepareHome (home);
                auto figures = runChild (self, mode, scenario.pluginPath, home);

                if (figures.empty() || (! measured[i].empty() && figures.size() != measured[i].front().size()))
                {
                    std::fprintf (stderr, "%s: a round failed; see HOME=%s %s %s '%s'\n",
                                  scenario.name, home.c_str(), self.c_str(), mode, scenario.pluginPath.c_str());
                    return {};
                }

                measured[i].push_back (std::move (figures));
            }
        }

        std::vector<std::vector<double>> medians;

        for (const auto& scenarioRounds : measured)
            medians.push_back (mediansOf (scenarioRounds));

        return medians;
    }

    void writeFile (const fs::path& file, const std::string& content)
    {
        fs::create_directories (file.parent_path());
        std::ofstream (file, std::ios::binary) << content;
    }

    void createEmpty (const fs::path& home)
    {
        fs::create_directories (home);
    }

    // The figures of the children's lines, by position.
    enum LoadFigure { loadMs, dlopenMs, entryMs, effOpenMs, effCloseMs, dlcloseMs };
    enum EditorFigure { openBlockedMs, openPaintedMs, loadedMb, openMb, closedMb, reopenBlockedMs, reopenPaintedMs, width, height };
    enum InstancesFigure { sixteenLoadedMb, sixteenEditedMb };

    bool printLoad (const std::string& self, const std::vector<Scenario>& scenarios, int rounds, const fs::path& home)
    {
        const auto medians = measure (self, "--load", scenarios, rounds, home);

        if (medians.empty())
            return false;

        std::printf ("Load and unload, medians of %d fresh processes each, in ms (each part its own median)\n\n", rounds);
        std::printf ("%-38s %8s %8s %8s %8s | %8s %8s\n", "", "load", "dlopen", "entry", "effOpen", "effClose", "dlclose");

        for (size_t i = 0; i < scenarios.size(); ++i)
        {
            const auto& m = medians[i];
            std::printf ("%-38s %8.2f %8.2f %8.2f %8.2f | %8.2f %8.2f\n", scenarios[i].name,
                         m[loadMs], m[dlopenMs], m[entryMs], m[effOpenMs], m[effCloseMs], m[dlcloseMs]);
        }

        std::printf ("\nAgainst the minimal plug-in:\n");

        for (size_t i = 1; i < medians.size(); ++i)
            std::printf ("%-38s load %.2fx, effClose %.2fx\n", scenarios[i].name,
                         medians[i][loadMs] / medians[0][loadMs], medians[i][effCloseMs] / medians[0][effCloseMs]);

        return true;
    }

    bool printEditor (const std::string& self, const std::vector<Scenario>& scenarios, int rounds, const fs::path& home)
    {
        const auto medians = measure (self, "--editor", scenarios, rounds, home);

        if (medians.empty())
            return false;

        std::printf ("\nEditor, medians of %d fresh processes each, in ms; resident memory in MB\n\n", rounds);
        std::printf ("%-38s %9s | %-17s | %-17s | %s\n", "", "", "first open", "after a pause", "resident memory");
        std::printf ("%-38s %9s | %8s %8s | %8s %8s | %8s %8s %8s\n", "", "size", "blocked", "painted", "blocked", "painted",
                     "loaded", "open", "closed");

        for (size_t i = 0; i < scenarios.size(); ++i)
        {
            const auto& m = medians[i];
            const auto size = std::to_string ((int) m[width]) + "x" + std::to_string ((int) m[height]);
            std::printf ("%-38s %9s | %8.2f %8.2f | %8.2f %8.2f | %8.1f %8.1f %8.1f\n", scenarios[i].name, size.c_str(),
                         m[openBlockedMs], m[openPaintedMs], m[reopenBlockedMs], m[reopenPaintedMs],
                         m[loadedMb], m[openMb], m[closedMb]);
        }

        std::printf ("\nAgainst the minimal plug-in:\n");

        for (size_t i = 1; i < medians.size(); ++i)
        {
            const auto ratio = [&] (EditorFigure f) { return medians[i][f] / medians[0][f]; };
            std::printf ("%-38s first open blocked %.2fx, painted %.2fx; reopen blocked %.2fx, painted %.2fx; "
                         "the open editor costs %.1f MB (minimal %.1f MB)\n",
                         scenarios[i].name, ratio (openBlockedMs), ratio (openPaintedMs), ratio (reopenBlockedMs),
                         ratio (reopenPaintedMs), medians[i][openMb] - medians[i][loadedMb],
                         medians[0][openMb] - medians[0][loadedMb]);
        }

        return true;
    }

    bool printInstances (const std::string& self, const std::vector<Scenario>& scenarios, const fs::path& home)
    {
        const auto measured = measure (self, "--instances", scenarios, 1, home);

        if (measured.empty())
            return false;

        std::printf ("\nSixteen instances in one process, resident memory in MB\n\n");
        std::printf ("%-38s %8s %28s\n", "", "loaded", "each editor opened, closed");

        for (size_t i = 0; i < scenarios.size(); ++i)
            std::printf ("%-38s %8.1f %28.1f\n", scenarios[i].name, measured[i][sixteenLoadedMb], measured[i][sixteenEditedMb]);

        return true;
    }
}

int main (int argc, char** argv)
{
    if (argc == 3 && std::strcmp (argv[1], "--load") == 0)
        return childRuns::loadAndUnload (argv[2]);

    if (argc == 3 && std::strcmp (argv[1], "--editor") == 0)
        return childRuns::editor (argv[2]);

    if (argc == 3 && std::strcmp (argv[1], "--instances") == 0)
        return childRuns::sixteenInstances (argv[2]);

    const auto rounds = argc > 1 ? std::max (1, std::atoi (argv[1])) : 21;
    const std::string pluginPath = argc > 2 ? argv[2] : KORVEX_PLUGIN_PATH;
    const auto self = fs::canonical ("/proc/self/exe").string();
    const auto work = fs::temp_directory_path() / ("korvex-load-benchmark-" + std::to_string (getpid()));
    const auto home = work / "home";

    // The files an earlier run of the plug-in left, for the later starts.
    const auto earlierRun = work / "earlier-run";

    if (runChild (self, "--load", pluginPath, earlierRun).empty())
    {
        std::fprintf (stderr, "the plug-in did not load\n");
        return 1;
    }

    const auto copyEarlierRun = [earlierRun] (const fs::path& folder)
    {
        fs::copy (earlierRun, folder, fs::copy_options::recursive);
    };

    // A settings file damaged as by a broken disk or another program: no entry but markers.
    std::string damagedSettings ("a");

    for (int i = 0; i < 33333; ++i)
        damagedSettings += "|^x";

    damagedSettings += "^|";

    const Scenario minimal { "minimal JUCE plug-in, 315 parameters", KORVEX_MINIMAL_PLUGIN_PATH, createEmpty };
    const Scenario laterStart { "Orvalen Korvex, later start", pluginPath, copyEarlierRun };

    const std::vector<Scenario> loadScenarios
    {
        minimal,
        { "Orvalen Korvex, first start", pluginPath, createEmpty },
        laterStart,
        { "Orvalen Korvex, damaged settings", pluginPath, [&] (const fs::path& folder)
                                                          {
                                                              copyEarlierRun (folder);
                                                              writeFile (folder / "PlugSettings" / "voplugsts.dat", damagedSettings);
                                                          } },
    };

    const std::vector<Scenario> editorScenarios { minimal, laterStart };

    // Held for the whole run, so that the X server keeps what the children find there.
    const EditorWindow display;
    const auto* displayName = std::getenv ("DISPLAY");
    std::printf ("Display: %s\n\n", display.hasDisplay() ? displayName : "none");

    auto ok = printLoad (self, loadScenarios, rounds, home);

    if (ok && ! display.hasDisplay())
        std::printf ("\nNo display: the editor and memory figures are left out. Run it under\n"
                     "xvfb-run -a -s \"-screen 0 1920x1080x24\" for them.\n");
    else if (ok)
        ok = printEditor (self, editorScenarios, (rounds + 2) / 3, home)
          && printInstances (self, editorScenarios, home);

    fs::remove_all (work);
    return ok ? 0 : 1;
}
