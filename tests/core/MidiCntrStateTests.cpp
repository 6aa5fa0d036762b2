/*
 * Checks the state model against a fresh data folder. It covers defaults for channel, settings,
 * banks and edit buffer, the parameter tables and index mappings, how program values are stored,
 * the packed event words, the event queue with its listeners and overflow rule, and program
 * selection. The model is a member of the fixture, so each TEST_F builds its own after
 * FreshDataFolderTest. Events pile up in the model until takeEvents hands them over and empties
 * the queue. Listeners are reached through midiCntrStateChanged, and takeQuietPosts reports posts
 * that reached none.
 */
#include "DataFileTestSupport.h"
#include "model/MidiCntrState.h"

#include <thread>

namespace
{
    // Counts notifications, to show how often a listener is called per post.
    struct CountingListener final : public MidiCntrStateListener
    {
        void midiCntrStateChanged (MidiCntrState&) override   { ++calls; }
        int calls = 0;
    };

    class ModelTest : public FreshDataFolderTest
    {
    protected:
        MidiCntrState model;
    };
}

TEST_F (ModelTest, FreshStartHasChannelOneDefaultEditBufferAndHostPrograms)
{
    EXPECT_EQ (model.midiChannel, 1);
    // Setting 41 is read back as text, so the default compares as "1" and not as a number.
    EXPECT_EQ (model.getSetting (41), "1");
    EXPECT_EQ (model.currentBank, 0);
    EXPECT_EQ (model.currentProgram, 0);
    EXPECT_EQ (model.getEditHolder().getEditBufferName(), "Preset      Default PROG");

    // Every one of the 128 host program slots starts with the same default name as the edit
    // buffer.
    for (int slot = 0; slot < 128; ++slot)
        EXPECT_EQ (model.getEditHolder().getProgramName (slot), "Preset      Default PROG");

    for (int note = 0; note < 128; ++note)
        EXPECT_EQ (model.getNoteState (note), 0);

    // Banks A to G come from the first factory series, "H-XL" repeats its first bank.
    for (int bank = 0; bank < 7; ++bank)
    {
        // A bank loaded straight from the first factory series is the reference each model bank
        // must match byte for byte.
        AutoBank factory (bank);
        factory.loadFactoryBank (0, bank);
        EXPECT_EQ (model.getBank (bank)->getBankImage(), factory.getBankImage()) << bank;
    }

    EXPECT_EQ (model.getBank (7)->getBankImage(), model.getBank (0)->getBankImage());
    EXPECT_NE (model.getBank (1)->getProgramName (0), model.getBank (0)->getProgramName (0));

    // Banks are numbered 0 to 7, and both sides outside that give nullptr.
    EXPECT_EQ (model.getBank (8), nullptr);
    EXPECT_EQ (model.getBank (-1), nullptr);
    EXPECT_EQ (model.getBank (7)->getBankName(), "Program Bank H");
}

TEST_F (ModelTest, ParameterTables)
{
    struct Case { int hostIndex, maximum; };

    const Case cases[] =
    {
        { 0, 255 }, { 28, 255 }, { 29, 3 }, { 30, 5 }, { 31, 5 }, { 32, 3 }, { 35, 3 }, { 38, 5 },
        { 39, 1 }, { 51, 1 }, { 52, 127 }, { 88, 127 }, { 89, 6 }, { 90, 127 }, { 312, 127 },
        { 313, 16383 }, { 314, 127 }, { 555, 127 }, { 556, 0 }, { -1, 0 },
    };

    // Host indices 556 and -1 give a maximum of 0, the result for indices outside the table.
    for (const auto& c : cases)
        EXPECT_EQ (model.getParameterMax (c.hostIndex), c.maximum) << c.hostIndex;

    // Host index n maps to value index n + 17, so 499 gives 516. Index 500 falls outside and gives
    // 0.
    EXPECT_EQ (model.hostToValueIndex (0), 17);
    EXPECT_EQ (model.hostToValueIndex (499), 516);
    EXPECT_EQ (model.hostToValueIndex (500), 0);
    // The reverse mapping subtracts 17: 72 gives 55. Value index 16 also gives 0, the same result
    // as 17.
    EXPECT_EQ (model.valueToHostIndex (17), 0);
    EXPECT_EQ (model.valueToHostIndex (72), 55);
    EXPECT_EQ (model.valueToHostIndex (16), 0);
    // Host index 56 is past the text-kind table and gives 0.
    EXPECT_EQ (model.getParameterTextKind (29), 46);
    EXPECT_EQ (model.getParameterTextKind (55), 222);
    EXPECT_EQ (model.getParameterTextKind (56), 0);
}

