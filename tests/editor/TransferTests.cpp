#include "TransferTesting.h"

using namespace Heard;

namespace
{
    std::vector<ProgramRecord> programsOf (const AutoBank& bank)
    {
        std::vector<ProgramRecord> programs;

        for (int slot = 0; slot < 128; ++slot)
            programs.push_back (bank.getProgram (slot));

        return programs;
    }

    std::vector<ProgramRecord> programsOf (const SimulatedSynth& synth, int bank)
    {
        std::vector<ProgramRecord> programs;

        for (int slot = 0; slot < 128; ++slot)
            programs.push_back (synth.getProgram (bank, slot));

        return programs;
    }

    /** The slots of a bank that hold neither what a transfer brought, in its first
        numBrought slots, nor what they held before, in the rest. */
    int wrongSlots (const std::vector<ProgramRecord>& bank, const std::vector<ProgramRecord>& brought, int numBrought,
                    const std::vector<ProgramRecord>& before)
    {
        int wrong = 0;

        for (size_t slot = 0; slot < bank.size(); ++slot)
            wrong += bank[slot] != ((int) slot < numBrought ? brought[slot] : before[slot]) ? 1 : 0;

        return wrong;
    }

    /** A bank and a program the host selects while a bank transfer runs. */
    struct HostSelectionCase
    {
        const char* what;
        bool throughMidi, cancel;
        int hostBank, hostProgram;
    };
}

class TransferTest : public EditorTest
{
protected:
    TransferTest()
    {
        heardWhenQuiet();
        synth.clearReceived();
    }

    bool transferFlagsClear()
    {
        return ! model().transferActive && ! model().receivingBank && ! model().transferTimerOn
            && model().transferMode == TransferMode::none;
    }

    /** Starts a transmit and takes its pacing over: each step() is one tick. */
    void startTransmit (int mode, int bank)
    {
        hub().startBankTransfer (mode, bank);
        hub().getAppBar().stopTimer();
    }

    void step (int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i)
            hub().transferTimerStep();
    }

    void clickCancel()
    {
        ASSERT_NE (hub().getProgressBox(), nullptr);
        clickButton (*hub().getProgressBox()->cancelButton);
    }

    /** The host selects a bank and a program: by automating its bank and program
        parameters, or in its MIDI, with a bank select and a program change. */
    void hostSelects (bool throughMidi, int bank, int program)
    {
        if (! throughMidi)
        {
            processor->setParameter (HostParameter::bank, (float) bank / 6.0f);
            processor->setParameter (HostParameter::program, (float) program / 127.0f);
            return;
        }

        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 0, 0), 0);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 32, bank), 1);
        midi.addEvent (juce::MidiMessage::programChange (1, program), 2);
        juce::AudioBuffer<float> audio (2, 256);
        audio.clear();
        processor->processBlock (audio, midi);
    }

    /** Where the tests of the host's selection start: F:004 on the synthesizer and in
        the model, and nothing heard yet. */
    void startOnF004()
    {
        model().selectProgram (5, 3, true, false);
        ASSERT_TRUE (waitUntil ([this] { return synth.getCurrentBank() == 5 && synth.getCurrentProgram() == 3; }));
        heardWhenQuiet();
        synth.clearReceived();
    }

    /** Once the transfer has ended and the link is quiet: the host's selection went out
        last of all, and the synthesizer, the model, the edit buffer and the display are
        on it. */
    void expectOnTheHostsSelection (const std::vector<Bytes>& heardAll, const HostSelectionCase& c)
    {
        ASSERT_GE (heardAll.size(), 2u);
        EXPECT_EQ (std::vector<Bytes> (heardAll.end() - 2, heardAll.end()), (std::vector<Bytes> { controller (32, c.hostBank), programChange (c.hostProgram) }));
        EXPECT_EQ (synth.getCurrentBank(), c.hostBank);
        EXPECT_EQ (synth.getCurrentProgram(), c.hostProgram);

        EXPECT_EQ (model().currentBank, c.hostBank);
        EXPECT_EQ (model().currentProgram, c.hostProgram);
        EXPECT_EQ (model().getEditHolder().getEditProgram(), model().getBank (c.hostBank)->getProgram (c.hostProgram));
        deliverPostedMessages();
        EXPECT_EQ (panel().lcd->bankAndProgramText, LCD_Comp::formatBankAndProgram (c.hostBank, c.hostProgram));
        EXPECT_TRUE (transferFlagsClear());
    }
};

//==============================================================================
TEST_F (TransferTest, ReceivingBankCAsksForEachProgramAfterTheLastAnswerAndReturnsToTheSavedBank)
{
    model().currentProgram = 17;
    hub().startBankTransfer (TransferMode::receiveBank, 2);

    auto* box = hub().getProgressBox();
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (takesEveryClick (hub(), *box));
    EXPECT_FALSE (box->isCurrentlyModal());
    EXPECT_TRUE (box->cancelButton->isVisible());

    ASSERT_TRUE (waitUntil ([this] { return hub().getProgressBox() == nullptr; }));

    std::vector<Bytes> expected { controller (0, 0), controller (32, 2) };

    for (int program = 0; program < 128; ++program)
        expected.push_back (programRequest (program));

    expected.insert (expected.end(), { controller (0, 0), controller (32, 0), programChange (17) });
    EXPECT_EQ (heardWhenQuiet(), expected);

    EXPECT_EQ (programsOf (*model().getBank (2)), programsOf (synth, 2));
    EXPECT_TRUE (transferFlagsClear());
    EXPECT_EQ (model().currentBank, 2) << "the model keeps the bank it received";
    EXPECT_EQ (synth.getCurrentBank(), 0);
}

