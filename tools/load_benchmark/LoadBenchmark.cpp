// Times what a host waits for when it loads and unloads the plug-in, beside a
// minimal JUCE plug-in with as many parameters. Every load happens in a fresh
// process, as when a host scans plug-ins or opens a project; each scenario prints
// the median of its rounds:
//   load   = dlopen to effOpen returned: dlopen, VSTPluginMain (the processor is
//            built), effOpen
//   unload = effClose returned (the processor is deleted), and dlclose apart
// The plug-in runs in scenarios of its data folder: a first start (no data files),
// a later start (the files of an earlier run) and a later start with a damaged
// settings file of 100 KB.
//   korvex_load_benchmark [rounds [plug-in]]
// rounds defaults to 21; another build of the plug-in (an earlier one, say) can be
// measured in place of the one built beside the benchmark.

#include <pluginterfaces/fst/aeffectx.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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
    using Clock = std::chrono::steady_clock;

    /** The stages of one load and unload, in milliseconds. */
    struct Stages
    {
        double dlopen = 0, entry = 0, open = 0, close = 0, dlclose = 0;

        double load() const noexcept     { return dlopen + entry + open; }
    };

    VstIntPtr answerHost (AEffect*, int opcode, int, VstIntPtr, void*, float)
    {
        return opcode == audioMasterVersion ? 2400 : 0;
    }

    double msBetween (Clock::time_point from, Clock::time_point to)
    {
        return std::chrono::duration<double, std::milli> (to - from).count();
    }

    /** The child's side: one load and unload, the stages printed on one line. */
    int measure (const char* pluginPath)
    {
        const auto start = Clock::now();
        auto* library = dlopen (pluginPath, RTLD_NOW | RTLD_LOCAL);

        if (library == nullptr)
        {
            std::fprintf (stderr, "cannot load %s: %s\n", pluginPath, dlerror());
            return 1;
        }

        const auto loaded = Clock::now();
        using Entry = AEffect* (*) (audioMasterCallback);
        auto entry = reinterpret_cast<Entry> (dlsym (library, "VSTPluginMain"));
        auto* effect = entry != nullptr ? entry (&answerHost) : nullptr;

        if (effect == nullptr)
        {
            std::fprintf (stderr, "%s gave no plug-in\n", pluginPath);
            return 1;
        }

        const auto created = Clock::now();
        effect->dispatcher (effect, effOpen, 0, 0, nullptr, 0.0f);
        const auto opened = Clock::now();

        const auto closing = Clock::now();
        effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);
        const auto closed = Clock::now();
        dlclose (library);
        const auto unloaded = Clock::now();

        std::printf ("%.4f %.4f %.4f %.4f %.4f\n", msBetween (start, loaded), msBetween (loaded, created),
                     msBetween (created, opened), msBetween (closing, closed), msBetween (closed, unloaded));
        return 0;
    }

    /** Runs this program as a child that measures the plug-in with HOME set to the given folder. */
    bool runChild (const std::string& self, const std::string& pluginPath, const fs::path& home, Stages& stages)
    {
        std::vector<std::string> environment;

        for (auto** variable = environ; *variable != nullptr; ++variable)
            if (std::strncmp (*variable, "HOME=", 5) != 0)
                environment.emplace_back (*variable);

        environment.push_back ("HOME=" + home.string());

        std::vector<char*> envp, argv { const_cast<char*> (self.c_str()), const_cast<char*> ("--measure"),
                                        const_cast<char*> (pluginPath.c_str()), nullptr };

        for (auto& variable : environment)
            envp.push_back (variable.data());

        envp.push_back (nullptr);

        int pipeEnds[2];

        if (pipe (pipeEnds) != 0)
            return false;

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
            return false;

        std::istringstream line (output);
        return static_cast<bool> (line >> stages.dlopen >> stages.entry >> stages.open >> stages.close >> stages.dlclose);
    }

    double median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        const auto middle = values.size() / 2;
        return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
    }

    struct Medians
    {
        double load = 0;
        Stages parts;   // each part's own median
    };

    Medians medianOf (const std::vector<Stages>& rounds)
    {
        const auto of = [&rounds] (double Stages::* stage)
        {
            std::vector<double> values;

            for (const auto& round : rounds)
                values.push_back (round.*stage);

            return median (values);
        };

        std::vector<double> loads;

        for (const auto& round : rounds)
            loads.push_back (round.load());

        return { median (loads), { of (&Stages::dlopen), of (&Stages::entry), of (&Stages::open), of (&Stages::close), of (&Stages::dlclose) } };
    }

    struct Scenario
    {
        const char* name;
        std::string pluginPath;
        /** Makes the data folder a round starts with. */
        std::function<void (const fs::path& home)> prepareHome;
    };

    void writeFile (const fs::path& file, const std::string& content)
    {
        fs::create_directories (file.parent_path());
        std::ofstream (file, std::ios::binary) << content;
    }
}

