/*
 * Tests the MIDI link between the plug-in's model and a simulated synthesizer, in both directions.
 * Host parameter changes must become exact controller bytes, and controllers from the synthesizer
 * must become host changes. Edit-buffer and bank dumps must store only whole, requested programs,
 * even when answers are faulty, late, or arrive while a receive is ending. Other tests cover sysex
 * reassembly, keyboard notes, the host note queue, the audio block's forwarding and clock, and
 * state restore. Most tests share the LinkTest fixture, while fault and unload tests build a fresh
 * Rig per case so no state leaks between cases.
 */
#include "DataFileTestSupport.h"
#include "HostRecorder.h"
#include "LinkFixture.h"
#include "files/SettingsFile.h"
#include "codec/SysexMessages.h"
#include "TestPlayHeads.h"

namespace
{
    using Kind = PackedMidiEvent::Kind;

    // Returns one program from a factory bank, loaded into a scratch AutoBank so the model's own
    // banks stay untouched; series and bank pick the factory bank, and slot picks the program in
    // it.
    ProgramRecord factoryProgram (int series, int bank, int slot)
    {
        AutoBank source (bank);
        source.loadFactoryBank (series, bank);
        return source.getProgram (slot);
    }

    // Packs the record and wraps it in a program-dump sysex carrying programNumber, which the
    // receiving side uses to decide where, if anywhere, it is stored.
    juce::MemoryBlock programDumpOf (const ProgramRecord& record, int programNumber)
    {
        return SysexMessages::makeProgramDump (packProgram (record), programNumber, 0);
    }

    // Keeps only the event words that mark bank-transfer progress (a program stored, the receive
    // ended, the receive finished), in arrival order, so a test can compare the transfer's course
    // without sysexReceived and other events interleaved.
    std::vector<juce::int32> transferEvents (const std::vector<juce::int32>& events)
    {
        std::vector<juce::int32> result;

        for (auto word : events)
        {
            const auto kind = PackedMidiEvent::kindOf (word);

            if (kind == Kind::bankProgramStored || kind == Kind::bankReceiveEnded || kind == Kind::bankReceiveFinished)
                result.push_back (word);
        }

        return result;
    }
}