TEST_F (TransferTest, AReceiveThatIsNoLongerAnsweredWaitsForCancelAndKeepsWhatCame)
{
    const auto before = programsOf (*model().getBank (2));

    SimulatedSynth::Faults faults;
    faults.answerLimit = 40;
    synth.setFaults (faults);

    hub().startBankTransfer (TransferMode::receiveBank, 2);
    ASSERT_TRUE (waitUntil ([this] { return synth.getNumRequests() == 41; }));
    heardWhenQuiet();   // the last answer came and was taken in: nothing can step the receive on

    ASSERT_NE (hub().getProgressBox(), nullptr) << "no time-out";
    EXPECT_EQ (hub().getProgressBox()->getText(), "C:40");
    EXPECT_EQ (hub().getProgressBox()->getValue(), 39);
    EXPECT_EQ (synth.getNumRequests(), 41);

    clickCancel();
    EXPECT_EQ (hub().getProgressBox(), nullptr);
    EXPECT_TRUE (transferFlagsClear());

    const auto after = programsOf (*model().getBank (2));
    const auto synths = programsOf (synth, 2);

    for (int slot = 0; slot < 128; ++slot)
        EXPECT_EQ (after[(size_t) slot], slot < 40 ? synths[(size_t) slot] : before[(size_t) slot]) << slot;

    const auto restore = only (heardWhenQuiet(), [] (const Bytes& m) { return ! isSysex (m); });
    EXPECT_EQ (restore, (std::vector<Bytes> { controller (0, 0), controller (32, 2), controller (0, 0), controller (32, 0), programChange (0) }));
}

TEST_F (TransferTest, AReceiveShowsEachProgramAsBankLetterAndNumber)
{
    SimulatedSynth::Faults silent;
    silent.silent = true;
    synth.setFaults (silent);
    hub().startBankTransfer (TransferMode::receiveBank, 2);

    struct Case { int bank, program; const char* text; };
    const Case cases[] = { { 2, 0, "C:1" }, { 2, 11, "C:12" }, { 2, 127, "C:128" }, { 6, 63, "G:64" } };

    for (const auto& c : cases)
    {
        model().postPackedEvent (PackedMidiEvent::make (PackedMidiEvent::bankProgramStored, c.bank * 256 + c.program));
        ASSERT_TRUE (deliverPostedMessages());
        ASSERT_NE (hub().getProgressBox(), nullptr);
        EXPECT_EQ (hub().getProgressBox()->getText(), c.text);
        EXPECT_EQ (hub().getProgressBox()->getValue(), c.program);
    }
}

//==============================================================================
TEST_F (TransferTest, TransmittingAllBanksSendsBanksAToGEachAfterItsBankSelect)
{
    // The synthesizer's banks start out unlike the plug-in's.
    ASSERT_NE (programsOf (synth, 3), programsOf (*model().getBank (3)));
    model().currentProgram = 4;

    startTransmit (TransferMode::transmitAllBanks, 0);
    ASSERT_NE (hub().getProgressBox(), nullptr);
    EXPECT_TRUE (model().transferTimerOn);

    step (7 * 128 - 1);
    EXPECT_EQ (hub().getProgressBox()->getText(), "G:127");
    step();
    EXPECT_EQ (hub().getProgressBox(), nullptr) << "finished after G:128";
    EXPECT_TRUE (transferFlagsClear());

    std::vector<Bytes> expected;

    for (int bank = 0; bank < 7; ++bank)
    {
        expected.insert (expected.end(), { controller (0, 0), controller (32, bank) });

        for (int program = 0; program < 128; ++program)
            expected.push_back (programDump (*model().getBank (bank), program));
    }

    expected.insert (expected.end(), { controller (0, 0), controller (32, 0), programChange (4) });

    // 896 dumps take a real MIDI port some 45 seconds to write.
    EXPECT_EQ (heard (expected.size(), 60000), expected);

    for (int bank = 0; bank < 7; ++bank)
        EXPECT_EQ (programsOf (synth, bank), programsOf (*model().getBank (bank))) << bank;

    EXPECT_EQ (model().currentBank, 6) << "the model keeps the last bank transferred";
}

TEST_F (TransferTest, ABankSelectFromTheSynthMidTransmitChangesNothingSent)
{
    startTransmit (TransferMode::transmitBank, 1);
    step (50);

    synth.send (juce::MidiMessage::controllerEvent (1, 32, 5));
    ASSERT_TRUE (waitUntil ([this] { return model().currentBank == 5; }));

    step (78);
    EXPECT_EQ (hub().getProgressBox(), nullptr);

    const auto dumps = only (heardWhenQuiet(), isSysex);
    ASSERT_EQ (dumps.size(), 128u);

    for (int program = 0; program < 128; ++program)
        EXPECT_EQ (dumps[(size_t) program], programDump (*model().getBank (1), program)) << program;
}

