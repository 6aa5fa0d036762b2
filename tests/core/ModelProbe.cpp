#include "LinkSetup.h"
#include "SimulatedSynth.h"

#include <iostream>
#include <sys/resource.h>

namespace
{
    // Prints the slot's name as loaded, renames it when asked, and prints "written"
    // once the model has ended. Under a file size limit every write that would go
    // beyond it stops short, as on a full disk.
    int renameProgram (const juce::StringArray& arguments)
    {
        if (arguments.size() > 3)
        {
            rlimit limit {};
            getrlimit (RLIMIT_FSIZE, &limit);
            limit.rlim_cur = (rlim_t) arguments[3].getLargeIntValue();
            setrlimit (RLIMIT_FSIZE, &limit);
        }

        {
            const juce::ScopedJuceInitialiser_GUI juce;
            MidiCntrState model;
            auto* bank = model.getBank (arguments[0].getIntValue());

            if (bank == nullptr)
                return 2;

            const auto slot = arguments[1].getIntValue();
            std::cout << "name: " << bank->getProgramName (slot) << std::endl;

            if (arguments.size() > 2)
                bank->setProgramName (slot, arguments[2]);
        }

        std::cout << "written" << std::endl;
        return 0;
    }

    // Receives the bank from the simulated synthesizer, prints "received" and then
    // runs until it is killed, never unloading the model.
    int receiveBank (int bank)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        VirtualMidiDevices devices;
        SynthPorts::addTo (devices);
        SimulatedSynth synth (devices, SynthPorts::outputIdentifier, SynthPorts::inputIdentifier);
        MidiCntrState model (devices);

        model.startBankTransfer (TransferMode::receiveBank, bank);

        const auto received = waitUntil ([&model]
        {
            const auto events = model.takeEvents();
            return std::any_of (events.begin(), events.end(), [] (juce::int32 word)
            {
                return PackedMidiEvent::kindOf (word) == PackedMidiEvent::bankReceiveFinished;
            });
        }, 60000);

        std::cout << (received ? "received" : "not received") << std::endl;

        for (;;)
            juce::Thread::sleep (1000);
    }
}

// A model in a process of its own, for tests of what survives from one loading
// of the plug-in to the next.
//   korvex_model_probe <bank> <slot> [<new name> [<file size limit>]]
//   korvex_model_probe receive <bank>
int main (int argc, char** argv)
{
    const juce::StringArray arguments (argv + 1, argc - 1);

    if (arguments.size() == 2 && arguments[0] == "receive")
        return receiveBank (arguments[1].getIntValue());

    if (arguments.size() < 2)
        return 2;

    return renameProgram (arguments);
}