//==============================================================================
TEST_F (LinkTest, HostParameterChangesReachTheSynthAsExactBytes)
{
    // One host-side scenario: calls are setParameter calls made in order, and expected is every
    // message the synthesizer must then receive, with an empty list meaning nothing at all.
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, float>> calls;   // host index, normalised value
        std::vector<Bytes> expected;
    };

    // For 14-bit pairs the 0..255 value is split: 1.0 is 255 = 127*2+1, so 127 goes on controller
    // 19 and the low bit shows as 64 on controller 51. 254 gives 127 and 0, and volume 201/255
    // gives 100 and 64. Switches scale by position, as in 2 of a four-way giving 64 and 5 of a
    // six-way giving 80. A bank of 2/6 sends bank select 0 and 2 before the program change.
    const Case cases[] =
    {
        { "14-bit pair, odd value",      { { 15, 1.0f } },             { { 0xb0, 19, 127 }, { 0xb0, 51, 64 } } },
        { "14-bit pair, even value",     { { 15, 254.0f / 255.0f } },  { { 0xb0, 19, 127 }, { 0xb0, 51, 0 } } },
        { "volume on controller 7",      { { 28, 201.0f / 255.0f } },  { { 0xb0, 7, 100 }, { 0xb0, 39, 64 } } },
        { "value without controller",    { { 19, 0.5f } },             {} },
        { "four-way switch",             { { 29, 2.0f / 3.0f } },      { { 0xb0, 67, 64 } } },
        { "six-way switch",              { { 30, 1.0f } },             { { 0xb0, 68, 80 } } },
        { "toggle",                      { { 39, 1.0f } },             { { 0xb0, 77, 127 } } },
        { "inverted toggle",             { { 41, 1.0f } },             { { 0xb0, 79, 0 } } },
        { "value 67 on controller 88",   { { 50, 1.0f } },             { { 0xb0, 88, 127 } } },
        { "value 68 on controller 65",   { { 51, 1.0f } },             { { 0xb0, 65, 127 } } },
        { "bank, then program",          { { 89, 2.0f / 6.0f }, { 56, 10.0f / 127.0f } },
                                         { { 0xb0, 0, 0 }, { 0xb0, 32, 2 }, { 0xc0, 10 } } },
        { "bank 0, program 0",           { { 89, 0.0f }, { 56, 0.0f } },
                                         { { 0xb0, 0, 0 }, { 0xb0, 32, 0 }, { 0xc0, 0 } } },
        { "pitch bend",                  { { 313, 0.5f } },            { { 0xe0, 0, 64 } } },
        { "modulation wheel",            { { 58, 64.0f / 127.0f } },   { { 0xb0, 1, 64 } } },
        { "controller 7",                { { 64, 90.0f / 127.0f } },   { { 0xb0, 7, 90 } } },
        { "polyphonic aftertouch",       { { 245, 100.0f / 127.0f } }, { { 0xa0, 60, 100 } } },
        { "channel pressure",            { { 314, 1.0f } },            { { 0xd0, 127 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Clears what the synthesizer recorded so the comparison sees only this case's messages.
        synth.clearReceived();

        for (const auto& [index, value] : c.calls)
        {
            // Start from another value, so the call is a change.
            if (index < HostParameter::numSoundParams)
                model().setProgramValue (model().hostToValueIndex (index), value > 0.5f ? 0 : 1);

            // Calls are made in order, so in "bank, then program" the bank select reaches the
            // synthesizer before the program change.
            processor->setParameter (index, value);
        }

        // An empty expectation waits until the link is quiet to prove nothing was sent; otherwise
        // exactly as many messages as expected are taken and compared.
        EXPECT_EQ (c.expected.empty() ? heardWhenQuiet() : heard (c.expected.size()), c.expected);
    }
}

// Checks that edits do not just produce plausible bytes but leave the synthesizer's edit buffer
// matching the plug-in's program byte for byte.
TEST_F (LinkTest, AfterASequenceOfEditsTheSynthsEditBufferEqualsThePlugins)
{
    // Sends the plug-in's edit buffer first so both sides start equal and any later difference
    // comes from the edits.
    ports().sendSysex (model().getEditHolder().buildEditBufferDump (0));
    ASSERT_TRUE (waitUntil ([&] { return packProgram (synth.getEditBuffer()) == packProgram (model().getEditHolder().getEditProgram()); }));

    // Mixes repeated edits of the same parameter (0 and 15 twice each) with switches and toggles,
    // so only the last value of each must survive on the synthesizer.
    const std::pair<int, float> edits[] =
    {
        { 0, 0.2f }, { 15, 0.9f }, { 15, 0.1f }, { 28, 0.77f }, { 5, 1.0f }, { 29, 1.0f }, { 31, 0.4f },
        { 41, 1.0f }, { 42, 1.0f }, { 44, 0.0f }, { 50, 1.0f }, { 51, 1.0f }, { 27, 0.33f }, { 0, 0.8f },
    };

    for (const auto& [index, value] : edits)
        processor->setParameter (index, value);

    // Compares packed programs, so every field must match, not just the ones edited.
    EXPECT_TRUE (waitUntil ([&] { return packProgram (synth.getEditBuffer()) == packProgram (model().getEditHolder().getEditProgram()); }));
}

TEST_F (LinkTest, SynthControllersBecomeHostChangesAndTheEditBufferFollows)
{
    // One synthesizer-side scenario: the messages it sends, the host parameter they must move, the
    // value expected in the model, and the maximum used to normalise it for the host.
    struct Case
    {
        const char* what;
        std::vector<juce::MidiMessage> fromSynth;
        int hostIndex, value, maximum;
    };

    // The 14-bit pair 100 and 64 rebuilds 100*2+1 = 201, reported to the host as 201/255.
    // Controller 79 is inverted, so 127 gives 0 and 0 gives 1, and 100 on controller 70 selects
    // position 3 of 3, reported as 1.0.
    const Case cases[] =
    {
        { "14-bit pair",          { juce::MidiMessage::controllerEvent (1, 7, 100), juce::MidiMessage::controllerEvent (1, 39, 64) }, 28, 201, 255 },
        { "inverted toggle off",  { juce::MidiMessage::controllerEvent (2, 79, 127) }, 41, 0, 1 },
        { "inverted toggle on",   { juce::MidiMessage::controllerEvent (2, 79, 0) },   41, 1, 1 },
        { "four-way switch",      { juce::MidiMessage::controllerEvent (1, 70, 100) }, 32, 3, 3 },
    };

    // Records the parameter changes the processor reports to the host, for the has() checks below.
    HostRecorder host { *processor };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        synth.clearReceived();

        const auto valueIndex = model().hostToValueIndex (c.hostIndex);
        // Presets the value to something other than the expected one, so the incoming controller
        // is a real change and the wait below cannot pass early.
        model().setProgramValue (valueIndex, c.value == 0 ? 1 : 0);

        for (const auto& m : c.fromSynth)
            synth.send (m);

        EXPECT_TRUE (waitUntil ([&] { return model().getProgramValue (valueIndex) == c.value; }));
        // The host must hear the same value as a fraction of its maximum, such as 3/3 = 1.0 for
        // the four-way switch.
        EXPECT_TRUE (host.has (c.hostIndex, (float) c.value / (float) c.maximum));

        // The value goes back out to the synthesizer, as any host change does.
        EXPECT_FALSE (heard (1).empty());
    }

}

// Checks that an answered edit-buffer request replaces the plug-in's edit program with the
// synthesizer's and marks the synthesizer as having answered.
TEST_F (LinkTest, AnsweredEditBufferRequestMakesTheEditBufferTheSynths)
{
    auto record = synth.getEditBuffer();
    // The record stores 77 in the high byte of field 32, and the model must read value 32 back as
    // 77.
    record.set (32, (juce::int16) (77 * 256));
    synth.setEditBuffer (record);

    model().requestEditBuffer();
    ASSERT_TRUE (collectEventsUntil (Kind::editBufferDumpTaken));

    EXPECT_EQ (packProgram (model().getEditHolder().getEditProgram()), packProgram (record));
    EXPECT_EQ (model().getProgramValue (32), 77);
    EXPECT_TRUE (model().synthAnswered);
    // The request comes first, then the raw sysex, then the reload, and the dump-taken event last,
    // after which the test checks the results.
    EXPECT_EQ (eventKinds(), (std::vector<int> { Kind::editBufferRequested, Kind::sysexReceived, Kind::editBufferReloaded, Kind::editBufferDumpTaken }));
    // The only message sent is the request itself.
    EXPECT_EQ (heard (1).front(), toBytes (SysexMessages::makeEditBufferRequest (0)));
}

// A receive of all banks must walk banks 0 to 6 and every program in each, store each in its slot,
// and leave bank 7 as it was.
TEST_F (LinkTest, ReceiveAllBanksBringsSevenBanksInOrder)
{
    const auto bankSevenBefore = model().getBank (7)->getBankImage();

    model().startBankTransfer (TransferMode::receiveAllBanks, 0);
    // Waits up to 60000 ms, since 896 request-and-answer round trips must complete.
    ASSERT_TRUE (collectEventsUntil (Kind::bankReceiveFinished, 60000));

    std::vector<juce::int32> expected;

    for (int bank = 0; bank < 7; ++bank)
        for (int program = 0; program < 128; ++program)
            expected.push_back (PackedMidiEvent::make (Kind::bankProgramStored, bank * 256 + program));

    expected.push_back (PackedMidiEvent::make (Kind::bankReceiveEnded, 0));
    expected.push_back (PackedMidiEvent::make (Kind::bankReceiveFinished, 0));
    EXPECT_EQ (transferEvents (events), expected);

    for (int bank = 0; bank < 7; ++bank)
        for (int program = 0; program < 128; ++program)
            ASSERT_EQ (model().getBank (bank)->getProgram (program), synth.getProgram (bank, program)) << bank << " " << program;

    EXPECT_EQ (model().getBank (7)->getBankImage(), bankSevenBefore);
    // One request per program, 7*128 = 896, so no program was asked for twice.
    EXPECT_EQ (synth.getNumRequests(), 7 * 128);
    // The model is left on the last bank received.
    EXPECT_EQ (model().currentBank, 6);
}

TEST (LinkFaults, AFaultyBankReceiveStoresOnlyWholeProgramsAndStalls)
{
    using Faults = SimulatedSynth::Faults;

    // One faulty synthesizer and how many programs the receive must store from it before stalling,
    // with 128 meaning the whole bank.
    struct Case
    {
        const char* what;
        Faults faults;
        int programsStored;
    };

    // Builds a Faults with default settings and applies the given change, so each case names only
    // the fault it adds.
    const auto with = [] (auto change) { Faults f; change (f); return f; };

    // Silence stores nothing, and an answer limit of 5 stores exactly 5. Slow answers still store
    // all 128. A dump one byte short or long, a foreign header, or real-time bytes inside each
    // store nothing, because the first bad answer stops the walk.
    const Case cases[] =
    {
        { "silence",                   with ([] (Faults& f) { f.silent = true; }),                          0 },
        { "only the first 5 answers",  with ([] (Faults& f) { f.answerLimit = 5; }),                        5 },
        { "slow answers",              with ([] (Faults& f) { f.answerDelayMs = 2; }),                      128 },
        { "one byte short",            with ([] (Faults& f) { f.dumpSizeChange = -1; }),                    0 },
        { "one byte long",             with ([] (Faults& f) { f.dumpSizeChange = 1; }),                     0 },
        { "foreign header",            with ([] (Faults& f) { f.foreignHeader = { 0x43, 0x10, 0x7f, 0x1c }; }), 0 },
        { "real-time bytes inside",    with ([] (Faults& f) { f.splitWithRealtime = true; }),               0 },
    };

    constexpr int bank = 2;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh Rig per case, so one case's faults, events and bank contents cannot reach the
        // next.
        Rig rig;
        rig.synth.setFaults (c.faults);
        // Snapshot of the bank before the receive, used to rebuild the slots that must stay
        // unchanged.
        const auto before = rig.model().getBank (bank)->getBankImage();

        rig.model().startBankTransfer (TransferMode::receiveBank, bank);

        // A receive that stalls has stalled once the link is quiet: every answer has been taken in.
        if (c.programsStored < 128)
            rig.heardWhenQuiet();

        // A zero timeout for stalled cases only inspects events already posted, while a full
        // receive gets 20000 ms to finish.
        const auto finished = rig.collectEventsUntil (Kind::bankReceiveFinished, c.programsStored == 128 ? 20000 : 0);
        EXPECT_EQ (finished, c.programsStored == 128);

        const auto stored = transferEvents (rig.events);
        // Counts stored-program events, which must equal the number of programs expected to be
        // stored.
        EXPECT_EQ ((int) std::count_if (stored.begin(), stored.end(), [] (auto w) { return PackedMidiEvent::kindOf (w) == Kind::bankProgramStored; }),
                   c.programsStored);

        AutoBank original (bank);
        // Loads the snapshot into a separate AutoBank so each unreceived slot can be compared as a
        // ProgramRecord.
        original.setBankImage (before.getData(), before.getSize());

        // Slots below programsStored must hold the synthesizer's programs and all later ones the
        // original contents, so no partial or misplaced program is allowed.
        for (int program = 0; program < 128; ++program)
            ASSERT_EQ (rig.model().getBank (bank)->getProgram (program),
                       program < c.programsStored ? rig.synth.getProgram (bank, program) : original.getProgram (program)) << program;

        EXPECT_TRUE (rig.model().transferActive);   // the editor ends the transfer, or the user cancels it
    }
}