TEST_F (ModelTest, ProgramValuesFollowTheStorageRule)
{
    // The value is stored in the high byte: 200 * 256 = 51200. That is read through uint16 because
    // it exceeds the int16 range. getProgramValue shifts it back to 200.
    model.setProgramValue (17, 200);
    EXPECT_EQ ((juce::uint16) model.getEditHolder().getEditValue (17), 200 * 256);
    EXPECT_EQ (model.getProgramValue (17), 200);

    // Value 69 reads back as 5 while its edit-buffer word stays 0, so it is kept somewhere other
    // than the edit buffer.
    model.setProgramValue (69, 5);
    EXPECT_EQ (model.getProgramValue (69), 5);
    EXPECT_EQ (model.getEditHolder().getEditValue (69), 0);

    // Value 56 is stored unshifted. Index 300 reads as 0.
    model.setProgramValue (56, 1);
    EXPECT_EQ (model.getEditHolder().getEditValue (56), 1);
    EXPECT_EQ (model.getProgramValue (300), 0);
}

TEST_F (ModelTest, EventWordsCarryTheChannelInTheKindsLowBits)
{
    // Channel 16 comes back as channelOf 15, so channels are held zero-based. Controller 7 value
    // 100 packs as 7 * 128 + 100 = 996.
    model.postHostController (16, 7, 100);
    model.postHostNoteOff (16, 60);
    model.postHostController (1, 128, 1);   // not a controller: nothing posted
    model.postHostNoteOff (1, 128);         // not a note: nothing posted

    const auto events = model.takeEvents();
    ASSERT_EQ (events.size(), 2);

    EXPECT_EQ (PackedMidiEvent::kindOf (events[0]), PackedMidiEvent::hostController);
    EXPECT_EQ (PackedMidiEvent::channelOf (events[0]), 15);
    EXPECT_EQ (PackedMidiEvent::payloadOf (events[0]), 7 * 128 + 100);
    EXPECT_NE (PackedMidiEvent::kindOf (events[0]), PackedMidiEvent::hostNoteOn);
    EXPECT_EQ (PackedMidiEvent::kindOf (events[1]), PackedMidiEvent::hostNoteOff);
    EXPECT_TRUE (PackedMidiEvent::isHostMidi (events[0]));

    // Both words share one kind, so kindOf ignores the channel bits.
    const auto channelOne = PackedMidiEvent::makeForChannel (PackedMidiEvent::synthNoteOn, 1, 60 * 128 + 1);
    const auto channelSixteen = PackedMidiEvent::makeForChannel (PackedMidiEvent::synthNoteOn, 16, 60 * 128 + 1);
    EXPECT_EQ (PackedMidiEvent::kindOf (channelOne), PackedMidiEvent::kindOf (channelSixteen));
    EXPECT_FALSE (PackedMidiEvent::isHostMidi (channelSixteen));

    // A parameter change keeps its index in bits 8 to 15 and its value in the low byte: 45 and 255
    // here.
    const auto change = PackedMidiEvent::makeParameterChange (45, 255);
    EXPECT_EQ ((change >> 8) & 0xff, 45);
    EXPECT_EQ (change & 0xff, 255);
    EXPECT_FALSE (PackedMidiEvent::isHostMidi (change));
}

TEST_F (ModelTest, PostsWithoutListenersStayQueuedInOrder)
{
    // With no listener added, five posts queue up. Their payloads 0 to 4 come back in posting
    // order.
    for (int i = 0; i < 5; ++i)
        model.postPackedEvent (PackedMidiEvent::make (PackedMidiEvent::bankProgramStored, i));

    auto events = model.takeEvents();
    ASSERT_EQ (events.size(), 5);

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (PackedMidiEvent::payloadOf (events[i]), i);

    EXPECT_TRUE (model.takeEvents().isEmpty());
}

// Adding the same listener twice does not double its calls. One removal is enough to stop them.
TEST_F (ModelTest, ListenerAddedTwiceIsCalledOncePerPost)
{
    CountingListener listener;
    model.addListener (&listener);
    model.addListener (&listener);
    model.postPackedEvent (0);
    EXPECT_EQ (listener.calls, 1);

    model.removeListener (&listener);
    model.postPackedEvent (0);
    EXPECT_EQ (listener.calls, 1);
}

TEST_F (ModelTest, ListenersAreToldOnlyByTheMessageAndMidiInputThreadsAndUnderNoLockTheAudioThreadTakes)
{
    struct Listener final : public MidiCntrStateListener
    {
        void midiCntrStateChanged (MidiCntrState&) override
        {
            ++calls;
            // Adds 1 whenever the call arrives on a thread holding an audio-thread lock. The
            // counters are atomic because calls come from other threads.
            locksHeld += AudioThreadLocks::heldByThisThread;
        }

        std::atomic<int> calls { 0 }, locksHeld { 0 };
    };

    struct Case
    {
        const char* what;
        std::function<void()> post;
        bool told;
    };

    const auto note = juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100);
    juce::MidiBuffer toSynth;

    // A thread's id may be taken again once it has ended: the first case posts before
    // any thread has delivered MIDI.
    const Case cases[] =
    {
        { "a thread that may be the host's audio thread", [&] { std::thread ([&] { model.postPackedEvent (0); }).join(); }, false },
        { "the message thread",                           [&] { model.postPackedEvent (0); },                                 true },
        { "the message thread playing a host's block",    [&]
            {
                juce::MidiBuffer fromHost;
                fromHost.addEvent (note, 0);
                model.processHostMidi (fromHost, 256, toSynth);
            }, false },
        { "the MIDI-input thread", [&] { std::thread ([&] { model.handleIncomingMidiMessage (nullptr, note); }).join(); }, true },
    };

    for (const auto& c : cases)
    {
        // Order per case: add the listener, clear any quiet-post flag left from earlier cases,
        // post, then remove the listener before checking.
        Listener listener;
        model.addListener (&listener);
        model.takeQuietPosts();
        c.post();
        model.removeListener (&listener);

        EXPECT_EQ (listener.calls > 0, c.told) << c.what;
        EXPECT_EQ (listener.locksHeld, 0) << c.what;
        // takeQuietPosts must be true exactly for the posts the listener was not told about, so
        // untold posts are still noted.
        EXPECT_EQ (model.takeQuietPosts(), ! c.told) << c.what << ": the posts are found without a listener";
        // Whether a listener was told or not, the event itself stays queued.
        EXPECT_FALSE (model.takeEvents().isEmpty()) << c.what;
    }
}

