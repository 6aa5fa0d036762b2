/*
 * Tests for how the plug-in's MIDI ports are chosen, opened and written to. MidiCntrState is built
 * on virtual devices, and Wires records what reaches each output. Each model reads the saved port
 * names file when it is constructed and opens the ports it names. The tests cover choosing ports
 * by saved name, by menu index and by a name with a same-name index, and changes to the device
 * list. They also cover when the sending thread runs, what the typed senders build, repeat
 * suppression for controller bytes, the output delay, long SysEx, and switching outputs while
 * other threads send. The last test checks that SysexPieceJoiner rebuilds whole messages from
 * pieces.
 */
#include "midi/JuceMidiDeviceLayer.h"
#include "LinkFixture.h"
#include "codec/SysexMessages.h"

#include <thread>

namespace
{
    juce::MidiDeviceInfo device (const char* name, const char* identifier)   { return { name, identifier }; }

    /** Ports with their own listeners on the far side of each output. */
    struct Wires
    {
        explicit Wires (VirtualMidiDevices& d) : devices (d) {}

        // Each output's receiver appends to its own list, keyed by identifier, under the shared
        // lock.
        void listen (const juce::String& outputIdentifier)
        {
            devices.connectReceiver (outputIdentifier, [this, outputIdentifier] (const WireMessage& m)
            {
                const juce::ScopedLock sl (lock);
                heard[outputIdentifier].push_back (m);
            });
        }

        std::vector<WireMessage> on (const juce::String& outputIdentifier)
        {
            const juce::ScopedLock sl (lock);
            // A copy is returned, so callers read it while the sending thread keeps appending.
            return heard[outputIdentifier];
        }

        size_t count (const juce::String& outputIdentifier)   { return on (outputIdentifier).size(); }

        VirtualMidiDevices& devices;
        juce::CriticalSection lock;
        std::map<juce::String, std::vector<WireMessage>> heard;
    };

    /** The threads of this process that carry the name. */
    int threadsNamed (const juce::String& name)
    {
        int count = 0;

        // Each directory under /proc/self/task is one thread of this process, and its comm file
        // holds the thread's name. This works only on Linux.
        for (const auto& task : juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*", juce::File::findDirectories))
            if (task.getFile().getChildFile ("comm").loadFileAsString().trim() == name)
                ++count;

        return count;
    }

    void sendControllerBytes (MIDI_PORTS_Control& ports, int channel, const Bytes& bytes, int delayMs = 0)
    {
        const auto block = toBlock (bytes);
        // A delayMs above 0 makes the bytes wait for that many milliseconds before going out.
        ports.sendControllerBytes (channel, static_cast<const juce::uint8*> (block.getData()), (int) block.getSize(), delayMs);
    }
}

//==============================================================================
TEST (MidiPorts, StartUpOpensTheSavedPortsByExactName)
{
    struct Case
    {
        const char* what;
        juce::MemoryBlock file;
        int input, output;   // the selected entries; -1: closed
    };

    const Case cases[] =
    {
        { "both names found",            portNamesContent ("Synth In", "Synth Out"), 0, 1 },
        { "names of no device",          portNamesContent ("NONE", "Other Out"), -1, -1 },
        { "the start of a name only",    portNamesContent ("Synth", "Dup"), -1, -1 },
        { "exact case only",             portNamesContent ("synth in", "SYNTH OUT"), -1, -1 },
        { "empty output name",           toBlock ({ 'S', 'y', 'n', 't', 'h', ' ', 'I', 'n', 0x0f, 0x10, 'N', 'O', 'N', 'E', 0x11 }), 0, -1 },
        { "two-character names",         portNamesContent ("A1", "A1"), -1, -1 },
        { "a device that fails to open", portNamesContent ("Broken In", "Broken Out"), -1, -1 },
        { "NONE is no port, whatever the devices are named", portNamesContent ("Synth In", "NONE"), 0, -1 },
    };

    VirtualMidiDevices devices;
    devices.inputs = { device ("Synth In", "i0"), device ("A1", "i1"), device ("Broken In", "i2") };
    devices.outputs = { device ("Dup Out", "o0"), device ("Synth Out", "o1"), device ("A1", "o2"), device ("NONE", "o3"), device ("Broken Out", "o4") };
    devices.refusedIdentifiers = { "i2", "o4" };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        writePortNamesFile (c.file);
        // A fresh model reads the file just written, so each case starts from its own saved names.
        MidiCntrState model (devices);
        auto& ports = model.getPorts();

        // Names must match a device exactly: a prefix, another case, a name of two characters, or
        // a device that refuses to open all leave the port closed.
        EXPECT_EQ (ports.isInputOpen(), c.input >= 0);
        EXPECT_EQ (ports.isOutputOpen(), c.output >= 0);
        EXPECT_EQ (ports.getSelectedInput(), c.input);
        EXPECT_EQ (ports.getSelectedOutput(), c.output);
        // Exactly one device is open per open port, so a failed choice leaves nothing opened on
        // the side.
        EXPECT_EQ (devices.getNumOpenInputs(), c.input >= 0 ? 1 : 0);
        EXPECT_EQ (devices.getNumOpenOutputs(), c.output >= 0 ? 1 : 0);
    }