// A host may unload the plug-in at any moment of a transfer: the dump that arrives
// meanwhile is stored and answered with the next request while the model goes.
TEST (LinkUnload, UnloadingDuringABankReceiveIsSafe)
{
    // Sixty rounds vary the timing: delays cycle through 0, 1 and 2 ms, and the unload comes after
    // more than 0 to 6 requests, so it lands at different points of the receive.
    for (int round = 0; round < 60; ++round)
    {
        SCOPED_TRACE ("round " + juce::String (round));
        Rig rig;
        SimulatedSynth::Faults faults;
        faults.answerDelayMs = round % 3;
        rig.synth.setFaults (faults);

        rig.model().startBankTransfer (TransferMode::receiveAllBanks, 0);
        // Waits until the receive has really started talking to the synthesizer before unloading.
        ASSERT_TRUE (waitUntil ([&] { return rig.synth.getNumRequests() > round % 7; }));

        // Destroys the plug-in in the middle of the transfer.
        rig.processor.reset();
        // Every MIDI input and output the plug-in opened must be closed once it is gone.
        EXPECT_EQ (rig.devices.getNumOpenInputs(), 0);
        EXPECT_EQ (rig.devices.getNumOpenOutputs(), 0);
    }
}

TEST (LinkFaults, AFaultyEditBufferAnswerLeavesTheEditBuffer)
{
    using Faults = SimulatedSynth::Faults;

    // One faulty edit-buffer answer, and whether the model should still count it as an answer from
    // the synthesizer.
    struct Case
    {
        const char* what;
        Faults faults;
        bool answered;   // a message of the edit-buffer type came back, whatever its length
    };

    const auto with = [] (auto change) { Faults f; change (f); return f; };

    // The correct answer is 149 bytes, so size changes of -1 and +1 give 148 and 150. Those and a
    // dump split by real-time bytes still count as answered; silence and a foreign header do not.
    const Case cases[] =
    {
        { "silence",                 with ([] (Faults& f) { f.silent = true; }),                        false },
        { "148 bytes",               with ([] (Faults& f) { f.dumpSizeChange = -1; }),                  true },
        { "150 bytes",               with ([] (Faults& f) { f.dumpSizeChange = 1; }),                   true },
        { "foreign header",          with ([] (Faults& f) { f.foreignHeader = { 0x43, 0x10, 0x7f, 0x1c }; }), false },
        { "real-time bytes inside",  with ([] (Faults& f) { f.splitWithRealtime = true; }),             true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Rig rig;
        rig.synth.setFaults (c.faults);
        const auto before = rig.model().getEditHolder().getEditProgram();
        // The synthesizer's edit buffer must differ from the plug-in's, or a wrongly taken dump
        // would go unnoticed.
        ASSERT_NE (packProgram (before), packProgram (rig.synth.getEditBuffer()));

        rig.model().requestEditBuffer();
        // Waiting for quiet ensures any answer has arrived before the zero-timeout check below.
        rig.heardWhenQuiet();
        EXPECT_EQ (rig.collectEventsUntil (Kind::editBufferDumpTaken, 0), c.answered);
        EXPECT_EQ (rig.model().synthAnswered.load(), c.answered);
        // Even when an answer is counted, a faulty one must not replace the edit program.
        EXPECT_EQ (rig.model().getEditHolder().getEditProgram(), before);
    }
}

// Bank numbers from 8 up name no stored bank: the model follows the select, but a later program
// dump must reach only the edit buffer.
TEST_F (LinkTest, ABankSelectOfEightOrMoreSelectsAndStoresNothing)
{
    const auto editBefore = model().getEditHolder().getEditProgram();
    std::vector<juce::MemoryBlock> banksBefore;

    for (int bank = 0; bank < MidiCntrState::numBanks; ++bank)
        banksBefore.push_back (model().getBank (bank)->getBankImage());

    // Bank select LSB 9, then program change 5, both on channel 1.
    synth.send (juce::MidiMessage::controllerEvent (1, 32, 9));
    synth.send (juce::MidiMessage::programChange (1, 5));
    ASSERT_TRUE (waitUntil ([&] { return model().currentProgram == 5; }));
    ASSERT_TRUE (deliverPostedMessages());   // the host hears of both and sends them back

    EXPECT_EQ (model().currentBank, 9);
    EXPECT_EQ (model().getEditHolder().getEditProgram(), editBefore);

    // A program dump numbered 7 arriving after the out-of-range bank select.
    const auto dumped = factoryProgram (4, 3, 20);
    const auto dump = programDumpOf (dumped, 7);
    synth.send (juce::MidiMessage (dump.getData(), (int) dump.getSize()));
    ASSERT_TRUE (collectEventsUntil (Kind::editBufferReloaded));

    // No bank may change, since bank 9 does not exist among the numBanks stored banks.
    for (int bank = 0; bank < MidiCntrState::numBanks; ++bank)
        EXPECT_EQ (model().getBank (bank)->getBankImage(), banksBefore[(size_t) bank]) << bank;

    // Compared with a dump into a valid bank, the event list has no programDumpStored, only the
    // reload of the edit buffer.
    EXPECT_EQ (eventKinds(), (std::vector<int> { Kind::sysexReceived, Kind::editBufferReloaded }));
    EXPECT_EQ (packProgram (model().getEditHolder().getEditProgram()), packProgram (dumped));
    EXPECT_EQ (model().currentProgram, 7);
}

TEST_F (LinkTest, BankReceiveStepsAtEachProgram)
{
    // One hand-driven step of a receive: the transfer mode and bank, the program requested, the
    // program the arriving dump carries, the messages that must follow, the end events expected,
    // and the transfer bank afterwards.
    struct Case
    {
        const char* what;
        int mode, bank, asked, program;
        std::vector<Bytes> sent;
        std::vector<int> endKinds;
        int bankAfter;
    };

    // Program requests are sent with 0 in the same position that programDumpOf fills with 0.
    const auto request = [] (int program) { return toBytes (SysexMessages::makeProgramRequest (0, program)); };

    // Program 5 of 127 leads to a request for 6. Program 127 ends a single-bank receive, but in
    // all-banks mode it moves on with a bank select of bank+1 and a request for program 0. From
    // bank 6, or past it at 7, all-banks ends instead. A dump of program 9 when 5 was asked is
    // ignored and triggers nothing.
    const Case cases[] =
    {
        { "next program",                    TransferMode::receiveBank,     3, 5,   5,   { request (6) },                                    {}, 3 },
        { "last program of one bank",        TransferMode::receiveBank,     3, 127, 127, {},                 { Kind::bankReceiveEnded, Kind::bankReceiveFinished }, 3 },
        { "all banks: on to the next bank",  TransferMode::receiveAllBanks, 3, 127, 127, { { 0xb0, 0, 0 }, { 0xb0, 32, 4 }, request (0) }, {}, 4 },
        { "all banks: G is the last",        TransferMode::receiveAllBanks, 6, 127, 127, {},                 { Kind::bankReceiveEnded, Kind::bankReceiveFinished }, 6 },
        { "all banks: never past G",         TransferMode::receiveAllBanks, 7, 127, 127, {},                 { Kind::bankReceiveEnded, Kind::bankReceiveFinished }, 7 },
        { "a program not asked for",         TransferMode::receiveBank,     3, 5,   9,   {},                                                 {}, 3 },
    };

    // Each step is taken by hand: the synthesizer answers nothing.
    SimulatedSynth::Faults silence;
    silence.silent = true;
    synth.setFaults (silence);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Sets the transfer state directly instead of calling startBankTransfer, so each case can
        // begin at any bank and program.
        model().transferMode = c.mode;
        model().transferBank = c.bank;
        model().receivingBank = true;
        model().transferActive = true;
        model().currentBank = 1;   // a bank select that came in meanwhile changes nothing
        synth.clearReceived();
        // Sends the request the case asks about, then clears its message and events so only the
        // dump's effects are checked below.
        model().sendDumpRequest (MidiCntrState::programRequestType, c.asked);
        heard (1);
        model().takeEvents();
        synth.clearReceived();

        const auto program = factoryProgram (4, 0, c.program);
        const auto dump = programDumpOf (program, c.program);
        // Feeds the dump straight to the sysex handler, bypassing MIDI input, so the step happens
        // synchronously.
        model().handleSysex (static_cast<const juce::uint8*> (dump.getData()), (int) dump.getSize());

        // The program is stored only when its number matches the one requested.
        EXPECT_EQ (model().getBank (c.bank)->getProgram (c.program) == program, c.program == c.asked);
        EXPECT_EQ (c.sent.empty() ? heardWhenQuiet() : heard (c.sent.size()), c.sent);
        EXPECT_EQ (model().transferBank, c.bankAfter);

        std::vector<int> endKinds;

        // Keeps only end and finish events, so a case that continues expects an empty list.
        for (auto word : model().takeEvents())
            if (PackedMidiEvent::kindOf (word) == Kind::bankReceiveEnded || PackedMidiEvent::kindOf (word) == Kind::bankReceiveFinished)
                endKinds.push_back (PackedMidiEvent::kindOf (word));

        EXPECT_EQ (endKinds, c.endKinds);
    }
}