// The queue is first flooded with 1000 more host controllers than it can hold, then with more
// parameter changes than it can hold.
TEST_F (ModelTest, FullQueueDropsHostMidiMirrorsBeforeTransferEvents)
{
    const auto transfer = PackedMidiEvent::make (PackedMidiEvent::bankProgramStored, 3 * 256 + 9);
    model.postPackedEvent (transfer);

    // i & 0x7f keeps each controller value in 0 to 127, so every post is a valid controller.
    for (int i = 0; i < MidiCntrState::maxQueuedEvents + 1000; ++i)
        model.postHostController (1, 1, i & 0x7f);

    auto events = model.takeEvents();
    EXPECT_LE (events.size(), MidiCntrState::maxQueuedEvents);
    // The transfer word posted before the flood survives at the front, and the newest host MIDI is
    // kept at the back.
    EXPECT_EQ (events.getFirst(), transfer);
    EXPECT_TRUE (PackedMidiEvent::isHostMidi (events.getLast()));

    // Without any host MIDI to drop, the oldest non-transfer words go.
    model.postPackedEvent (transfer);

    for (int i = 0; i < MidiCntrState::maxQueuedEvents + 10; ++i)
        model.postPackedEvent (PackedMidiEvent::makeParameterChange (17, i & 0xff));

    events = model.takeEvents();
    EXPECT_LE (events.size(), MidiCntrState::maxQueuedEvents);
    EXPECT_EQ (events.getFirst(), transfer);
    // The last word posted has i = maxQueuedEvents + 9. It must survive, so dropping starts from
    // the oldest.
    EXPECT_EQ (events.getLast(), PackedMidiEvent::makeParameterChange (17, (MidiCntrState::maxQueuedEvents + 9) & 0xff));
}

TEST_F (ModelTest, SelectProgramLoadsTheSlotAndIgnoresBanksOutsideTheEight)
{
    // Storing a program posts events, and takeEvents clears them so the selection's own events can
    // be compared exactly.
    auto record = model.getBank (2)->getProgram (10);
    record.set (20, (juce::int16) 0x3300);
    model.getBank (2)->storeProgram (10, record);
    model.takeEvents();

    model.selectProgram (2, 10, false, true);
    EXPECT_EQ (model.currentBank, 2);
    EXPECT_EQ (model.currentProgram, 10);
    EXPECT_EQ (model.getEditHolder().getEditValue (20), 0x3300);
    // Selecting posts exactly one word: editBufferReloaded with payload 0.
    EXPECT_EQ (model.takeEvents(), juce::Array<juce::int32> { PackedMidiEvent::make (PackedMidiEvent::editBufferReloaded, 0) });

    const auto changes = model.getHandlerComp().takeChanges();
    ASSERT_EQ (changes.size(), 2);
    EXPECT_EQ (changes[0].hostIndex, 89);
    // Host values are normalised by the tables' maxima: bank 2 over host 89's maximum of 6 is 2/6,
    // and program 10 over host 56's maximum of 127 is 10/127.
    EXPECT_FLOAT_EQ (changes[0].value, 2.0f / 6.0f);
    EXPECT_EQ (changes[1].hostIndex, 56);
    EXPECT_FLOAT_EQ (changes[1].value, 10.0f / 127.0f);

    // Banks 8, 100 and -1 leave the current bank and program as they were.
    for (auto bank : { 8, 100, -1 })
    {
        model.selectProgram (bank, 1, true, true);
        EXPECT_EQ (model.currentBank, 2);
        EXPECT_EQ (model.currentProgram, 10);
    }

    // Program 128 is past the 128 slots and is ignored as well. No event and no host change
    // follow.
    model.selectProgram (1, 128, true, true);
    EXPECT_EQ (model.currentProgram, 10);
    EXPECT_TRUE (model.takeEvents().isEmpty());
    EXPECT_TRUE (model.getHandlerComp().takeChanges().isEmpty());
}
