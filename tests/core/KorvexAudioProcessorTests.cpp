/*
 * Drives the plugin processor as a host would and checks what reaches the model and what the host
 * is told. setParameter turns normalised host values into integer model values by each parameter's
 * maximum, selecting banks and programs through parameters 89 and 56 and posting events that
 * takeEvents drains; getParameter maps back, at most 1. notifyHostOfParameterChange opens and
 * closes host gestures, which HostRecorder logs as 'b', 'v' and 'e' calls with times. Each test
 * gets a new processor, its recorder and a fresh data folder.
 */
#include "DataFileTestSupport.h"
#include "HostRecorder.h"
#include "SimulatedSynth.h"
#include "audio/KorvexAudioProcessor.h"

#include <cmath>
#include <utility>

namespace
{
    // Runs the message loop for the given time so timer and async callbacks, such as closing a
    // gesture, can fire.
    void pumpMessages (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    class ProcessorTest : public FreshDataFolderTest
    {
    protected:
        MidiCntrState& model()     { return processor.getModel(); }

        KorvexAudioProcessor processor;
        // Declared after processor, so it is built after the processor it attaches to; C++
        // initialises members in declaration order.
        HostRecorder host { processor };
    };
}

TEST_F (ProcessorTest, IdentityAndInitialValues)
{
    EXPECT_EQ (processor.getName(), "Orvalen Korvex");
    EXPECT_EQ (processor.getNumParameters(), 315);
    EXPECT_EQ (processor.getNumPrograms(), 128);
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (processor.getInputChannelName (0), "1");
    EXPECT_EQ (processor.getOutputChannelName (1), "2");
    EXPECT_FLOAT_EQ (processor.getParameter (64), 100.0f / 127.0f);
    EXPECT_FLOAT_EQ (processor.getParameter (57), 0.0f);
}

TEST (ProcessorEditorSize, FollowsTheMainDisplayWidth)
{
    struct Case { int displayWidth, width, height; };

    const Case cases[] =
    {
        { 0, 978, 480 }, { 1029, 978, 480 }, { 1030, 1128, 554 }, { 1159, 1128, 554 }, { 1160, 1279, 628 },
        { 1280, 1279, 628 }, { 1290, 1354, 665 }, { 1409, 1354, 665 }, { 1410, 1505, 739 }, { 3840, 1505, 739 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (KorvexAudioProcessor::initialEditorSize (c.displayWidth), juce::Rectangle<int> (c.width, c.height)) << c.displayWidth;
}

TEST_F (ProcessorTest, SetParameterRoundsHalvesToEvenAndReadsBack)
{
    struct Case { int index; float value; int expected; };

    // The value is scaled by getParameterMax and rounded half to even: index 0 (maximum 255) gives
    // 127.5 → 128, index 29 gives 1.5 → 2, and index 30 gives 2.5 → 2.
    const Case cases[] =
    {
        { 0, 0.5f, 128 },        // 127.5
        { 28, 1.0f, 255 },
        { 29, 0.5f, 2 },         // 1.5
        { 30, 0.5f, 2 },         // 2.5
        { 39, 0.5f, 0 },         // 0.5
        { 51, 1.0f, 1 },
        { 52, 0.5f, 64 },        // 63.5, held outside the edit buffer
        { 57, 0.5f, 64 },
        { 89, 1.0f, 6 },
        { 313, 0.5f, 8192 },
        { 314, 1.0f, 127 },
    };

    for (const auto& c : cases)
    {
        processor.setParameter (c.index, c.value);
        const auto maximum = model().getParameterMax (c.index);
        EXPECT_FLOAT_EQ (processor.getParameter (c.index), (float) c.expected / (float) maximum) << c.index;
    }

    EXPECT_EQ ((juce::uint16) model().getEditHolder().getEditValue (17), 32768);
    EXPECT_EQ (model().getProgramValue (69), 64);
    // Index 89 at 1.0 reaches its maximum 6 and selects bank 6.
    EXPECT_EQ (model().currentBank, 6);
}

TEST_F (ProcessorTest, BadHostValuesAreIgnoredOrClamped)
{
    processor.setParameter (0, 0.2f);
    const auto before = processor.getParameter (0);

    processor.setParameter (0, std::nanf (""));
    EXPECT_FLOAT_EQ (processor.getParameter (0), before);

    struct Case { int index; float value; float expected; };

    const Case cases[] =
    {
        { 0, 2.0f, 1.0f }, { 0, -1.0f, 0.0f }, { 0, 1.0e30f, 1.0f }, { 0, -INFINITY, 0.0f },
        { 56, 5.0f, 1.0f }, { 313, -3.0f, 0.0f }, { 185, INFINITY, 1.0f },
    };

    for (const auto& c : cases)
    {
        processor.setParameter (c.index, c.value);
        EXPECT_FLOAT_EQ (processor.getParameter (c.index), c.expected) << c.index << " " << c.value;
    }

    model().takeEvents();
    // Out-of-range indices post no events and read back as 0.
    processor.setParameter (315, 0.5f);
    processor.setParameter (400, 0.5f);
    processor.setParameter (-1, 0.5f);
    EXPECT_TRUE (model().takeEvents().isEmpty());
    EXPECT_FLOAT_EQ (processor.getParameter (400), 0.0f);
    EXPECT_FLOAT_EQ (processor.getParameter (1000), 0.0f);
}

TEST_F (ProcessorTest, BankSevenStaysInsideButTheHostSeesAtMostOne)
{
    // 7 ÷ 6 lies above 1, yet bank 7 is kept; only the value reported back is held at 1.
    processor.setParameter (89, 7.0f / 6.0f);
    EXPECT_EQ (model().currentBank, 7);
    EXPECT_FLOAT_EQ (processor.getParameter (89), 1.0f);

    processor.setParameter (56, 3.0f / 127.0f);
    EXPECT_EQ (model().currentProgram, 3);
    EXPECT_EQ (model().getEditHolder().getEditProgram(), model().getBank (7)->getProgram (3));

    // A bank past the eight, such as a bank select the synthesizer reported, selects nothing.
    const auto edit = model().getEditHolder().getEditProgram();
    processor.setParameter (89, 10.0f / 6.0f);
    EXPECT_EQ (model().currentBank, 10);

    processor.setParameter (56, 4.0f / 127.0f);
    EXPECT_EQ (model().getEditHolder().getEditProgram(), edit);
}

TEST_F (ProcessorTest, SoundParameterChangesPostOnceAndRepeatsDoNothing)
{
    model().takeEvents();
    processor.setParameter (15, 1.0f);
    processor.setParameter (15, 1.0f);

    // The repeated value posts nothing; parameter 15 at 1.0 posts one change for 32 with value
    // 255.
    const auto events = model().takeEvents();
    ASSERT_EQ (events.size(), 1);
    EXPECT_EQ (events[0], PackedMidiEvent::makeParameterChange (32, 255));

    processor.setParameter (313, 1.0f);
    EXPECT_EQ (model().takeEvents(),
               juce::Array<juce::int32> { PackedMidiEvent::makeForChannel (PackedMidiEvent::synthPitchBend, 1, 16383) });
}

TEST_F (ProcessorTest, SoundParameterGestureClosesTwoHundredMillisecondsAfterTheLastChange)
{
    for (int i = 0; i < 10; ++i)
    {
        processor.notifyHostOfParameterChange (3, (float) (i + 1) / 255.0f);
        pumpMessages (50);
    }

    // Waits for at least one end and as many ends as begins, so every open gesture has closed.
    ASSERT_TRUE (waitUntil ([this] { return host.count ('e') >= 1 && host.count ('e') == host.count ('b'); }))
        << "the gesture closes";

    EXPECT_EQ (host.count ('v'), 10);
    // The last value, 10 ÷ 255, lands as 10 in program value 20.
    EXPECT_EQ (model().getProgramValue (20), 10);

    // Every gesture opens before its first value and ends at least 200 ms after its
    // last one. A machine too busy to keep the 50 ms pace may split the run, but only
    // where the values paused (the recorder's clock is not the processor's, hence the
    // margin below 200 ms).
    bool open = false, split = false;
    double lastValueMs = 0.0;

    for (const auto& call : host.calls())
    {
        // A begin after earlier values marks a split; the next value must then come at least 150
        // ms after the one before, showing the run paused there.
        if (call.what == 'b') { EXPECT_FALSE (open); open = true; split = lastValueMs > 0.0; }
        if (call.what == 'e') { EXPECT_TRUE (open); open = false; EXPECT_GE (call.timeMs - lastValueMs, 199.0); }

        if (call.what == 'v')
        {
            EXPECT_TRUE (open);

            if (std::exchange (split, false))
            {
                EXPECT_GE (call.timeMs - lastValueMs, 150.0) << "a gesture ended while the values kept coming";
            }

            lastValueMs = call.timeMs;
        }
    }

    EXPECT_FALSE (open);
    EXPECT_EQ (host.count ('b'), host.count ('e'));
    EXPECT_GE (host.count ('b'), 1);
}

TEST_F (ProcessorTest, PerformanceParameterGestureClosesAtOnce)
{
    processor.notifyHostOfParameterChange (64, 90.0f / 127.0f);

    const auto calls = host.calls();
    // Begin, value and end are all recorded before any message pumping.
    ASSERT_EQ (calls.size(), 3u);
    EXPECT_EQ (calls[0].what, 'b');
    EXPECT_EQ (calls[1].what, 'v');
    EXPECT_FLOAT_EQ (calls[1].value, 90.0f / 127.0f);
    EXPECT_EQ (calls[2].what, 'e');
    EXPECT_EQ (calls[2].index, 64);

    processor.notifyHostOfParameterChange (-1, 0.5f);
    EXPECT_EQ (host.calls().size(), 3u);
}

TEST_F (ProcessorTest, DrainAppliesEveryValueAndSelectsBankAProgramZero)
{
    // The processor already holds 0 for both host parameters, yet the drain must apply them.
    model().selectProgram (3, 20, false, false);

    // Both changes are applied only when deliverPostedMessages runs, each reaching the host as a
    // value and an end.
    model().getHandlerComp().postParameterChange (89, 0.0f);
    model().getHandlerComp().postParameterChange (56, 0.0f);
    ASSERT_TRUE (deliverPostedMessages());

    EXPECT_EQ (model().currentBank, 0);
    EXPECT_EQ (model().currentProgram, 0);
    EXPECT_EQ (model().getEditHolder().getEditProgram(), model().getBank (0)->getProgram (0));
    EXPECT_EQ (host.count ('v'), 2);
    EXPECT_EQ (host.count ('e'), 2);
}

TEST_F (ProcessorTest, DrainedHXlBankReachesTheHostClamped)
{
    // Selecting bank 7 this way sends values to the host; every reported value must still be at
    // most 1.
    model().selectProgram (7, 4, false, true);
    ASSERT_TRUE (deliverPostedMessages());

    EXPECT_EQ (model().currentBank, 7);
    ASSERT_GE (host.count ('v'), 1);

    for (const auto& call : host.calls())
    {
        if (call.what == 'v')
        {
            EXPECT_LE (call.value, 1.0f);
        }
    }
}