    // Of two devices with one name, the first in system order is chosen.
    devices.outputs = { device ("Twin", "t0"), device ("Twin", "t1") };
    writePortNamesFile (portNamesContent ("NONE", "Twin"));
    MidiCntrState model (devices);
    // Both devices are named "Twin", so the first in the system list is chosen.
    EXPECT_EQ (model.getPorts().getSelectedOutput(), 0);
}

TEST (MidiPorts, SavedNamesOfNoPortAskTheSystemForNoDevices)
{
    VirtualMidiDevices devices;
    devices.inputs = { device ("Synth In", "i0") };
    devices.outputs = { device ("Synth Out", "o0") };

    writePortNamesFile (portNamesContent ("NONE", "NONE"));
    MidiCntrState model (devices);
    // With both names "NONE", the device lists are never queried.
    EXPECT_EQ (devices.numListQueries, 0);
    EXPECT_FALSE (model.getPorts().isInputOpen());
    EXPECT_FALSE (model.getPorts().isOutputOpen());
}

TEST (MidiPorts, TheSendingThreadRunsOnlyWhileAnOutputIsOpen)
{
    VirtualMidiDevices devices;
    devices.outputs = { device ("Out A", "oa"), device ("Out B", "ob") };

    // A thread that was joined may linger in the system's list for a moment.
    const auto sendingThreadsBecome = [] (int count) { return waitUntil ([count] { return threadsNamed ("midi outbox") == count; }); };
    ASSERT_TRUE (sendingThreadsBecome (0));

    writePortNamesFile (portNamesContent ("NONE", "NONE"));

    {
        MidiCntrState model (devices);
        // With no output open, no sending thread exists.
        EXPECT_EQ (threadsNamed ("midi outbox"), 0);

        // Menu index 0 is "NONE", so index n opens the system's entry n − 1.
        model.selectOutputPort (1);
        EXPECT_TRUE (sendingThreadsBecome (1));
        model.selectOutputPort (2);
        // Switching outputs keeps a single sending thread.
        EXPECT_TRUE (sendingThreadsBecome (1));
        model.selectOutputPort (0);
        EXPECT_TRUE (sendingThreadsBecome (0));

        model.selectOutputPort (2);
        devices.outputs.remove (1);   // the device goes away
        model.selectOutputPort (1);
        // With "Out B" removed, index 2 is past the list and index 1 opens "Out A", which starts
        // the thread again.
        EXPECT_TRUE (sendingThreadsBecome (1));
    }

    // Destroying the model ends the thread.
    EXPECT_TRUE (sendingThreadsBecome (0));
}

TEST (MidiPorts, WithoutDevicesNothingOpensAndSendsDoNothing)
{
    auto& system = MidiDeviceLayer::getSystemLayer();
    EXPECT_EQ (system.openInput ("no such device", nullptr), nullptr);
    EXPECT_EQ (system.openOutput ("no such device"), nullptr);

    writePortNamesFile (portNamesContent ("Synth In", "Synth Out"));
    // This model uses the system's device layer, which has no devices here.
    MidiCntrState model;
    auto& ports = model.getPorts();
    ports.refreshMidiInputNames();
    ports.refreshMidiOutputNames();

    EXPECT_FALSE (ports.isInputOpen());
    EXPECT_FALSE (ports.isOutputOpen());
    EXPECT_TRUE (system.getAvailableInputs().isEmpty());
    EXPECT_TRUE (ports.getInputNames().isEmpty());
    EXPECT_TRUE (ports.getOutputNames().isEmpty());

    model.selectOutputPort (1);
    model.selectInputPort (1);
    EXPECT_FALSE (ports.isOutputOpen());
    // Each of these calls must return without an open port, sending nothing.
    model.sendParameterToSynth (32, 200);
    model.requestEditBuffer();
    ports.sendSysex (juce::MemoryBlock (600, true));
}