TEST_F (TransferTest, ATickDeliveredAfterCancelOrTheFinishSendsNothing)
{
    startTransmit (TransferMode::transmitBank, 0);
    step (3);
    clickCancel();
    EXPECT_EQ (hub().getProgressBox(), nullptr);
    EXPECT_TRUE (transferFlagsClear());
    heardWhenQuiet();
    synth.clearReceived();

    // A tick that was queued before the CANCEL arrives after it.
    hub().getAppBar().timerCallback();
    step();
    EXPECT_TRUE (heardWhenQuiet().empty());

    startTransmit (TransferMode::transmitBank, 0);
    step (128);
    ASSERT_EQ (hub().getProgressBox(), nullptr);
    heardWhenQuiet();
    synth.clearReceived();

    step();
    EXPECT_TRUE (heardWhenQuiet().empty()) << "no repeated finish";
}

TEST_F (TransferTest, WithTheOutputClosedATransmitSendsNothingAndEndsAfter128Ticks)
{
    ports().closeDevice (false, ports().getSelectedOutput());
    startTransmit (TransferMode::transmitAllBanks, 0);

    step (128);
    ASSERT_NE (hub().getProgressBox(), nullptr);
    EXPECT_EQ (hub().getProgressBox()->getValue(), 0) << "no progress shown";
    step();
    EXPECT_EQ (hub().getProgressBox(), nullptr);
    EXPECT_TRUE (transferFlagsClear());
}

TEST_F (TransferTest, ATransferStartsOnlyForABankOfTheModelAndOnlyOneAtATime)
{
    for (const auto bank : { -1, 8, 20 })
    {
        hub().startBankTransfer (TransferMode::receiveBank, bank);
        EXPECT_EQ (hub().getProgressBox(), nullptr) << bank;
    }

    hub().startBankTransfer (77, 0);
    EXPECT_EQ (hub().getProgressBox(), nullptr);

    startTransmit (TransferMode::transmitBank, 3);
    auto* first = hub().getProgressBox();
    hub().startBankTransfer (TransferMode::receiveBank, 4);
    hub().startAutomationSend();
    EXPECT_EQ (hub().getProgressBox(), first);
    EXPECT_EQ (model().transferMode, TransferMode::transmitBank);
    EXPECT_FALSE (model().receivingBank);
    EXPECT_EQ (model().transferBank, 3);
    hub().finishTransfer();

    // Nor while an automation send waits for its first tick.
    hub().startAutomationSend();
    hub().startBankTransfer (TransferMode::receiveBank, 4);
    EXPECT_EQ (hub().getProgressBox(), nullptr);
    EXPECT_FALSE (model().receivingBank);
}

//==============================================================================
TEST_F (TransferTest, TheAutomationSendGivesTheHostEachValueOnceInOrderAndTheSynthNothing)
{
    // Release on, in the model and on its knob.
    model().setProgramValue (67, 1);
    hub().refreshProgramDisplay();
    deliverPostedMessages();
    host.clear();

    hub().startAutomationSend();
    hub().getAppBar().stopTimer();
    EXPECT_TRUE (model().transferTimerOn);

    step();
    ASSERT_NE (hub().getProgressBox(), nullptr) << "the box opens on the first tick";
    EXPECT_FALSE (hub().getProgressBox()->cancelButton->isVisible());

    step (155);
    deliverPostedMessages();
    ASSERT_NE (hub().getProgressBox(), nullptr);
    EXPECT_EQ (hub().getProgressBox()->getValue(), 102);
    step();
    EXPECT_EQ (hub().getProgressBox(), nullptr) << "closed on the 157th tick";
    EXPECT_TRUE (transferFlagsClear());
    deliverPostedMessages();

    std::vector<int> values;

    for (const auto& call : host.calls())
        if (call.what == 'v')
            values.push_back (call.index);

    std::vector<int> expected (52);
    std::iota (expected.begin(), expected.end(), 0);
    EXPECT_EQ (values, expected);
    EXPECT_TRUE (host.has (50, 1.0f)) << "value 67 carries the Release knob";

    EXPECT_TRUE (heardWhenQuiet().empty());
}

//==============================================================================
TEST_F (TransferTest, WritingToC006StoresItThereInTheModelAndTheSynthOnly)
{
    const auto synthA006 = synth.getProgram (0, 5);
    auto& editBuffer = model().getEditHolder();
    editBuffer.setEditProgram (model().getBank (4)->getProgram (9));

    hub().writeProgramToSlot (editBuffer.getEditProgram(), "Warm", 5, 2, 5);

    const auto written = editBuffer.getEditProgram();
    EXPECT_EQ (editBuffer.getEditBufferName().trimEnd(), "Warm");
    EXPECT_EQ (editBuffer.getEditCategory(), 5);
    EXPECT_EQ (model().getBank (2)->getProgram (5), written);

    const std::vector<Bytes> expected { controller (0, 0), controller (32, 2), programDump (*model().getBank (2), 5),
                                        controller (0, 0), controller (32, 0) };
    EXPECT_EQ (heard (expected.size()), expected);
    EXPECT_EQ (heardWhenQuiet(), expected) << "and no program change";

    EXPECT_EQ (synth.getProgram (2, 5), written);
    EXPECT_EQ (synth.getProgram (0, 5), synthA006);
    EXPECT_EQ (synth.getCurrentBank(), model().currentBank);
    EXPECT_EQ (panel().lcd->name.trimEnd(), "Warm") << "the display shows what was written";
}