// Once a receive has ended, the answer to its last request is swallowed once; the next dump of
// that program is treated as an ordinary single-program dump.
TEST_F (LinkTest, TheAnswerToTheLastRequestOfAnEndedReceiveIsStoredNowhere)
{
    SimulatedSynth::Faults silence;
    silence.silent = true;
    synth.setFaults (silence);

    constexpr int bank = 3;
    // With the synthesizer silent, every answer below is injected by hand.
    model().startBankTransfer (TransferMode::receiveBank, bank);
    const auto handle = [this] (const juce::MemoryBlock& dump) { model().handleSysex (static_cast<const juce::uint8*> (dump.getData()), (int) dump.getSize()); };

    const auto first = factoryProgram (4, 0, 0), second = factoryProgram (4, 0, 1);
    handle (programDumpOf (first, 0));
    ASSERT_EQ (model().getBank (bank)->getProgram (0), first);
    // Storing program 0 makes the receive ask for program 1; that request is the fourth message
    // heard since the receive started.
    ASSERT_EQ (heard (4).back(), toBytes (SysexMessages::makeProgramRequest (0, 1)));

    // endTransfer reports whether there was a transfer to end, so only the first call returns
    // true.
    EXPECT_TRUE (model().endTransfer());
    EXPECT_FALSE (model().receivingBank);
    EXPECT_EQ (model().transferMode, TransferMode::none);
    EXPECT_FALSE (model().endTransfer()) << "nothing left to end";

    const auto bankBefore = model().getBank (bank)->getBankImage();
    const auto editBefore = model().getEditHolder().getEditProgram();
    model().takeEvents();

    // The answer to program 1's request comes late: neither the bank nor the edit buffer takes it.
    handle (programDumpOf (second, 1));
    EXPECT_EQ (model().getBank (bank)->getBankImage(), bankBefore);
    EXPECT_EQ (model().getEditHolder().getEditProgram(), editBefore);
    // The late answer still counts as received sysex, but nothing is stored and nothing is
    // reloaded.
    EXPECT_EQ (model().takeEvents(), juce::Array<juce::int32> { PackedMidiEvent::make (Kind::sysexReceived, 0) });

    // The next dump of that program is the synthesizer's own: a single program.
    handle (programDumpOf (second, 1));
    // The same dump now goes both into bank 3's slot 1 and into the edit buffer.
    EXPECT_EQ (model().getBank (bank)->getProgram (1), second);
    EXPECT_EQ (model().getEditHolder().getEditProgram(), second);
    EXPECT_EQ (model().takeEvents(), (juce::Array<juce::int32> { PackedMidiEvent::make (Kind::sysexReceived, 0),
                                                                 PackedMidiEvent::make (Kind::programDumpStored, 0),
                                                                 PackedMidiEvent::make (Kind::editBufferReloaded, 0) }));
    // The count stays at the four messages from before the end, so neither dump triggered another
    // request.
    EXPECT_EQ (heardWhenQuiet().size(), 4u) << "no request after the end";
}