int main (int argc, char** argv)
{
    if (argc == 3 && std::strcmp (argv[1], "--measure") == 0)
        return measure (argv[2]);

    const auto rounds = argc > 1 ? std::max (1, std::atoi (argv[1])) : 21;
    const std::string pluginPath = argc > 2 ? argv[2] : KORVEX_PLUGIN_PATH;
    const auto self = fs::canonical ("/proc/self/exe").string();
    const auto work = fs::temp_directory_path() / ("korvex-load-benchmark-" + std::to_string (getpid()));

    // The files an earlier run of the plug-in left, for the later starts.
    const auto earlierRun = work / "earlier-run";
    Stages ignored;

    if (! runChild (self, pluginPath, earlierRun, ignored))
    {
        std::fprintf (stderr, "the plug-in did not load\n");
        return 1;
    }

    const auto copyEarlierRun = [earlierRun] (const fs::path& home)
    {
        fs::copy (earlierRun, home, fs::copy_options::recursive);
    };

    // A settings file damaged as by a broken disk or another program: no entry but markers.
    std::string damagedSettings ("a");

    for (int i = 0; i < 33333; ++i)
        damagedSettings += "|^x";

    damagedSettings += "^|";

    const Scenario scenarios[] =
    {
        { "minimal JUCE plug-in, 315 parameters", KORVEX_MINIMAL_PLUGIN_PATH, [] (const fs::path& home) { fs::create_directories (home); } },
        { "Orvalen Korvex, first start",          pluginPath,                 [] (const fs::path& home) { fs::create_directories (home); } },
        { "Orvalen Korvex, later start",          pluginPath,                 copyEarlierRun },
        { "Orvalen Korvex, damaged settings",     pluginPath,                 [&] (const fs::path& home)
                                                                              {
                                                                                  copyEarlierRun (home);
                                                                                  writeFile (home / "PlugSettings" / "voplugsts.dat", damagedSettings);
                                                                              } },
    };

    const auto* display = std::getenv ("DISPLAY");
    std::printf ("Medians of %d fresh processes each, in ms (each part its own median); display: %s\n\n",
                 rounds, display != nullptr ? display : "none");
    std::printf ("%-38s %8s %8s %8s %8s | %8s %8s\n", "", "load", "dlopen", "entry", "effOpen", "effClose", "dlclose");

    // The scenarios take turns within each round, so a machine busy with other work
    // slows them alike.
    std::vector<std::vector<Stages>> measured (std::size (scenarios));

    for (int round = 0; round < rounds; ++round)
    {
        for (size_t i = 0; i < std::size (scenarios); ++i)
        {
            const auto& scenario = scenarios[i];
            const auto home = work / "home";
            fs::remove_all (home);
            scenario.prepareHome (home);
            Stages stages;

            if (! runChild (self, scenario.pluginPath, home, stages))
            {
                std::fprintf (stderr, "%s: a round failed; see HOME=%s %s --measure '%s'\n",
                              scenario.name, home.c_str(), self.c_str(), scenario.pluginPath.c_str());
                return 1;
            }

            measured[i].push_back (stages);
        }
    }

    std::vector<Medians> medians;

    for (size_t i = 0; i < std::size (scenarios); ++i)
    {
        const auto m = medianOf (measured[i]);
        medians.push_back (m);
        std::printf ("%-38s %8.2f %8.2f %8.2f %8.2f | %8.2f %8.2f\n", scenarios[i].name,
                     m.load, m.parts.dlopen, m.parts.entry, m.parts.open, m.parts.close, m.parts.dlclose);
    }

    std::printf ("\nAgainst the minimal plug-in:\n");

    for (size_t i = 1; i < medians.size(); ++i)
        std::printf ("%-38s load %.2fx, effClose %.2fx\n", scenarios[i].name,
                     medians[i].load / medians[0].load, medians[i].parts.close / medians[0].parts.close);

    fs::remove_all (work);
    return 0;
}