TEST (MidiPorts, PortChoiceByMenuIndex)
{
    VirtualMidiDevices devices;
    devices.inputs = { device ("In A", "ia"), device ("In B", "ib") };
    devices.outputs = { device ("Out A", "oa"), device ("Out B", "ob") };
    Wires wires (devices);
    wires.listen ("oa");
    wires.listen ("ob");

    writePortNamesFile (portNamesContent ("In A", "Out A"));
    MidiCntrState model (devices);
    auto& ports = model.getPorts();

    // A second output becomes current; the first stays open but idle.
    model.selectOutputPort (2);
    EXPECT_EQ (model.portNames[1], "Out B");
    // The old output stays open alongside the new one.
    EXPECT_EQ (devices.getNumOpenOutputs(), 2);
    ports.sendController (1, 7, 1);
    EXPECT_TRUE (waitUntil ([&] { return wires.count ("ob") == 1; }));
    EXPECT_EQ (wires.count ("oa"), 0u);

    // The same output again: a new port replaces the old one.
    model.selectOutputPort (2);
    // Reselecting the same output replaces its port rather than adding another.
    EXPECT_EQ (devices.getNumOpenOutputs(), 2);
    ports.sendController (1, 7, 2);
    EXPECT_TRUE (waitUntil ([&] { return wires.count ("ob") == 2; }));

    // "NONE" stops sending to the output that was current.
    model.selectOutputPort (0);
    EXPECT_EQ (model.portNames[1], "NONE");
    EXPECT_FALSE (ports.isOutputOpen());
    ports.sendController (1, 7, 3);
    EXPECT_EQ (ports.getNumMessagesWaiting(), 0) << "not taken, so it can never reach a port";
    EXPECT_EQ (wires.count ("ob"), 2u);

    // A menu index past the list keeps the name and opens nothing.
    model.selectOutputPort (3);
    EXPECT_EQ (model.portNames[1], "NONE");
    EXPECT_FALSE (ports.isOutputOpen());

    // "NONE" for the input closes it and keeps naming the entry; the next choice opens.
    model.selectInputPort (0);
    EXPECT_FALSE (ports.isInputOpen());
    // The entry stays selected although its port is closed.
    EXPECT_EQ (ports.getSelectedInput(), 0);
    EXPECT_EQ (devices.getNumOpenInputs(), 0);
    model.selectInputPort (2);
    EXPECT_TRUE (ports.isInputOpen());
    EXPECT_EQ (ports.getSelectedInput(), 1);
    EXPECT_EQ (model.portNames[0], "In B");
    // Menu index 2 opens the second input, and the input list lists the devices without "NONE".
    EXPECT_EQ (ports.getInputNames(), juce::StringArray ("In A", "In B"));
}