//==============================================================================
TEST_F (TransferTest, CancellingAReceiveAtAnyMomentStoresNoProgramOfAnotherBank)
{
    struct Case
    {
        const char* what;
        int answersBeforeCancel, answerDelayMs;
    };

    const Case cases[] =
    {
        { "at once, immediate synthesizer",              0,  0 },
        { "after a few answers, immediate synthesizer",  3,  0 },
        { "after many answers, immediate synthesizer",   40, 0 },
        { "at once, slower synthesizer",                 0,  2 },
        { "after a few answers, slower synthesizer",     3,  2 },
        { "after many answers, slower synthesizer",      40, 2 },
    };

    constexpr int bankC = 2, runsPerCase = 12;
    const auto before = model().getBank (bankC)->getBankImage();
    const auto received = programsOf (synth, bankC);

    // The synthesizer returns to bank A, whose programs would be the foreign ones.
    for (int slot = 0; slot < 128; ++slot)
        ASSERT_NE (synth.getProgram (0, slot), received[(size_t) slot]) << slot;

    for (const auto& c : cases)
    {
        for (int run = 0; run < runsPerCase; ++run)
        {
            SCOPED_TRACE (juce::String (c.what) + ", run " + juce::String (run));

            SimulatedSynth::Faults faults;
            faults.answerDelayMs = c.answerDelayMs;
            synth.setFaults (faults);

            auto& bank = *model().getBank (bankC);
            bank.setBankImage (before.getData(), before.getSize());
            model().currentBank = 0;
            const auto editBefore = model().getEditHolder().getEditProgram();
            const auto requestsBefore = synth.getNumRequests();
            synth.clearReceived();

            hub().startBankTransfer (TransferMode::receiveBank, bankC);

            ASSERT_TRUE (spinUntil ([&] { return synth.getNumRequests() - requestsBefore > c.answersBeforeCancel; }));

            // On a busy machine the whole bank may come first; what follows holds then too.
            const auto cancelled = hub().getProgressBox() != nullptr;

            if (cancelled)
                clickCancel();

            // The synthesizer is sent back to bank A; then whatever it still answers arrives.
            ASSERT_TRUE (waitUntil ([this] { return ! only (heard (0), isProgramChange).empty(); }));
            const auto traffic = heardWhenQuiet();
            const auto restore = std::find (traffic.begin() + 2, traffic.end(), controller (32, 0));
            ASSERT_NE (restore, traffic.end());
            EXPECT_TRUE (std::none_of (restore, traffic.end(), isSysex)) << "a request after the synthesizer was sent back";
            EXPECT_EQ (synth.getCurrentBank(), 0);

            // What was received before CANCEL stays; every other slot is as it was.
            AutoBank original (bankC);
            original.setBankImage (before.getData(), before.getSize());
            int slot = 0;

            while (slot < 128 && bank.getProgram (slot) == received[(size_t) slot])
                ++slot;

            for (; slot < 128; ++slot)
                ASSERT_EQ (bank.getProgram (slot), original.getProgram (slot)) << "slot " << slot;

            // Cancelled, the model goes where the synthesizer returns to, loaded.
            const auto editAfter = cancelled ? model().getBank (0)->getProgram (model().currentProgram) : editBefore;
            EXPECT_EQ (model().getEditHolder().getEditProgram(), editAfter) << "an answer after CANCEL was taken in";
            EXPECT_TRUE (transferFlagsClear());
        }
    }
}