// After a receive has ended, a dump of the program it asked for last is taken for the
// late answer only within a second, and only while nothing else came in meanwhile.
TEST_F (LinkTest, AnEndedReceivesGuardAgainstItsLateAnswerLastsASecondOrUntilAnotherMessage)
{
    struct Case
    {
        // What arrives between the ended receive and the dump of program 0, and how long after the
        // end the dump comes, with takenIn saying whether the bank must store it.
        const char* what;
        std::vector<juce::MidiMessage> between;
        double dumpAfterMs;   // after the end
        bool takenIn;
    };

    const auto asMessage = [] (const juce::MemoryBlock& bytes) { return juce::MidiMessage (bytes.getData(), (int) bytes.getSize()); };
    const auto otherDump = asMessage (programDumpOf (factoryProgram (4, 1, 7), 7));
    const auto editBufferDump = asMessage (SysexMessages::makeEditBufferDump (packProgram (factoryProgram (4, 1, 8)), 0));

    // 900 ms is within the guard, so the dump is swallowed as the late answer; 1100 ms is past it.
    // Any other program dump, edit-buffer dump or program change in between ends the guard early.
    const Case cases[] =
    {
        { "the late answer",                            {},                                      900.0,  false },
        { "a dump once the answer is overdue",          {},                                      1100.0, true },
        { "a dump after a dump of another program",     { otherDump },                           100.0,  true },
        { "a dump after an edit-buffer dump",           { editBufferDump },                      100.0,  true },
        { "a dump after a program change",              { juce::MidiMessage::programChange (1, 5) }, 100.0, true },
    };

    SimulatedSynth::Faults silence;
    silence.silent = true;
    synth.setFaults (silence);

    constexpr int bank = 3;
    const auto dumped = factoryProgram (4, 2, 30);
    // Time is driven by hand from a real starting point, and each case moves it 10000 ms on so an
    // earlier case's guard has long expired.
    auto nowMs = preciseNowMs();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Resets slot 0 so it differs from the dump and taking it in shows.
        model().getBank (bank)->initialiseProgram (0);
        ASSERT_NE (model().getBank (bank)->getProgram (0), dumped);

        // A receive asks for program 0, gets no answer and ends.
        nowMs += 10000.0;
        // Holds the model's millisecond counter, so the end of the receive is stamped at exactly
        // nowMs.
        devices.holdMillisecondCounter (nowMs);
        model().startBankTransfer (TransferMode::receiveBank, bank);
        model().endTransfer();

        for (const auto& m : c.between)
            synth.send (m);

        // Lets the in-between messages be processed before time moves forward.
        ASSERT_TRUE (waitUntil ([this] { return synth.hasSentEverything(); }));
        // Moves the held clock to the case's offset from the end before the dump is sent.
        devices.holdMillisecondCounter (nowMs + c.dumpAfterMs);
        synth.send (asMessage (programDumpOf (dumped, 0)));
        ASSERT_TRUE (waitUntil ([this] { return synth.hasSentEverything(); }));

        EXPECT_EQ (model().getBank (bank)->getProgram (0) == dumped, c.takenIn);
    }
}

// The editor ends a receive while the MIDI-input thread stores answers and asks for
// the next: every request goes out before the synthesizer is sent back to its bank.
TEST_F (LinkTest, EndingAReceiveWhileItsAnswersArriveStoresNoProgramOfAnotherBank)
{
    struct Case
    {
        // How many requests must have gone out before the end, and the synthesizer's delay per
        // answer.
        int answersBeforeEnd, answerDelayMs;
    };

    // Six combinations of early, mid and late ends with instant or slowed answers, each run 8
    // times, because the race between the editor and the MIDI-input thread varies from run to run.
    constexpr Case cases[] = { { 0, 0 }, { 3, 0 }, { 40, 0 }, { 0, 2 }, { 3, 2 }, { 40, 2 } };
    constexpr int bank = 2, runsPerCase = 8;
    const auto before = model().getBank (bank)->getBankImage();
    // A copy of the bank's starting contents, for checking the slots the receive never reached.
    AutoBank original (bank);
    original.setBankImage (before.getData(), before.getSize());

    for (const auto& c : cases)
    {
        for (int run = 0; run < runsPerCase; ++run)
        {
            SCOPED_TRACE (juce::String (c.answersBeforeEnd) + " answers, " + juce::String (c.answerDelayMs) + " ms each, run " + juce::String (run));

            SimulatedSynth::Faults faults;
            faults.answerDelayMs = c.answerDelayMs;
            synth.setFaults (faults);
            // Restores the bank before every run, so one run's stored programs cannot pass as the
            // next run's.
            model().getBank (bank)->setBankImage (before.getData(), before.getSize());
            const auto editBefore = model().getEditHolder().getEditProgram();
            const auto requestsBefore = synth.getNumRequests();
            synth.clearReceived();

            model().startBankTransfer (TransferMode::receiveBank, bank);
            // Busy-waits instead of sleeping so the end can fall right after the chosen number of
            // requests.
            ASSERT_TRUE (spinUntil ([&] { return synth.getNumRequests() - requestsBefore > c.answersBeforeEnd; }));

            model().endTransfer();
            // After ending, sends bank select 0 (MSB then LSB) to return the synthesizer to bank
            // 0.
            ports().sendController (model().midiChannel, 0, 0);
            ports().sendController (model().midiChannel, 32, 0);

            ASSERT_TRUE (waitUntil ([this] { return synth.getCurrentBank() == 0; }));
            const auto traffic = heardWhenQuiet();
            // Looks for the restoring LSB message, skipping the first two messages heard.
            const auto restore = std::find (traffic.begin() + 2, traffic.end(), Bytes { 0xb0, 32, 0 });
            ASSERT_NE (restore, traffic.end());
            // That message must be the last one heard, so no program request followed it.
            EXPECT_EQ (std::distance (restore, traffic.end()), 1) << "a request after the synthesizer was sent back";

            int slot = 0;

            // Stored programs must form an unbroken run from slot 0 that matches the synthesizer's
            // bank 2.
            while (slot < 128 && model().getBank (bank)->getProgram (slot) == synth.getProgram (bank, slot))
                ++slot;

            // Every slot after that run must hold its original program, not one from another bank
            // or a partial dump.
            for (; slot < 128; ++slot)
                ASSERT_EQ (model().getBank (bank)->getProgram (slot), original.getProgram (slot)) << "slot " << slot;

            // The receive's answers must never reach the edit buffer.
            EXPECT_EQ (model().getEditHolder().getEditProgram(), editBefore);
            // Drops this run's events so the next run starts with none queued.
            model().takeEvents();
        }
    }
}