TEST (MidiPorts, APortIsChosenByNameWhereverItStandsAndKeptOnlyWhenItOpened)
{
    VirtualMidiDevices devices;
    devices.outputs = { device ("Twin", "t0"), device ("Twin", "t1"), device ("Out B", "ob"), device ("Broken", "ox") };
    devices.refusedIdentifiers = { "ox" };
    Wires wires (devices);

    for (const auto* identifier : { "t0", "t1", "ob" })
        wires.listen (identifier);

    writePortNamesFile (portNamesContent ("NONE", "NONE"));
    MidiCntrState model (devices);
    auto& ports = model.getPorts();

    struct Case { const char* what; PortName chosen; const char* wire; };   // wire: null when none opens

    const Case cases[] =
    {
        { "the second of two devices with one name", { "Twin", 1 }, "t1" },
        { "the first of them",                       { "Twin", 0 }, "t0" },
        { "a third that is not there",               { "Twin", 2 }, nullptr },
        { "a device that fails to open",             { "Broken", 0 }, nullptr },
        { "a device that is gone",                   { "Gone", 0 }, nullptr },
        { "a device plugged in before it",           { "Out B", 0 }, "ob" },
        { "none",                                    {}, nullptr },
    };

    int value = 0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // A device is inserted ahead of "Out B", so the port must be found by name, not by
        // position.
        if (c.chosen.name == "Out B")
            devices.outputs.insert (0, device ("New", "on"));

        // The name and its index among devices of that name are chosen together. A failed choice
        // also closes the port that was open before.
        model.selectOutputPort (c.chosen);
        // false asks about the output side, as isOutputOpen does.
        const auto open = ports.getOpenPort (false);

        EXPECT_EQ (ports.isOutputOpen(), c.wire != nullptr);
        EXPECT_EQ (open.name, c.wire != nullptr ? c.chosen.name : juce::String());
        EXPECT_EQ (open.sameNameIndex, c.wire != nullptr ? c.chosen.sameNameIndex : 0);
        EXPECT_EQ (model.portNames[1], c.wire != nullptr ? c.chosen.name : juce::String ("NONE")) << "what is really open is kept";

        if (c.wire != nullptr)
        {
            const auto before = wires.count (c.wire);
            ports.sendController (1, 7, ++value);
            EXPECT_TRUE (waitUntil ([&] { return wires.count (c.wire) == before + 1; }));
        }
    }

    // A menu index is the system's list now: "New", "Twin", "Twin", ...
    model.selectOutputPort (3);
    // Menu index 3 is the system entry 2: the second "Twin", with same-name index 1.
    EXPECT_EQ (ports.getOpenPort (false).name, "Twin");
    EXPECT_EQ (ports.getOpenPort (false).sameNameIndex, 1);
}

TEST (MidiPorts, ADeviceListChangeKeepsTheOpenPortsOfDevicesThatStay)
{
    VirtualMidiDevices devices;
    devices.outputs = { device ("Out A", "oa"), device ("Out B", "ob") };
    Wires wires (devices);
    wires.listen ("ob");
    writePortNamesFile (portNamesContent ("NONE", "Out B"));
    MidiCntrState model (devices);
    auto& ports = model.getPorts();
    ASSERT_EQ (ports.getSelectedOutput(), 1);

    // A device plugged in before it: the entry of "Out B" and its port are kept.
    devices.outputs.insert (0, device ("New", "on"));
    // The device inserted ahead of "Out B" counts as a change.
    EXPECT_TRUE (ports.hasDeviceListChanged (devices.outputs, false));
    ports.updateDeviceList (false);
    // The entry moves from 1 to 2 along with the device, and its port is kept rather than
    // reopened.
    EXPECT_EQ (ports.getSelectedOutput(), 2);
    EXPECT_EQ (devices.getNumOpenOutputs(), 1);
    ports.sendController (1, 10, 10);
    EXPECT_TRUE (waitUntil ([&] { return wires.count ("ob") == 1; }));

    // The device unplugged: its port closes and nothing is sent any more.
    devices.outputs.removeLast();
    ports.updateDeviceList (false);
    EXPECT_FALSE (ports.isOutputOpen());
    EXPECT_EQ (devices.getNumOpenOutputs(), 0);
    // After the update the stored list matches the system's, so no change is reported.
    EXPECT_FALSE (ports.hasDeviceListChanged (devices.outputs, false));
}