//==============================================================================
TEST_F (TransferTest, ClosingTheEditorMidReceiveEndsTheReceiveAndKeepsWhatCame)
{
    SimulatedSynth::Faults slow;
    slow.answerDelayMs = 2;
    synth.setFaults (slow);

    constexpr int bankD = 3;
    const auto before = programsOf (*model().getBank (bankD));
    model().currentProgram = 9;
    hub().startBankTransfer (TransferMode::receiveBank, bankD);
    ASSERT_TRUE (waitUntil ([this] { return synth.getNumRequests() > 10; }));

    editor.reset();
    EXPECT_TRUE (transferFlagsClear());

    // The synthesizer returns to the bank it had and is asked for nothing more.
    ASSERT_TRUE (waitUntil ([this] { return ! only (heard (0), isProgramChange).empty(); }));
    const auto heardNow = heardWhenQuiet();
    const auto channelMessages = only (heardNow, [] (const Bytes& m) { return ! isSysex (m); });
    EXPECT_EQ (channelMessages, (std::vector<Bytes> { controller (0, 0), controller (32, bankD), controller (0, 0), controller (32, 0), programChange (9) }));
    EXPECT_TRUE (isProgramChange (heardNow.back())) << "no request after the synthesizer was sent back";
    EXPECT_EQ (synth.getCurrentBank(), 0);

    const auto requests = synth.getNumRequests();
    const auto after = programsOf (*model().getBank (bankD));
    const auto synths = programsOf (synth, bankD);
    int received = 0;

    while (received < 128 && after[(size_t) received] == synths[(size_t) received])
        ++received;

    EXPECT_GE (received, 10);

    for (int slot = received; slot < 128; ++slot)
        EXPECT_EQ (after[(size_t) slot], before[(size_t) slot]) << slot;

    // A program dump the synthesizer sends later is a single program, not part of a receive.
    synth.sendProgramDump (40);
    ASSERT_TRUE (waitUntil ([this] { return model().currentProgram == 40; }));
    heardWhenQuiet();
    EXPECT_EQ (model().getEditHolder().getEditProgram(), synth.getProgram (0, 40));
    EXPECT_EQ (synth.getNumRequests(), requests) << "no chain of requests";

    // A new editor shows no progress box, and an end of receive that the closed one
    // left queued sends nothing.
    synth.clearReceived();
    model().postPackedEvent (PackedMidiEvent::make (PackedMidiEvent::bankReceiveFinished, 0));
    editor = openEditorWithoutAbout (*processor);
    model().postPackedEvent (PackedMidiEvent::make (PackedMidiEvent::sysexReceived, 0));
    ASSERT_TRUE (deliverPostedMessages());

    EXPECT_EQ (hub().getProgressBox(), nullptr);
    EXPECT_TRUE (heardWhenQuiet().empty());
    EXPECT_EQ (synth.getCurrentBank(), 0);
}

// The MIDI-input thread is held in the middle of a receive's step, between taking in
// an answer and sending what comes next, while the editor ends the receive: the end
// waits for the step, so nothing the step sends follows the synthesizer's return.
TEST_F (TransferTest, EndingAReceiveMidStepSendsTheSynthBackOnlyAfterTheStepsRequests)
{
    struct Case
    {
        const char* what;
        int mode, bank;
        bool atBankChange;   // held as it selects the next bank, else as it asks for a program
        bool closeEditor;
    };

    const Case cases[] =
    {
        { "CANCEL in the middle of a bank",          TransferMode::receiveBank,     2, false, false },
        { "CANCEL at the change to the next bank",   TransferMode::receiveAllBanks, 0, true,  false },
        { "closing in the middle of a bank",         TransferMode::receiveBank,     2, false, true },
        { "closing at the change to the next bank",  TransferMode::receiveAllBanks, 0, true,  true },
    };

    // Long enough for the end to reach the transfer lock while the step holds it.
    constexpr int savedBank = 5, savedProgram = 9, holdLimitMs = 500;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        if (editor == nullptr)
            editor = openEditorWithoutAbout (*processor);

        heardWhenQuiet();
        model().currentBank = savedBank;
        model().currentProgram = savedProgram;
        const auto savedBankBefore = model().getBank (savedBank)->getBankImage();
        const auto requestsBefore = synth.getNumRequests();
        synth.clearReceived();

        devices.holdInputThread ([this, c, requestsBefore]
        {
            return c.atBankChange ? model().transferBank == c.bank + 1
                                  : synth.getNumRequests() - requestsBefore >= 10;
        }, holdLimitMs);

        hub().startBankTransfer (c.mode, c.bank);
        ASSERT_TRUE (waitUntil ([this] { return devices.hasHeldInputThread(); }));
        const auto requestsWhenHeld = synth.getNumRequests();

        if (c.closeEditor)
            editor.reset();
        else
            clickCancel();

        ASSERT_TRUE (waitUntil ([this] { return editor == nullptr || hub().getProgressBox() == nullptr; }));
        devices.releaseInputThread();

        // The held step's request and the synthesizer's return have both reached it,
        // and whatever it answered has arrived.
        ASSERT_TRUE (waitUntil ([&] { return synth.getNumRequests() > requestsWhenHeld; }));
        ASSERT_TRUE (waitUntil ([this] { return ! only (heard (0), isProgramChange).empty(); }));
        const auto traffic = heardWhenQuiet();
        const auto restore = std::find (traffic.begin(), traffic.end(), controller (32, savedBank));
        ASSERT_NE (restore, traffic.end());
        EXPECT_EQ (std::vector<Bytes> (restore, traffic.end()), (std::vector<Bytes> { controller (32, savedBank), programChange (savedProgram) }))
            << "the synthesizer was sent more after it was sent back";

        EXPECT_EQ (synth.getCurrentBank(), savedBank);
        EXPECT_EQ (synth.getCurrentProgram(), savedProgram);
        EXPECT_EQ (model().currentBank, savedBank);
        EXPECT_EQ (model().getEditHolder().getEditProgram(), model().getBank (savedBank)->getProgram (savedProgram))
            << "an answer after the end was taken in";
        EXPECT_EQ (model().getBank (savedBank)->getBankImage(), savedBankBefore);
        EXPECT_TRUE (transferFlagsClear());
    }
}