TEST_F (LinkTest, DumpsWithAProgramNumberAbove127AreIgnored)
{
    auto dump = programDumpOf (factoryProgram (4, 0, 1), 1);
    // Sets the program-number byte to 0x80, which is outside the 0..127 range.
    static_cast<juce::uint8*> (dump.getData())[SysexMessages::programNumberOffset] = 0x80;
    const auto before = model().getBank (0)->getBankImage();
    const auto editBefore = model().getEditHolder().getEditProgram();

    // Checks both outside a receive and during one, where the dump could otherwise be taken for an
    // answer.
    for (auto receiving : { false, true })
    {
        model().receivingBank = receiving;
        model().transferActive = receiving;
        model().takeEvents();
        model().handleSysex (static_cast<const juce::uint8*> (dump.getData()), (int) dump.getSize());

        // Only the receipt of sysex is posted, with nothing stored or reloaded.
        EXPECT_EQ (model().takeEvents(), juce::Array<juce::int32> { PackedMidiEvent::make (Kind::sysexReceived, 0) });
        EXPECT_EQ (model().getBank (0)->getBankImage(), before);
        EXPECT_EQ (model().getEditHolder().getEditProgram(), editBefore);
    }

    // Not even during the receive does the dump trigger a request for the next program.
    EXPECT_TRUE (heardWhenQuiet().empty());
}