//==============================================================================
TEST_F (LinkTest, TypedSendersBuildTheirBytesAndTestTheChannel)
{
    struct Case
    {
        const char* what;
        std::function<void (MIDI_PORTS_Control&)> send;
        Bytes expected;   // empty: nothing sent
    };

    // Channels are 1 to 16 and 0 goes out on 1. Controller data is masked to 7 bits: 135 gives 7
    // and 200 gives 72. Program change clamps channel 17 to 16 but drops program 128. Pitch bend
    // 0x1234 splits into 0x34 and 0x1234 >> 7 = 0x24. Note-on velocity 200 clamps to 127, while
    // 300 is masked to 44.
    const Case cases[] =
    {
        { "controller, channel 0 goes out on 1", [] (auto& p) { p.sendController (0, 7, 100); },        { 0xb0, 7, 100 } },
        { "controller, channel 16",              [] (auto& p) { p.sendController (16, 135, 200); },     { 0xbf, 7, 72 } },
        { "controller, channel 17 dropped",      [] (auto& p) { p.sendController (17, 7, 100); },       {} },
        { "controller, channel -1 dropped",      [] (auto& p) { p.sendController (-1, 7, 100); },       {} },
        { "program change, channel 17 on 16",    [] (auto& p) { p.sendProgramChange (17, 5); },         { 0xcf, 5 } },
        { "program change 128 dropped",          [] (auto& p) { p.sendProgramChange (1, 128); },        {} },
        { "pitch bend",                          [] (auto& p) { p.sendPitchBend (2, 0x1234); },         { 0xe1, 0x34, 0x24 } },
        { "note-on, velocity 200",               [] (auto& p) { p.sendNoteOn (1, 60, 200); },           { 0x90, 60, 127 } },
        { "note-on, velocity 300",               [] (auto& p) { p.sendNoteOn (1, 60, 300); },           { 0x90, 60, 44 } },
        { "note-off",                            [] (auto& p) { p.sendNoteOff (3, 61); },               { 0x82, 61, 0 } },
        { "polyphonic aftertouch",               [] (auto& p) { p.sendPolyAftertouch (1, 62, 129); },   { 0xa0, 62, 1 } },
        { "channel pressure",                    [] (auto& p) { p.sendChannelPressure (4, 90); },       { 0xd3, 90 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        synth.clearReceived();
        c.send (ports());
        // A case that sends nothing is checked by waiting for silence. Any other case waits for
        // one message.
        EXPECT_EQ (c.expected.empty() ? heardWhenQuiet() : heard (1), c.expected.empty() ? std::vector<Bytes>() : std::vector<Bytes> { c.expected });
    }
}

TEST_F (LinkTest, RepeatedControllerBytesAreNotSentAgain)
{
    struct Case
    {
        const char* what;
        int channel;
        Bytes bytes;
        bool sent;
    };

    // The bytes are controller/value pairs, and each sent pair is one message. A send is skipped
    // when its leading bytes match the previous send's, whatever the channel. Bytes are compared
    // before the 0x7f mask, so 0x87 differs from 7.
    const Case cases[] =
    {
        { "first send",                       1, { 7, 100, 39, 0 }, true },
        { "the same pair again",              1, { 7, 100, 39, 0 }, false },
        { "2 bytes matching the first two",   1, { 7, 100 },        false },
        { "another channel, same bytes",      5, { 7, 100 },        false },
        { "another parameter",                1, { 19, 10, 51, 0 }, true },
        { "back to the first",                1, { 7, 100, 39, 0 }, true },
        { "fewer than 2 bytes",               1, { 7 },             false },
        { "compared before masking",          1, { 0x87, 100, 39, 0 }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        synth.clearReceived();
        sendControllerBytes (ports(), c.channel, c.bytes);
        EXPECT_EQ (heardWhenQuiet().size(), c.sent ? c.bytes.size() / 2 : 0u);
    }

    // A send while the output is closed is not remembered.
    model().selectOutputPort (0);
    // Sent while the output is closed, so it is not remembered and the same bytes go out after
    // reopening.
    sendControllerBytes (ports(), 1, { 20, 1 });
    model().selectOutputPort (1);
    synth.clearReceived();
    sendControllerBytes (ports(), 1, { 20, 1 });
    EXPECT_EQ (heard (1), (std::vector<Bytes> { { 0xb0, 20, 1 } }));

    // The memory outlives a port change.
    model().selectOutputPort (1);
    synth.clearReceived();
    sendControllerBytes (ports(), 1, { 20, 1 });
    EXPECT_TRUE (heardWhenQuiet().empty());
}

TEST_F (LinkTest, SoundControllersWaitForTheOutputDelayAndPerformanceOnesDoNot)
{
    model().setOutputDelays (0, { 150, 0, 0, 0, 0, 0, 0 });
    EXPECT_EQ (model().getSetting (11), "150");
    EXPECT_EQ (model().getSetting (10), "333");
    EXPECT_EQ (model().getOutputDelayMs(), 150);

    model().setProgramValue (32, 0);
    processor->setParameter (15, 1.0f);        // delayed controller pair
    // This parameter sends at once, unlike parameter 15.
    processor->setParameter (56, 3.0f / 127.0f);   // bank select and program change, at once

    // Five messages: the bank select and program change sent at once, and the delayed controller
    // pair.
    const auto received = [&] { waitUntil ([&] { return synth.getReceived().size() >= 5; }); return synth.getReceived(); }();
    ASSERT_EQ (received.size(), 5u);

    // What is sent at once overtakes what waits for the delay.
    EXPECT_EQ (toBytes (received[2].bytes), (Bytes { 0xc0, 3 }));
    EXPECT_EQ (toBytes (received[3].bytes), (Bytes { 0xb0, 19, 127 }));

    for (int i = 3; i < 5; ++i)
    {
        // The delayed pair is due at least about 150 ms after it was queued and is delivered no
        // earlier than it is due.
        EXPECT_GE (received[(size_t) i].dueMs - received[(size_t) i].queuedAtMs, 149.0);
        EXPECT_GE (received[(size_t) i].deliveredAtMs, received[(size_t) i].dueMs);
    }

    EXPECT_LT (received[0].dueMs - received[0].queuedAtMs, 2.0);
}

TEST_F (LinkTest, LongSysexArrivesWholeInItsPlaceAndOneLongerThanTheQueueIsRefused)
{
    const auto sysexOf = [] (size_t size)
    {
        juce::MemoryBlock message (size, true);
        auto* bytes = static_cast<juce::uint8*> (message.getData());

        // Body bytes are masked to stay below 0x80, between the 0xf0 start and the 0xf7 end.
        for (size_t i = 1; i + 1 < size; ++i)
            bytes[i] = (juce::uint8) (i * 7 & 0x7f);

        bytes[0] = 0xf0;
        bytes[size - 1] = 0xf7;
        return message;
    };

    const auto first = sysexOf (1000), second = sysexOf (4000);
    // One byte more than the outbox can hold at all.
    const auto tooLong = sysexOf ((size_t) MidiOutbox::defaultCapacityBytes + 1);

    // A controller pair waits for the output delay meanwhile, and is not thrown away.
    model().setOutputDelays (0, { 200, 0, 0, 0, 0, 0, 0 });
    model().setProgramValue (32, 0);
    processor->setParameter (15, 1.0f);

    ports().sendController (1, 1, 1);
    EXPECT_TRUE (ports().sendSysex (first));
    ports().sendController (1, 1, 2);
    EXPECT_TRUE (ports().sendSysex (second));
    ports().sendController (1, 1, 3);
    // The SysEx that is too long is refused outright. The controllers posted around it keep their
    // places.
    EXPECT_FALSE (ports().sendSysex (tooLong));
    ports().sendController (1, 1, 4);

    // Waits for all eight messages, the delayed pair included.
    heard (8);
    ASSERT_TRUE (waitUntil ([&] { return ports().getNumMessagesWaiting() == 0; }));
    const auto messages = synth.getReceivedMessages();
    juce::StringArray order;

    for (const auto& m : messages)
        order.add (m.getSize() > 3 ? "SysEx of " + juce::String (m.getSize()) : juce::String::toHexString (m.getData(), (int) m.getSize()));

    // SysEx and controllers keep their posting order, while the delayed pair arrives last.
    EXPECT_EQ (order.joinIntoString (", "), "b0 01 01, SysEx of 1000, b0 01 02, SysEx of 4000, b0 01 03, b0 01 04, b0 13 7f, b0 33 40");
    ASSERT_EQ (messages.size(), 8u);
    // The receiver joins the pieces, so each SysEx compares equal to what was sent.
    EXPECT_EQ (messages[1], first);
    EXPECT_EQ (messages[3], second);
    // A refused message is not counted as a drop.
    EXPECT_EQ (ports().getNumMessagesDropped(), 0);

    // On the wire no single write exceeds 256 bytes.
    for (const auto& m : synth.getReceived())
        EXPECT_LE (m.bytes.getSize(), 256u);
}

TEST (MidiPorts, SwitchingTheOutputWhileOtherThreadsSendIsSafe)
{
    VirtualMidiDevices devices;
    devices.outputs = { device ("Out A", "oa"), device ("Out B", "ob"), device ("Out C", "oc") };
    Wires wires (devices);

    for (auto id : { "oa", "ob", "oc" })
        wires.listen (id);

    writePortNamesFile (portNamesContent ("NONE", "Out A"));
    MidiCntrState model (devices);
    std::atomic<bool> stop { false };
    std::atomic<int> sends { 0 };

    const auto sender = [&] (int which)
    {
        juce::MemoryBlock longSysex (300, true);
        static_cast<juce::uint8*> (longSysex.getData())[0] = 0xf0;
        static_cast<juce::uint8*> (longSysex.getData())[299] = 0xf7;

        for (int i = 0; ! stop; ++i)
        {
            // Every third send of controller bytes is delayed by 5 ms, so timed and immediate
            // messages mix during the switching.
            sendControllerBytes (model.getPorts(), 1, { 7, i & 0x7f, 39, which }, i % 3 == 0 ? 5 : 0);
            model.getPorts().sendController (1, 1, i & 0x7f);
            model.getPorts().sendNoteOn (1, i & 0x7f, 100);

            // A 300-byte SysEx, which is longer than one 256-byte piece, goes out every 50 rounds.
            if (i % 50 == 0)
                model.getPorts().sendSysex (longSysex);

            ++sends;
        }
    };

    std::thread audio (sender, 1), parameters (sender, 2), midiInput (sender, 3);

    // Every seventh choice is "NONE", so the output also closes and reopens while the senders run.
    for (int i = 0; i < 1000; ++i)
        model.selectOutputPort (i % 7 == 6 ? 0 : 1 + i % 3);

    model.selectOutputPort (3);
    const auto before = wires.count ("oc");
    // After all the switching, messages still reach the last output chosen.
    EXPECT_TRUE (waitUntil ([&] { return wires.count ("oc") > before + 10; }));

    stop = true;
    audio.join();
    parameters.join();
    midiInput.join();
    EXPECT_GT (sends.load(), 0);
}

//==============================================================================
TEST (SysexPieceJoiner, PiecesBecomeOneMessage)
{
    struct Case
    {
        const char* what;
        std::vector<Bytes> pieces;
        std::vector<Bytes> sent;
    };

    // add returns a message once it is whole and returns nothing while a SysEx is unfinished. A
    // new 0xf0 or any non-real-time status byte abandons the unfinished one, and bytes that
    // continue an abandoned SysEx, up to and including its 0xf7, are discarded. Real-time bytes
    // pass through at once without breaking the SysEx.
    const Case cases[] =
    {
        { "a whole short message",         { { 0xb0, 7, 1 } },                                { { 0xb0, 7, 1 } } },
        { "a whole SysEx message",         { { 0xf0, 1, 0xf7 } },                             { { 0xf0, 1, 0xf7 } } },
        { "three pieces",                  { { 0xf0, 1, 2 }, { 3, 4 }, { 5, 0xf7 } },       { {}, {}, { 0xf0, 1, 2, 3, 4, 5, 0xf7 } } },
        { "a new start drops the old one", { { 0xf0, 1 }, { 0xf0, 2 }, { 0xf7 } },          { {}, {}, { 0xf0, 2, 0xf7 } } },
        { "then a short message again",    { { 0xf0, 1 }, { 0xf7 }, { 0x90, 1, 2 } },       { {}, { 0xf0, 1, 0xf7 }, { 0x90, 1, 2 } } },
        // Any status byte but a real-time one ends a SysEx message on the wire.
        { "a message ends an unfinished one",
          { { 0xf0, 1, 2 }, { 0x90, 60, 100 }, { 0x80, 60, 0 }, { 0xf0, 3, 0xf7 } },
          { {}, { 0x90, 60, 100 }, { 0x80, 60, 0 }, { 0xf0, 3, 0xf7 } } },
        { "the rest of a dropped one goes nowhere",
          { { 0xf0, 1 }, { 0xb0, 7, 1 }, { 2, 0xf7 }, { 0xf7 } },           { {}, { 0xb0, 7, 1 }, {}, {} } },
        { "real-time messages pass inside",
          { { 0xf0, 1 }, { 0xf8 }, { 2 }, { 0xfe }, { 0xf7 } },            { {}, { 0xf8 }, {}, { 0xfe }, { 0xf0, 1, 2, 0xf7 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SysexPieceJoiner joiner;

        for (size_t i = 0; i < c.pieces.size(); ++i)
        {
            const auto piece = toBlock (c.pieces[i]);
            EXPECT_EQ (toBytes (joiner.add (static_cast<const juce::uint8*> (piece.getData()), (int) piece.getSize())), c.sent[i]) << i;
        }
    }
}