//==============================================================================
TEST_F (TransferTest, ATransferCutShortLeavesTheModelOnTheBankAndProgramTheSynthReturnsTo)
{
    struct Case
    {
        const char* what;
        std::function<void()> startAndRun;
        bool closeEditor;
        int program;   // where both end, on bank F
    };

    // A receive that gets 20 answers and then waits; a transmit stepped ten times.
    const auto receiveStalling = [this] (int mode, int bank, const juce::String& shown)
    {
        SimulatedSynth::Faults stall;
        stall.answerLimit = 20;
        synth.setFaults (stall);
        hub().startBankTransfer (mode, bank);
        ASSERT_TRUE (waitUntil ([this, shown] { return hub().getProgressBox() != nullptr && hub().getProgressBox()->getText() == shown; }));
    };

    // The user picks program 8 on the synthesizer meanwhile: the open editor shows it on
    // the bank received, and the edit buffer holds it, unlike F:008.
    const auto pickingOnTheSynth = [&]
    {
        receiveStalling (TransferMode::receiveBank, 2, "C:20");
        synth.send (juce::MidiMessage::programChange (1, 7));
        ASSERT_TRUE (waitUntil ([this] { return panel().lcd->bankAndProgramText == "C:008"; }));
        ASSERT_EQ (model().getEditHolder().getEditProgram(), model().getBank (2)->getProgram (7));
        ASSERT_NE (model().getBank (2)->getProgram (7), model().getBank (5)->getProgram (7));
    };

    const Case cases[] =
    {
        { "a bank receive, CANCEL",                  [&] { receiveStalling (TransferMode::receiveBank, 2, "C:20"); },     false, 4 },
        { "a bank receive, closing",                 [&] { receiveStalling (TransferMode::receiveBank, 2, "C:20"); },     true,  4 },
        { "an all-banks receive, CANCEL",            [&] { receiveStalling (TransferMode::receiveAllBanks, 0, "A:20"); }, false, 4 },
        { "a program picked mid-receive, CANCEL",    pickingOnTheSynth,                                                   false, 7 },
        { "a program picked mid-receive, closing",   pickingOnTheSynth,                                                   true,  7 },
        { "a transmit, CANCEL",                      [this] { startTransmit (TransferMode::transmitBank, 3); step (10); }, false, 4 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        if (editor == nullptr)
            editor = openEditorWithoutAbout (*processor);

        // The plug-in and the synthesizer agree on F:005 at the start.
        model().selectProgram (5, 4, true, false);
        ASSERT_TRUE (waitUntil ([this] { return synth.getCurrentBank() == 5 && synth.getCurrentProgram() == 4; }));
        heardWhenQuiet();
        synth.clearReceived();

        c.startAndRun();

        if (c.closeEditor)
            editor.reset();
        else
            clickCancel();

        // The synthesizer is sent back last of all.
        ASSERT_TRUE (waitUntil ([this, &c]
        {
            const auto traffic = heard (0);
            return traffic.size() >= 2 && traffic[traffic.size() - 2] == controller (32, 5) && traffic.back() == programChange (c.program);
        }));

        EXPECT_EQ (synth.getCurrentBank(), 5);
        EXPECT_EQ (synth.getCurrentProgram(), c.program);
        EXPECT_EQ (model().currentBank, 5);
        EXPECT_EQ (model().currentProgram, c.program);

        // The edit buffer holds that program too, so the next edit goes to what plays.
        EXPECT_EQ (model().getEditHolder().getEditProgram(), model().getBank (5)->getProgram (c.program));

        // The open editor and a new one show where both are, with that program's name.
        const auto shown = LCD_Comp::formatBankAndProgram (5, c.program);
        const auto name = model().getBank (5)->getProgramName (c.program).trimEnd();

        if (editor != nullptr)
        {
            deliverPostedMessages();
            EXPECT_EQ (panel().lcd->bankAndProgramText, shown);
            EXPECT_EQ (panel().lcd->name.trimEnd(), name);
        }

        editor.reset();
        editor = openEditorWithoutAbout (*processor);
        EXPECT_EQ (panel().lcd->bankAndProgramText, shown);
        EXPECT_EQ (panel().lcd->name.trimEnd(), name);
    }
}

//==============================================================================
TEST_F (TransferTest, TheProgramAReceiveCutShortWaitedForIsTakenInWhenTheSynthSendsItSecondsLater)
{
    struct Case
    {
        const char* what;
        int mode, bank;
        bool closeEditor;
    };

    const Case cases[] =
    {
        { "a bank receive, CANCEL",       TransferMode::receiveBank,     2, false },
        { "an all-banks receive, CANCEL", TransferMode::receiveAllBanks, 0, false },
        { "a bank receive, closing",      TransferMode::receiveBank,     2, true },
    };

    // The link's clock stands still but where the test moves it, always forward.
    auto nowMs = preciseNowMs();
    constexpr int answered = 40;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        if (editor == nullptr)
            editor = openEditorWithoutAbout (*processor);

        nowMs += 10000.0;
        devices.holdMillisecondCounter (nowMs);
        model().currentBank = 0;
        model().currentProgram = 3;
        const auto requestsBefore = synth.getNumRequests();

        SimulatedSynth::Faults stall;
        stall.answerLimit = answered;
        synth.setFaults (stall);

        // The receive asks for program 40 and gets no answer.
        hub().startBankTransfer (c.mode, c.bank);
        ASSERT_TRUE (waitUntil ([&] { return synth.getNumRequests() - requestsBefore == answered + 1; }));
        ASSERT_TRUE (waitUntil ([this] { return synth.hasSentEverything(); }));

        if (c.closeEditor)
            editor.reset();
        else
            clickCancel();

        // The synthesizer has heard the bank select and program change that send it back.
        heardWhenQuiet();

        // Seconds later the user sends that program from the synthesizer, now on bank A.
        devices.holdMillisecondCounter (nowMs + 3000.0);
        synth.sendProgramDump (answered);
        ASSERT_TRUE (waitUntil ([this] { return synth.hasSentEverything(); }));

        EXPECT_EQ (model().currentProgram, answered);
        EXPECT_EQ (model().getEditHolder().getEditProgram(), synth.getProgram (0, answered));
        EXPECT_EQ (model().getBank (0)->getProgram (answered), synth.getProgram (0, answered));

        if (editor == nullptr)
            editor = openEditorWithoutAbout (*processor);

        deliverPostedMessages();
        EXPECT_EQ (panel().lcd->bankAndProgramText, "A:041");
    }
}