//==============================================================================
TEST_F (LinkTest, IncomingChannelMessagesPostEventsAndReachTheHost)
{
    struct Case
    {
        // Raw messages fed to the input handler, the events the model must post, and the host
        // changes it must queue, both in order.
        const char* what;
        std::vector<Bytes> messages;
        std::vector<juce::int32> events;
        std::vector<std::pair<int, float>> hostChanges;
    };

    using PackedMidiEvent::make;
    using PackedMidiEvent::makeForChannel;

    // Channel numbers count from 1, so status 0x92 is channel 3 and 0xb1 is channel 2. A note
    // event packs note*128+velocity (61*128+99 = 7907) and a controller event controller*128+value
    // (128+50). Pitch bend 0x7f,0x7f is 16383, reaching the host as 1.0. A program change is
    // reported as program, bank 0, then program again.
    const Case cases[] =
    {
        { "note-on with velocity 0 on channel 3", { { 0x92, 60, 0 } }, { makeForChannel (Kind::synthNoteOff, 3, 60) }, {} },
        { "note-on",                              { { 0x90, 61, 99 } }, { makeForChannel (Kind::synthNoteOn, 1, 61 * 128 + 99) }, {} },
        { "14-bit pair",                          { { 0xb0, 7, 100 }, { 0xb0, 39, 64 } }, {}, { { 28, 201.0f / 255.0f } } },
        { "LSB of a controller without a value",  { { 0xb0, 4, 100 }, { 0xb0, 36, 64 } }, {}, {} },
        { "switch",                               { { 0xb0, 79, 127 } }, {}, { { 41, 0.0f } } },
        { "modulation wheel",                     { { 0xb1, 1, 50 } }, { makeForChannel (Kind::synthController, 2, 128 + 50) }, { { 58, 50.0f / 127.0f } } },
        { "bank select",                          { { 0xb0, 32, 3 } }, {}, { { 89, 3.0f / 6.0f } } },
        { "pitch bend",                           { { 0xe0, 0x7f, 0x7f } }, { makeForChannel (Kind::synthPitchBend, 1, 16383) }, { { 313, 1.0f } } },
        { "other controller",                     { { 0xb0, 64, 127 } }, {}, { { 121, 1.0f } } },
        { "polyphonic aftertouch",                { { 0xa0, 60, 127 } }, {}, { { 245, 1.0f } } },
        { "channel pressure",                     { { 0xd0, 127 } }, {}, { { 314, 1.0f } } },
        { "program change",                       { { 0xc0, 9 } }, { make (Kind::editBufferReloaded, 0) },
                                                  { { 56, 9.0f / 127.0f }, { 89, 0.0f }, { 56, 9.0f / 127.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Resets the bank and drains earlier events and host changes so each case sees only its
        // own output.
        model().currentBank = 0;
        model().takeEvents();
        model().getHandlerComp().takeChanges();

        for (const auto& m : c.messages)
            model().handleIncomingMidiMessage (nullptr, juce::MidiMessage (toBlock (m).getData(), (int) m.size()));

        // Cases with no events expect an empty array, so any extra event fails.
        EXPECT_EQ (model().takeEvents(), juce::Array<juce::int32> (c.events.data(), (int) c.events.size()));

        std::vector<std::pair<int, float>> changes;

        for (const auto& change : model().getHandlerComp().takeChanges())
            changes.emplace_back (change.hostIndex, change.value);

        EXPECT_EQ (changes, c.hostChanges);
    }
}

TEST_F (LinkTest, TouchSurfaceControllersGoToTheirHostParameters)
{
    // The controller numbers come with the program that the host loads.
    const auto assignTouchX = [&] (int controller)
    {
        auto record = model().getEditHolder().getProgram (0);
        record.set (83, (juce::int16) controller);
        model().getEditHolder().storeProgram (0, record);
        model().hostProgram = 0;
        synth.clearReceived();
        model().loadCurrentProgram();
        heard (1);
        synth.clearReceived();
    };

    struct Case
    {
        const char* what;
        // A controller of 0 counts as no assignment, just like none at all.
        int controller;   // -1: none assigned yet
        std::vector<Bytes> sent;
    };

    // The cases run in order on shared state: the first relies on nothing having been assigned
    // yet, and the last replaces the assignment of 12 with 0.
    const Case cases[] =
    {
        { "none assigned",        -1, {} },
        { "controller 12",        12, { { 0xb0, 12, 45 } } },
        { "controller 0: none",   0,  {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        if (c.controller >= 0)
            assignTouchX (c.controller);

        // Sends value 45 for parameter 69, which goes out only on the assigned controller, if any.
        model().sendParameterToSynth (69, 45);
        EXPECT_EQ (heardWhenQuiet(), c.sent);
    }

    // From the synthesizer, the assigned controller goes to host parameter 52.
    assignTouchX (5);
    model().getHandlerComp().takeChanges();
    // Controller 5 with value 64 on channel 1, matching the assignment just made.
    model().handleIncomingMidiMessage (nullptr, juce::MidiMessage::controllerEvent (1, 5, 64));

    const auto changes = model().getHandlerComp().takeChanges();
    ASSERT_EQ (changes.size(), 1);
    EXPECT_EQ (changes[0].hostIndex, 52);
    // The controller value is scaled to the host's range as 64/127.
    EXPECT_FLOAT_EQ (changes[0].value, 64.0f / 127.0f);
}

TEST_F (LinkTest, SysexIsJoinedFromPartsAndAnEndlessOneIsDropped)
{
    const auto dump = programDumpOf (factoryProgram (4, 0, 3), 3);
    const auto* bytes = static_cast<const juce::uint8*> (dump.getData());
    // Delivers bytes through the MIDI input handler, as the input thread would, so the parts go
    // through the reassembly buffer.
    const auto deliver = [&] (const juce::uint8* data, int size) { model().handleIncomingMidiMessage (nullptr, juce::MidiMessage (data, size)); };
    const auto sysexCount = [&]
    {
        const auto posted = model().takeEvents();
        return (int) std::count_if (posted.begin(), posted.end(), [] (auto w) { return PackedMidiEvent::kindOf (w) == Kind::sysexReceived; });
    };

    // The dump arrives in three parts (50 bytes, 50 bytes, the rest) and must be joined into one
    // sysex.
    deliver (bytes, 50);
    deliver (bytes + 50, 50);
    deliver (bytes + 100, (int) dump.getSize() - 100);
    EXPECT_EQ (sysexCount(), 1);
    EXPECT_EQ (model().getBank (0)->getProgram (3), factoryProgram (4, 0, 3));

    // A part that arrives while no message is pending is dropped.
    deliver (bytes + 100, (int) dump.getSize() - 100);
    EXPECT_EQ (sysexCount(), 0);

    // A message that never ends is dropped once it outgrows the buffer, and the
    // end that finally comes finds nothing to complete.
    const juce::uint8 start[] = { 0xf0, 0x04, 0x01, 0x00 };
    deliver (start, 4);
    // The start message plus 1024*(maxSysexBytes/1024+1) bytes of filler always exceeds
    // maxSysexBytes, whatever its value.
    const std::vector<juce::uint8> filler (1024, 0x11);

    for (int i = 0; i < MidiCntrState::maxSysexBytes / 1024 + 1; ++i)
        deliver (filler.data(), (int) filler.size());

    const juce::uint8 end[] = { 0x11, 0x11, 0x11, 0xf7 };
    deliver (end, 4);
    EXPECT_EQ (sysexCount(), 0);

    // After dropping the endless message, the input must still accept a complete dump.
    deliver (bytes, (int) dump.getSize());
    EXPECT_EQ (sysexCount(), 1);
}

TEST_F (LinkTest, KeyboardNotesGoToTheSynthAndTheHost)
{
    struct Case
    {
        // A keyboard note given as on or off, channel, note and velocity, with the messages the
        // synthesizer must receive and the single message, if any, the host's next block must
        // carry.
        const char* what;
        bool on;
        int channel, note, velocity;
        std::vector<Bytes> toSynth;
        Bytes toHost;
    };

    // Velocity 300 is clamped to 127. Channel 17 goes only to the host, which receives status
    // 0x9f. Note 128 is out of range and produces nothing on either side.
    const Case cases[] =
    {
        { "note-on",                    true,  1,  60, 100, { { 0x90, 60, 100 } }, { 0x90, 60, 100 } },
        { "velocity clamped",           true,  2,  61, 300, { { 0x91, 61, 127 } }, { 0x91, 61, 127 } },
        { "note-off",                   false, 1,  60, 0,   { { 0x80, 60, 0 } },   { 0x80, 60, 0 } },
        { "channel 17: host only",      true,  17, 62, 90,  {},                    { 0x9f, 62, 90 } },
        { "note 128: nothing",          true,  1,  128, 90, {},                    {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        synth.clearReceived();

        if (c.on)
            model().sendKeyboardNoteOn (c.channel, c.note, c.velocity, true);
        else
            model().sendKeyboardNoteOff (c.channel, c.note, true);

        EXPECT_EQ (c.toSynth.empty() ? heardWhenQuiet() : heard (c.toSynth.size()), c.toSynth);

        juce::MidiBuffer block, toSynth;
        // Takes the queued notes into a 512-sample host block; toSynth is a separate buffer that
        // this test does not check.
        model().processHostMidi (block, 512, toSynth);
        // At most one message per case, since each case queues one note.
        ASSERT_EQ (block.getNumEvents(), c.toHost.empty() ? 0 : 1);

        for (const auto metadata : block)
            EXPECT_EQ (Bytes (metadata.data, metadata.data + metadata.numBytes), c.toHost);
    }
}

// Stamps are 64-bit milliseconds, so queue order never breaks at 2^31 or 2^32. A note is kept only
// if it is at most 500 ms older than the latest stamp added.
TEST (HostNoteQueue, StampsDoNotWrapAndNotesOlderThan500MsGo)
{
    struct Case
    {
        const char* what;
        std::vector<juce::int64> stamps;
        std::vector<juce::int64> kept;
    };

    constexpr juce::int64 wrap32 = juce::int64 (1) << 31;

    // 1000 and 1500 are exactly 500 apart and both stay, while 1000 and 1501 are 501 apart and the
    // older goes. Across 2^32, the oldest note is 605 ms before the latest and goes, while the
    // other two are 10 ms apart and stay.
    const Case cases[] =
    {
        { "within 500 ms",                 { 1000, 1200, 1500 },                        { 1000, 1200, 1500 } },
        { "one past 500 ms",               { 1000, 1501 },                              { 1501 } },
        { "across 2^31 ms (24.8 days)",    { wrap32 - 10, wrap32 + 10 },                { wrap32 - 10, wrap32 + 10 } },
        { "across 2^32 ms (49.7 days)",    { 2 * wrap32 - 600, 2 * wrap32 - 5, 2 * wrap32 + 5 }, { 2 * wrap32 - 5, 2 * wrap32 + 5 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        HostNoteQueue queue;

        for (auto stamp : c.stamps)
            queue.add (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), stamp);

        std::vector<juce::int64> kept;

        // Collects the stamps the queue still holds, in queue order.
        for (const auto& e : queue.getEvents())
            kept.push_back (e.stampMs);

        EXPECT_EQ (kept, c.kept);
    }
}

//==============================================================================
TEST_F (LinkTest, TheAudioBlockForwardsHostMidiAndSendsTheClock)
{
    struct Case
    {
        // Whether clock output is on, the host MIDI fed into the first block, and the channel
        // messages that must reach the synthesizer.
        const char* what;
        bool clockOutput;
        std::vector<Bytes> hostMidi;
        std::vector<Bytes> forwarded;
    };

    // Notes and the modulation wheel are forwarded from host MIDI, while controller 19 (a sound
    // parameter) is held back.
    const Case cases[] =
    {
        { "notes and the modulation wheel go on; sound controllers do not", false,
          { { 0x91, 60, 100 }, { 0xb1, 19, 5 }, { 0xb1, 1, 7 }, { 0x81, 60, 0 } },
          { { 0x91, 60, 100 }, { 0xb1, 1, 7 }, { 0x81, 60, 0 } } },
        { "with the clock on, timing clocks come too", true, { { 0x90, 61, 90 } }, { { 0x90, 61, 90 } } },
    };

    // A playing transport at 120 bpm from position 0, so the clock has beats to follow.
    ScriptedPlayHead transport;
    transport.position.setBpm (120.0);
    transport.position.setPpqPosition (0.0);
    transport.position.setIsPlaying (true);
    processor->setPlayHead (&transport);
    processor->setPlayConfigDetails (2, 2, 44100.0, 512);
    juce::AudioBuffer<float> audio (2, 512);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        model().clockOutput = c.clockOutput;
        // Prepares again after changing clockOutput, since the setting takes effect only here.
        processor->prepareToPlay (44100.0, 512);   // where the clock takes the setting
        synth.clearReceived();

        for (int block = 0; block < 8; ++block)
        {
            juce::MidiBuffer midi;

            // Host MIDI is sent only in the first of the 8 blocks.
            if (block == 0)
                for (const auto& m : c.hostMidi)
                    midi.addEvent (toBlock (m).getData(), (int) m.size(), 0);

            processor->processBlock (audio, midi);
            // At 120 bpm, 2 beats pass per second, so a 512-sample block at 44100 Hz advances
            // 512*2/44100, about 0.0232 quarter notes.
            transport.position.setPpqPosition (*transport.position.getPpqPosition() + 512.0 * 2.0 / 44100.0);
        }

        std::vector<Bytes> channelMessages;
        int clocks = 0;

        // Counts 0xf8 timing clocks and keeps channel messages (status below 0xf0); any other
        // system messages are ignored.
        for (const auto& m : heardWhenQuiet())
        {
            if (m.front() == 0xf8)
                ++clocks;
            else if (m.front() < 0xf0)
                channelMessages.push_back (m);
        }

        EXPECT_EQ (channelMessages, c.forwarded);
        // Clocks must appear if and only if clock output is on.
        EXPECT_EQ (clocks > 0, c.clockOutput);
    }

    // Releases the processor and detaches the local transport before it goes out of scope.
    processor->releaseResources();
    processor->setPlayHead (nullptr);
}

TEST_F (LinkTest, LoadingTheCurrentHostProgramSendsItToTheSynth)
{
    const auto program = factoryProgram (4, 5, 9);
    model().getEditHolder().storeProgram (17, program);
    // Makes slot 17 the host's current program before loading it.
    model().hostProgram = 17;

    model().loadCurrentProgram();

    ASSERT_TRUE (waitUntil ([&] { return packProgram (synth.getEditBuffer()) == packProgram (program); }));
    // The load sends exactly one message, the edit-buffer dump built from the current edit
    // program.
    EXPECT_EQ (heard (1).front(), toBytes (model().getEditHolder().buildEditBufferDump (0)));
}

// Saves the state with program 12 current, wipes the bank and switches program, then restores the
// saved chunk; the synthesizer must get the saved sound back.
TEST_F (LinkTest, RestoringABankChunkSendsTheSavedSoundToTheSynth)
{
    const auto program = factoryProgram (4, 2, 30);
    model().getEditHolder().storeProgram (12, program);
    processor->setCurrentProgram (12);

    juce::MemoryBlock chunk;
    processor->getStateInformation (chunk);
    model().getEditHolder().initialiseBank();
    processor->setCurrentProgram (0);
    // The synthesizer must first lose the program, or the final wait would pass without the
    // restore doing anything.
    ASSERT_TRUE (waitUntil ([&] { return packProgram (synth.getEditBuffer()) != packProgram (program); }));

    processor->setStateInformation (chunk.getData(), (int) chunk.getSize());

    EXPECT_TRUE (waitUntil ([&] { return packProgram (synth.getEditBuffer()) == packProgram (program); }));
}

TEST_F (LinkTest, HostNotesSpreadOverTheBlockAcrossTheCountersWrap)
{
    // Stamps 2^31-5 and 2^31+5 are 10 ms apart and straddle 2^31.
    constexpr juce::int64 wrap31 = juce::int64 (1) << 31;

    model().queueNoteForHost (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), wrap31 - 5);
    model().queueNoteForHost (juce::MidiMessage::noteOff (1, 60), wrap31 + 5);

    juce::MidiBuffer midi, toSynth;
    model().processHostMidi (midi, 512, toSynth);

    std::vector<int> positions;

    for (const auto metadata : midi)
        positions.push_back (metadata.samplePosition);

    // Within the 512-sample block, the earlier note-on lands at sample 0 and the note-off later at
    // 465, keeping their order across the 2^31 boundary.
    EXPECT_EQ (positions, (std::vector<int> { 0, 465 }));
}

TEST_F (LinkTest, AnAnswerDuringTheConnectionCheckWritesTheSettingsAtOnce)
{
    // The same answer is tried with the connection check closed and then open.
    for (auto checkOpen : { false, true })
    {
        SCOPED_TRACE (checkOpen ? "check open" : "check closed");
        const auto text = juce::String ("marked ") + (checkOpen ? "open" : "closed");
        model().connectionCheckOpen = checkOpen;
        // Changes setting 42 to a text unique to this round, so an older file on disk cannot
        // match.
        model().setSetting (42, text);
        // Clears events collected earlier so the wait below needs this round's dump-taken event.
        events.clear();

        model().requestEditBuffer();
        ASSERT_TRUE (collectEventsUntil (Kind::editBufferDumpTaken));

        // The answer writes the new text to the settings file only while the check is open; with
        // it closed, the file on disk keeps its older contents.
        EXPECT_EQ (settingsOnDisk()[42] == text, checkOpen);
    }
}