// The synthesizer answers late. A receive of bank C is cancelled after its first
// request and one of bank D started at once; the answer to C's request comes while D
// waits for its own answer to the same request, or once D has been cancelled too.
TEST_F (TransferTest, TheLateAnswerOfACancelledReceiveLandsInNoLaterReceive)
{
    struct Case
    {
        const char* what;
        bool cancelD;
    };

    const Case cases[] =
    {
        { "during the next receive",               false },
        { "after the next receive was cancelled",  true },
    };

    constexpr int bankC = 2, bankD = 3, lateMs = 300;

    // The link's clock stands still but where the test moves it: the answers are never overdue.
    auto nowMs = preciseNowMs();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        nowMs += 10000.0;
        devices.holdMillisecondCounter (nowMs);
        model().currentBank = 0;
        model().currentProgram = 3;
        const auto bankABefore = model().getBank (0)->getBankImage();
        const auto bankDBefore = model().getBank (bankD)->getBankImage();
        const auto requestsBefore = synth.getNumRequests();

        SimulatedSynth::Faults late;
        late.answerDelayMs = lateMs;
        synth.setFaults (late);

        hub().startBankTransfer (TransferMode::receiveBank, bankC);
        ASSERT_TRUE (waitUntil ([&] { return synth.getNumRequests() == requestsBefore + 1; }));
        clickCancel();
        hub().startBankTransfer (TransferMode::receiveBank, bankD);
        ASSERT_TRUE (waitUntil ([&] { return synth.getNumRequests() == requestsBefore + 2; }));

        if (c.cancelD)
        {
            clickCancel();
        }
        else
        {
            // D's answers after the first come sooner, the first two still in order.
            SimulatedSynth::Faults sooner;
            sooner.answerDelayMs = 5;
            synth.setFaults (sooner);
            ASSERT_TRUE (waitUntil ([this] { return hub().getProgressBox() == nullptr; }));
        }

        ASSERT_TRUE (waitUntil ([this] { return synth.hasSentEverything(); }));
        heardWhenQuiet();

        EXPECT_EQ (synth.getNumRequests() - requestsBefore, c.cancelD ? 2 : 1 + 128) << "one chain of requests";

        if (c.cancelD)
            EXPECT_EQ (model().getBank (bankD)->getBankImage(), bankDBefore);
        else
            EXPECT_EQ (programsOf (*model().getBank (bankD)), programsOf (synth, bankD));

        EXPECT_EQ (model().getBank (0)->getBankImage(), bankABefore);
        EXPECT_EQ (model().getEditHolder().getEditProgram(), model().getBank (0)->getProgram (3)) << "a late answer was taken in";
        EXPECT_TRUE (transferFlagsClear());
        EXPECT_EQ (synth.getCurrentBank(), 0);
    }
}

// The host selects a bank and a program while a receive of bank C runs, through its
// parameters or through its own bank select and program change: the synthesizer stays
// on C for the receive, and once the receive has ended or been cancelled it and the
// model go to what the host selected.
TEST_F (TransferTest, TheHostsSelectionDuringAReceiveWaitsForItsEnd)
{
    const HostSelectionCase cases[] =
    {
        { "parameters, the receive finishes",  false, false, 4, 9 },
        { "host MIDI, the receive finishes",   true,  false, 6, 99 },
        { "parameters, CANCEL",                false, true,  3, 40 },
        { "host MIDI, CANCEL",                 true,  true,  0, 0 },
    };

    constexpr int bankC = 2, answeredBeforeCancel = 20, holdLimitMs = 5000;

    processor->prepareToPlay (44100.0, 256);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        startOnF004();
        const auto before = programsOf (*model().getBank (bankC));
        const auto requestsBefore = synth.getNumRequests();

        if (c.cancel)
        {
            SimulatedSynth::Faults stall;
            stall.answerLimit = answeredBeforeCancel;
            synth.setFaults (stall);
            hub().startBankTransfer (TransferMode::receiveBank, bankC);
            ASSERT_TRUE (waitUntil ([this] { return hub().getProgressBox() != nullptr && hub().getProgressBox()->getText() == "C:20"; }));

            hostSelects (c.throughMidi, c.hostBank, c.hostProgram);
            EXPECT_TRUE (only (heardWhenQuiet(), isProgramChange).empty()) << "a selection went out mid-receive";
            EXPECT_EQ (synth.getCurrentBank(), bankC);
            clickCancel();
        }
        else
        {
            // The receive is held in the middle of its step while the host selects.
            synth.setFaults ({});
            devices.holdInputThread ([this, requestsBefore] { return synth.getNumRequests() - requestsBefore >= 10; }, holdLimitMs);
            hub().startBankTransfer (TransferMode::receiveBank, bankC);
            ASSERT_TRUE (waitUntil ([this] { return devices.hasHeldInputThread(); }));

            hostSelects (c.throughMidi, c.hostBank, c.hostProgram);
            devices.releaseInputThread();
            ASSERT_TRUE (waitUntil ([this] { return hub().getProgressBox() == nullptr; }));
        }

        const auto heardAll = heardWhenQuiet();

        // What was received is the synthesizer's bank C; every other slot is as it was.
        EXPECT_EQ (wrongSlots (programsOf (*model().getBank (bankC)), programsOf (synth, bankC),
                               c.cancel ? answeredBeforeCancel : 128, before), 0);
        expectOnTheHostsSelection (heardAll, c);
    }
}

// The synthesizer stores a program dump into the bank it has selected: a bank the host
// selected mid-transmit would take the rest of the bank sent, over its own programs.
TEST_F (TransferTest, TheHostsSelectionDuringATransmitWaitsForItsEnd)
{
    const HostSelectionCase cases[] =
    {
        { "parameters, the transmit finishes",  false, false, 4, 9 },
        { "host MIDI, the transmit finishes",   true,  false, 6, 99 },
        { "parameters, CANCEL",                 false, true,  3, 40 },
    };

    constexpr int bankC = 2, sentBeforeTheHost = 50, sentBeforeCancel = 90;

    processor->prepareToPlay (44100.0, 256);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        startOnF004();
        const auto hostsBankBefore = programsOf (synth, c.hostBank);
        const auto synthsBankCBefore = programsOf (synth, bankC);

        startTransmit (TransferMode::transmitBank, bankC);
        step (sentBeforeTheHost);
        hostSelects (c.throughMidi, c.hostBank, c.hostProgram);
        EXPECT_TRUE (only (heardWhenQuiet(), isProgramChange).empty()) << "a selection went out mid-transmit";
        EXPECT_EQ (synth.getCurrentBank(), bankC);

        const auto numSent = c.cancel ? sentBeforeCancel : 128;
        step (numSent - sentBeforeTheHost);

        if (c.cancel)
            clickCancel();

        ASSERT_EQ (hub().getProgressBox(), nullptr);
        const auto heardAll = heardWhenQuiet();

        // Every dump sent went into bank C, and nowhere else.
        EXPECT_EQ (wrongSlots (programsOf (synth, bankC), programsOf (*model().getBank (bankC)), numSent, synthsBankCBefore), 0);
        EXPECT_EQ (programsOf (synth, c.hostBank), hostsBankBefore);
        expectOnTheHostsSelection (heardAll, c);
    }
}

TEST_F (TransferTest, ClosingTheEditorMidTransmitOrAutomationSendEndsIt)
{
    struct Case
    {
        const char* what;
        std::function<void()> start;
        int ticks;
        std::vector<Bytes> heardAtTheEnd;   // after what the transfer itself sent
    };

    constexpr int bankF = 5;

    const Case cases[] =
    {
        { "transmit", [this] { startTransmit (TransferMode::transmitBank, bankF); }, 10,
          { controller (0, 0), controller (32, 0), programChange (4) } },
        { "automation send", [this] { hub().startAutomationSend(); hub().getAppBar().stopTimer(); }, 7, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        if (editor == nullptr)
            editor = openEditorWithoutAbout (*processor);

        model().currentBank = 0;
        model().currentProgram = 4;
        heardWhenQuiet();
        synth.clearReceived();
        host.clear();

        c.start();
        step (c.ticks);
        ASSERT_NE (hub().getProgressBox(), nullptr);
        const auto sentBeforeClosing = heardWhenQuiet();
        const auto hostValuesBeforeClosing = host.count ('v');

        editor.reset();
        EXPECT_TRUE (transferFlagsClear());

        const auto sent = heardWhenQuiet();
        ASSERT_GE (sent.size(), sentBeforeClosing.size());
        EXPECT_EQ (std::vector<Bytes> (sent.begin() + (long) sentBeforeClosing.size(), sent.end()), c.heardAtTheEnd);
        EXPECT_EQ (synth.getCurrentBank(), 0);
        EXPECT_EQ (host.count ('v'), hostValuesBeforeClosing);

        editor = openEditorWithoutAbout (*processor);
        EXPECT_EQ (hub().getProgressBox(), nullptr);
    }
}
