// The model's side of the MIDI link: messages from and to the synthesizer, dumps
// taken in, bank receives driven from the MIDI-input thread, and the port choice.

#include "codec/SysexMessages.h"
#include "files/DataFolder.h"
#include "files/SafeFileWrite.h"
#include "model/MidiCntrState.h"

namespace
{
    // Carries MIDI between the synthesizer and the model: channel messages from the MIDI-input
    // thread become packed events and host values, and split sysex chunks are joined and handed to
    // the dump handlers. A program dump either loads the edit buffer and the current bank, or,
    // during a bank receive, is stored and answered with the next request. The receive chain, the
    // awaited program and the owed answers are guarded by transferLock. While a transfer runs,
    // host program and bank choices are kept in the atomic hostSelection word and are sent only
    // after the synthesizer has been sent back. Outgoing parameters become controller pairs, and
    // the chosen input and output ports are saved to a small file of names, each ended by a marker
    // byte.
    constexpr int lastBankOfReceiveAll = 6;   // G: "H-XL" is never received

    // The host's selection kept while a bank transfer runs (MidiCntrState::hostSelection).
    constexpr juce::uint32 keptBankBits = 0xff, keptProgramBits = 0xff00, selectionWaits = 0x10000;
    // Three names are kept: input at 0, output at 1 and a third at 2. A saved name shorter than
    // three characters is never opened.
    constexpr int numPortNames = 3, shortestSavedPortName = 3;
    // Pads missing names and is saved for a port that is closed or failed to open.
    const juce::String noPortName ("NONE");

    // Each name in the ports file is followed by its marker, and the reader looks for the last
    // occurrence of each marker.
    constexpr juce::uint8 inputNameEnd  = 0x0f;
    constexpr juce::uint8 outputNameEnd = 0x10;
    constexpr juce::uint8 thirdNameEnd  = 0x11;

    // The sound-parameter value index that each MSB controller 0..31 carries; its
    // LSB controller is 32 higher. 0: the controller carries none.
    constexpr std::array<juce::uint8, 32> controllerValueIndex
    {
         0,  0,  0, 17,  0, 18, 19, 45, 20, 23, 21, 24, 22, 25, 27, 28,
        29, 30, 31, 32, 26, 33, 35, 37, 38, 39, 40, 34, 41, 42, 43, 44
    };

    // Gives 0 for controllers outside 0..31 and for 0..2, whose entries are 0. For example,
    // controller 3 gives index 17, and that value's LSB comes on 35.
    int controllerToValueIndex (int controller) noexcept
    {
        return juce::isPositiveAndBelow (controller, (int) controllerValueIndex.size()) ? controllerValueIndex[(size_t) controller] : 0;
    }

    // Reverse of the table: index 17 gives controller 3. The early return stops 0 from matching
    // the table's 0 entries, and stops a negative index from wrapping through the uint8 cast onto
    // an entry.
    int valueIndexToController (int valueIndex) noexcept
    {
        if (valueIndex <= 0)
            return 0;

        const auto found = std::find (controllerValueIndex.begin(), controllerValueIndex.end(), (juce::uint8) valueIndex);
        return found != controllerValueIndex.end() ? (int) std::distance (controllerValueIndex.begin(), found) : 0;
    }

    // The switch and toggle parameters 46..68 travel on one controller each.
    int switchControllerOf (int valueIndex) noexcept
    {
        // Indexes 46..66 map onto controllers 67..87. The two exceptions map both ways, mirroring
        // switchValueIndexOf below.
        if (valueIndex >= 46 && valueIndex <= 66) return valueIndex + 21;
        if (valueIndex == 67)                     return 88;
        if (valueIndex == 68)                     return 65;
        return 0;
    }

    int switchValueIndexOf (int controller) noexcept
    {
        if (controller >= 67 && controller <= 87) return controller - 21;
        if (controller == 88)                     return 67;
        if (controller == 65)                     return 68;
        return 0;
    }

    /** The controller step of one switch position: four-way switches step by 32,
        six-way ones by 16, toggles by 127. */
    int switchStepOf (int valueIndex) noexcept
    {
        // Only switch indexes reach this. Index 46 at position 2 sends 64, and an incoming 64
        // divides back to 2. A toggle sends 0 or 127, and any incoming value below 127 reads as
        // off.
        if (valueIndex == 46 || valueIndex == 49 || valueIndex == 52)  return 32;
        if (valueIndex <= 55)                                          return 16;
        return 127;
    }

    // For these two toggles, on goes out as 0 and off as 127. Incoming, position 1 becomes 0 and
    // position 0 becomes 1.
    bool isInvertedSwitch (int valueIndex) noexcept   { return valueIndex == 58 || valueIndex == 59; }

    // Only appends "NONE" entries up to three, so later set() calls on 0..2 and reads of [2] stay
    // in range. It never shrinks the list.
    void ensurePortNames (juce::StringArray& names)
    {
        while (names.size() < numPortNames)
            names.add (noPortName);
    }
}

//==============================================================================
void MidiCntrState::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    // Refreshed on every message, so it always names the thread now delivering input.
    midiInputThread = juce::Thread::getCurrentThreadId();

    const auto* raw = message.getRawData();
    const auto size = message.getRawDataSize();

    if (size <= 0)
        return;

    // Channels count from 1. Missing data bytes read as 0, so a short message still decodes.
    const int status = raw[0];
    const int channel = (status & 0x0f) + 1;
    const int d1 = size > 1 ? raw[1] : 0;
    const int d2 = size > 2 ? raw[2] : 0;

    // Only messages that return stop here. Program change and pressure messages break out and also
    // reach joinSysex below.
    if (status < 0xf0)
    {
        switch (status & 0xf0)
        {
            case 0x90:
                // A note-on with velocity 0 falls through and is treated as a note-off. Note 60 at
                // velocity 100 packs as 60*128+100 = 7780.
                if (d2 > 0)
                {
                    handleMidiForHost (message);
                    postPackedEvent (PackedMidiEvent::makeForChannel (PackedMidiEvent::synthNoteOn, channel, d1 * 128 + d2));
                    return;
                }

                [[fallthrough]];

            case 0x80:
                handleMidiForHost (message);
                postPackedEvent (PackedMidiEvent::makeForChannel (PackedMidiEvent::synthNoteOff, channel, d1));
                return;

            case 0xb0:
                // Controller 1 is posted as 128 + value, so a value of 64 packs as 192.
                if (d1 == 1)
                {
                    handleMidiForHost (message);
                    postPackedEvent (PackedMidiEvent::makeForChannel (PackedMidiEvent::synthController, channel, 128 + d2));
                }
                else if (d1 == 32)
                {
                    // Bank-select LSB only records the bank. It is used by the next program change
                    // at selectProgram.
                    currentBank = d2;
                    handleMidiForHost (message);
                }
                else if (d1 == 0 || ! handleAssignableController (PackedMidiEvent::makeForChannel (PackedMidiEvent::synthController, channel, d1 * 128 + d2)))
                {
                    // Bank-select MSB and any controller that neither an assignable slot nor a
                    // parameter mapping claims go to the host unchanged. Claimed ones reach it
                    // only as parameter values.
                    handleMidiForHost (message);
                }

                return;

            case 0xe0:
                handleMidiForHost (message);
                // The 14-bit bend is LSB first on the wire. The centre bytes 0x00, 0x40 pack to
                // 64*128 = 8192.
                postPackedEvent (PackedMidiEvent::makeForChannel (PackedMidiEvent::synthPitchBend, channel, d2 * 128 + d1));
                return;

            case 0xc0:
                // The synthesizer changed program itself, so late answers owed to an ended receive
                // are dropped, unless a receive is running.
                forgetOwedAnswers();
                currentProgram = d1;
                handleMidiForHost (message);
                selectProgram (currentBank, d1, false, true);
                break;

            default:   // aftertouch and channel pressure
                handleMidiForHost (message);
                break;
        }
    }

    joinSysex (raw, size);
}

void MidiCntrState::joinSysex (const juce::uint8* data, int size)
{
    constexpr juce::uint8 sysexStart = 0xf0, sysexEnd = 0xf7;

    // A new F0 discards any partial message. A continuation chunk is appended only while a sysex
    // is being joined.
    if (data[0] == sysexStart)
        sysexBuffer.clearQuick();
    else if (sysexBuffer.isEmpty())
        return;

    // A message that never ends must not grow the buffer for ever.
    if (sysexBuffer.size() + size > maxSysexBytes)
    {
        // The overflowing chunk is dropped as well. Further chunks without F0 then find the buffer
        // empty and are ignored.
        sysexBuffer.clearQuick();
        return;
    }

    sysexBuffer.addArray (data, size);

    if (sysexBuffer.getLast() == sysexEnd)
    {
        // The message is copied and the buffer cleared before handling, so the next chunk starts
        // clean whatever handleSysex does.
        const auto whole = sysexBuffer;
        sysexBuffer.clearQuick();
        handleSysex (whole.begin(), whole.size());
    }
}

// Maps each kind onto a host parameter index: controller n goes to firstController + n, and
// aftertouch on note n goes to firstAftertouch + n.
void MidiCntrState::handleMidiForHost (const juce::MidiMessage& message)
{
    if (message.isNoteOnOrOff())
    {
        queueNoteForHost (message);
    }
    else if (message.isController())
    {
        notifyHostOfHostValue (HostParameter::firstController + message.getControllerNumber(), message.getControllerValue());
    }
    else if (message.isAftertouch())
    {
        notifyHostOfHostValue (HostParameter::firstAftertouch + message.getNoteNumber(), message.getAfterTouchValue());
    }
    else if (message.isChannelPressure())
    {
        notifyHostOfHostValue (HostParameter::channelPressure, message.getChannelPressureValue());
    }
    else if (message.isPitchWheel())
    {
        notifyHostOfHostValue (HostParameter::pitchBend, message.getPitchWheelValue());
    }
    else if (message.isProgramChange())
    {
        notifyHostOfHostValue (HostParameter::program, message.getProgramChangeNumber());
    }
}

// The word is built as controller*128 + value. The first matching assignable slot i reports to
// host value 69 + i, so slot 2 gives 71, matching the range 69..72 that sendParameterToSynth sends
// back.
bool MidiCntrState::handleAssignableController (int word)
{
    const auto controller = (word >> 7) & 0x7f;
    const auto value = word & 0x7f;

    for (size_t i = 0; i < assignableControllers.size(); ++i)
    {
        if (controller == assignableControllers[i])
        {
            notifyHostOfValue (69 + (int) i, value);
            return true;
        }
    }

    return handleParameterController (controller, value);
}

bool MidiCntrState::handleParameterController (int controller, int value)
{
    // An MSB sends nothing by itself. It waits in pendingMsbIndex and pendingMsbValue, which stay
    // set after the LSB arrives, so a repeated LSB pairs with the same MSB.
    if (controller >= 3 && controller <= 31)
    {
        pendingMsbIndex = controllerToValueIndex (controller);
        pendingMsbValue = value;
        return true;
    }

    if (controller >= 35 && controller <= 63)
    {
        // The LSB completes whichever MSB came last, whatever its own number.
        if (pendingMsbIndex != 0)
            notifyHostOfValue (pendingMsbIndex, (pendingMsbValue * 128 + value) / 64);

        return true;
    }

    const auto valueIndex = switchValueIndexOf (controller);

    // Unmapped controllers return false, and the caller then passes them to the host raw.
    if (valueIndex == 0)
        return false;

    // Controller 67 (index 46) with value 96 gives position 96/32 = 3.
    const auto position = value / switchStepOf (valueIndex);
    notifyHostOfValue (valueIndex, isInvertedSwitch (valueIndex) ? 1 - position : position);
    return true;
}

//==============================================================================
void MidiCntrState::handleSysex (const juce::uint8* message, int size)
{
    // Every joined sysex is announced first, whatever its type.
    postPackedEvent (PackedMidiEvent::make (PackedMidiEvent::sysexReceived, 0));

    switch (SysexMessages::messageType (message, (size_t) size))
    {
        case SysexMessages::editBufferDumpType:
            // Marks that the synthesizer replied, clearing what requestEditBuffer set. An open
            // connection check also writes the settings before the dump is taken.
            synthAnswered = true;

            if (connectionCheckOpen)
                writeSettings();

            receiveProgramDump (message, size);
            postPackedEvent (PackedMidiEvent::make (PackedMidiEvent::editBufferDumpTaken, 0));
            break;

        case SysexMessages::programDumpType:
            receiveProgramDump (message, size);
            break;

        default:
            break;
    }
}

void MidiCntrState::receiveProgramDump (const juce::uint8* message, int size)
{
    constexpr auto dumpBodySize = SysexMessages::editBufferDumpSize;
    const auto reloaded = PackedMidiEvent::make (PackedMidiEvent::editBufferReloaded, 0);

    // An edit-buffer dump is loaded whole and goes into no bank.
    if ((size_t) size == SysexMessages::editBufferDumpSize)
    {
        forgetOwedAnswers();
        editHolder->setEditBufferFromDump (message, dumpBodySize);
        postPackedEvent (reloaded);
        return;
    }

    // Any other size gives -1, and the range check then drops the message.
    const auto program = (size_t) size == SysexMessages::programDumpSize ? (int) message[SysexMessages::programNumberOffset] : -1;

    if (! juce::isPositiveAndBelow (program, ProgramLayout::programsPerBank))
        return;

    // Without its F0 a program dump has the layout of an edit-buffer dump.
    const auto* body = message + 1;

    // Shares transferLock with sendDumpRequest, endTransfer and forgetOwedAnswers, so the awaited
    // program and owed answers change together.
    const juce::ScopedLock sl (transferLock);

    // The answer to the last request of a receive that has ended belongs to no bank,
    // not even to a receive that asks for the same program now: that one's answer
    // comes after it.
    if (! owedAnswers.isEmpty() && owedAnswers.take (program, devices.getMillisecondCounterHiRes()))
        return;

    // During a receive, a dump that is not awaited is dropped: it is neither stored nor loaded
    // into the edit buffer.
    if (receivingBank)
    {
        // A receive steps on only with the answer to its last request.
        if (program == awaitedProgram)
            receiveBankProgram (program, body);

        return;
    }

    // Any other dump is the synthesizer's own, and so is every later one.
    owedAnswers.clear();
    // Outside a receive the dump becomes the synthesizer's current program. It is stored into the
    // current bank when that bank exists, and loaded into the edit buffer either way.
    currentProgram = program;

    if (auto* bank = getBank (currentBank))
    {
        bank->storeDump (program, body, dumpBodySize);
        postPackedEvent (PackedMidiEvent::make (PackedMidiEvent::programDumpStored, 0));
    }

    editHolder->setEditBufferFromDump (body, dumpBodySize);
    postPackedEvent (reloaded);
}

// Stores one answer, then sends the request for the next program. With receiveAllBanks the chain
// moves on bank by bank up to lastBankOfReceiveAll, so a start at bank 0 fills banks 0..6.
void MidiCntrState::receiveBankProgram (int program, const juce::uint8* body)
{
    // A bank receive stores into the bank being received, whatever bank select
    // arrived meanwhile.
    const int bankIndex = transferBank;
    auto* bank = getBank (bankIndex);

    if (bank == nullptr)
        return;

    bank->storeDump (program, body, SysexMessages::editBufferDumpSize);
    // Clearing the awaited program stops a repeated answer from being stored twice.
    awaitedProgram = -1;

    // A transfer ended meanwhile still keeps this answer but asks for nothing more.
    if (! transferActive)
        return;

    // Bank 2, program 5 posts 2*256 + 5 = 517.
    postPackedEvent (PackedMidiEvent::make (PackedMidiEvent::bankProgramStored, bankIndex * 256 + program));

    if (program < ProgramLayout::programsPerBank - 1)
    {
        sendDumpRequest (programRequestType, program + 1);
    }
    else if (transferMode == TransferMode::receiveAllBanks && bankIndex < lastBankOfReceiveAll)
    {
        transferBank = bankIndex + 1;
        transferProgram = 0;
        sendBankSelect (midiChannel, bankIndex + 1);
        sendDumpRequest (programRequestType, 0);
    }
    else
    {
        postPackedEvent (PackedMidiEvent::make (PackedMidiEvent::bankReceiveEnded, 0));
        postPackedEvent (PackedMidiEvent::make (PackedMidiEvent::bankReceiveFinished, 0));
    }
}

void MidiCntrState::startBankTransfer (int mode, int bank)
{
    const auto receive = mode == TransferMode::receiveBank || mode == TransferMode::receiveAllBanks;

    // Everything the MIDI-input thread reads is set before the first request goes out.
    hostSelection = selectionWaits;
    // The wait bit without kept bits also drops any selection left from before. A send transfer
    // only selects the bank here, and sendBankSelect also sets currentBank.
    transferMode = mode;
    transferBank = bank;
    transferProgram = 0;
    receivingBank = receive;
    transferActive = true;
    sendBankSelect (midiChannel, bank);

    if (receive)
        sendDumpRequest (programRequestType, 0);
}

bool MidiCntrState::endTransfer (int returnBank, bool cutShort)
{
    bool wasActive = false;

    {
        const juce::ScopedLock sl (transferLock);

        // An answer still awaited is owed until now + lateAnswerMs, so receiveProgramDump drops it
        // when it arrives late.
        if (receivingBank.exchange (false) && awaitedProgram >= 0)
            owedAnswers.add (std::exchange (awaitedProgram, -1), devices.getMillisecondCounterHiRes() + lateAnswerMs);

        transferMode = TransferMode::none;
        wasActive = transferActive.exchange (false);
    }

    // Runs outside the lock. An inactive transfer passes noBank, yet any kept host selection is
    // still applied.
    returnAfterTransfer (wasActive ? returnBank : noBank, cutShort);
    return wasActive;
}

void MidiCntrState::returnAfterTransfer (int returnBank, bool cutShort)
{
    // The host's selections wait until the synthesizer has been sent back, so that
    // whatever the host selects meanwhile goes out after it.
    hostSelection.fetch_or (selectionWaits);

    // Sends the synthesizer back to the current program in returnBank. When cut short with that
    // bank present, the program is selected through the model; otherwise only the selection
    // messages go out.
    if (juce::isPositiveAndBelow (returnBank, 128))
    {
        const int program = currentProgram;

        if (cutShort && getBank (returnBank) != nullptr)
        {
            selectProgram (returnBank, program, true, false);
        }
        else
        {
            if (cutShort)
                currentBank = returnBank;

            sendProgramSelect (midiChannel, returnBank, program, true, false);
        }
    }

    // A selection the host makes while the last one goes out is taken on the next round.
    for (;;)
    {
        // The exchange takes the kept choice and leaves only the wait bit. The compare to 0
        // succeeds only if no keepHostSelection call added a choice meanwhile; otherwise the loop
        // applies that one too.
        selectKeptHostSelection (hostSelection.exchange (selectionWaits));
        auto waiting = selectionWaits;

        if (hostSelection.compare_exchange_strong (waiting, 0))
            return;
    }
}

// Returns false when nothing is waiting, and the caller then sends the choice itself. Otherwise
// the bank + 1 is kept in the low byte and the program + 1 in the next byte, with 0 meaning none.
// Bank 3 and program 10 give 0x10B04. A later choice replaces an earlier one of the same kind.
bool MidiCntrState::keepHostSelection (int bank, int program) noexcept
{
    auto kept = hostSelection.load();

    for (;;)
    {
        if ((kept & selectionWaits) == 0)
            return false;

        auto next = kept;

        if (bank >= 0)
            next = (next & ~keptBankBits) | ((juce::uint32) (bank + 1) & keptBankBits);

        if (program >= 0)
            next = (next & ~keptProgramBits) | (((juce::uint32) (program + 1) << 8) & keptProgramBits);

        // On failure, kept is reloaded with the current word and the bits are rebuilt from it.
        if (hostSelection.compare_exchange_weak (kept, next))
            return true;
    }
}

void MidiCntrState::selectKeptHostSelection (juce::uint32 kept)
{
    // A byte of 0 decodes to -1 and is skipped. A bank alone only sets currentBank, and a program
    // is selected in whichever bank is then current.
    const auto bank = (int) (kept & keptBankBits) - 1;
    const auto program = (int) ((kept & keptProgramBits) >> 8) - 1;

    if (bank >= 0)
        currentBank = bank;

    if (program >= 0)
    {
        currentProgram = program;
        selectProgram (currentBank, program, true, false);
    }
}

void MidiCntrState::forgetOwedAnswers()
{
    // A running receive's answers still come, whatever else arrives.
    const juce::ScopedLock sl (transferLock);

    // Leaves the owed answers alone while a receive runs, since they then still guard it.
    if (! receivingBank)
        owedAnswers.clear();
}

//==============================================================================
void MidiCntrState::sendParameterToSynth (int valueIndex, int value)
{
    // Holds at most two controller and value pairs. When nothing matches, numBytes stays 0 and an
    // empty run is passed on.
    std::array<juce::uint8, 4> bytes {};
    size_t numBytes = 0;

    const auto add = [&] (int controller, int data)
    {
        bytes[numBytes++] = (juce::uint8) controller;
        bytes[numBytes++] = (juce::uint8) data;
    };

    if (valueIndex >= ProgramLayout::firstWideValue && valueIndex <= ProgramLayout::lastWideValue)
    {
        // The 8-bit value goes out as a 14-bit value, MSB then LSB.
        if (const auto controller = valueIndexToController (valueIndex); controller > 0)
        {
            // Value 201 becomes 12864, which goes out as MSB 100 and LSB 64, the inverse of
            // handleParameterController.
            add (controller, (value * 64) / 128);
            add (controller + 32, (value * 64) % 128);
        }
    }
    else if (const auto switchController = switchControllerOf (valueIndex); switchController > 0)
    {
        // Index 46 at position 2 sends 64 on controller 67. Inverted index 58 set to 1 sends 127 -
        // 127 = 0.
        const auto data = value * switchStepOf (valueIndex);
        add (switchController, isInvertedSwitch (valueIndex) ? 127 - data : data);
    }
    else if (valueIndex >= 69 && valueIndex <= 72)
    {
        // Indexes 69..72 use assignable slots 0..3. A slot of 0 sends nothing.
        if (const int touchController = assignableControllers[(size_t) (valueIndex - 69)]; touchController > 0)
            add (touchController, value);
    }

    ports->sendControllerBytes (midiChannel, bytes.data(), (int) numBytes, getOutputDelayMs());
}

void MidiCntrState::sendPerformanceParameter (int hostIndex, int value, ValueSource source)
{
    const int channel = midiChannel;

    if (hostIndex == HostParameter::program || hostIndex == HostParameter::bank)
    {
        const auto isProgram = hostIndex == HostParameter::program;

        // While a bank transfer runs the host's choice waits for its end, and the plug-in's
        // own is one the model has made already.
        if (source == ValueSource::host ? keepHostSelection (isProgram ? -1 : value, isProgram ? value : -1)
                                        : (hostSelection.load() & selectionWaits) != 0)
            return;

        if (isProgram)
        {
            currentProgram = value;
            selectProgram (currentBank, value, true, false);
        }
        else
        {
            currentBank = value;   // goes out with the next program selection
        }
    }
    else if (hostIndex >= HostParameter::firstController && hostIndex < HostParameter::firstAftertouch)
    {
        ports->sendController (channel, hostIndex - HostParameter::firstController, value);

        // Mod-wheel moves are also posted back as controller 1.
        if (hostIndex == HostParameter::modWheel)
            postHostController (channel, 1, value);
    }
    else if (hostIndex >= HostParameter::firstAftertouch && hostIndex < HostParameter::pitchBend)
    {
        ports->sendPolyAftertouch (channel, hostIndex - HostParameter::firstAftertouch, value);
    }
    else if (hostIndex == HostParameter::pitchBend)
    {
        ports->sendPitchBend (channel, value);
        // Posted with the same synthPitchBend event that incoming bends use.
        postPackedEvent (PackedMidiEvent::makeForChannel (PackedMidiEvent::synthPitchBend, channel, value));
    }
    else if (hostIndex == HostParameter::channelPressure)
    {
        ports->sendChannelPressure (channel, value);
    }
}

void MidiCntrState::sendBankSelect (int channel, int bank)
{
    // The MSB is always 0 and the bank travels in the LSB, matching the receive path, which reads
    // the bank from controller 32.
    currentBank = bank;
    ports->sendController (channel, 0, 0);
    ports->sendController (channel, 32, bank);
}

void MidiCntrState::sendProgramSelect (int channel, int bank, int program, bool send, bool notifyHost)
{
    // Neither flag updates currentBank or currentProgram; callers set those themselves.
    if (notifyHost)
    {
        notifyHostOfHostValue (HostParameter::bank, bank);
        notifyHostOfHostValue (HostParameter::program, program);
    }

    if (send)
    {
        ports->sendController (channel, 0, 0);
        ports->sendController (channel, 32, bank);
        ports->sendProgramChange (channel, program);
    }
}

void MidiCntrState::sendKeyboardNoteOn (int channel, int note, int velocity, bool toHost)
{
    // Notes outside 0..127 are dropped. The host copy has its channel clamped to 1..16, while the
    // port receives the channel unchanged.
    if (! juce::isPositiveAndBelow (note, 128))
        return;

    const auto clampedVelocity = juce::jlimit (0, 127, velocity);

    if (toHost)
        queueNoteForHost (juce::MidiMessage::noteOn (juce::jlimit (1, 16, channel), note, (juce::uint8) clampedVelocity));

    ports->sendNoteOn (channel, note, clampedVelocity);
}

void MidiCntrState::sendKeyboardNoteOff (int channel, int note, bool toHost)
{
    if (! juce::isPositiveAndBelow (note, 128))
        return;

    if (toHost)
        queueNoteForHost (juce::MidiMessage::noteOff (juce::jlimit (1, 16, channel), note, (juce::uint8) 0));

    ports->sendNoteOff (channel, note);
}

void MidiCntrState::requestEditBuffer()
{
    // Cleared here, so only a fresh edit-buffer dump sets it again. sendDumpRequest's edit-buffer
    // request leaves it as it is.
    synthAnswered = false;
    postPackedEvent (PackedMidiEvent::make (PackedMidiEvent::editBufferRequested, 0));
    ports->sendSysex (SysexMessages::makeEditBufferRequest ((juce::uint8) deviceId.load()));
}

void MidiCntrState::sendDumpRequest (int type, int program)
{
    const auto device = (juce::uint8) deviceId.load();

    if (type == editBufferRequestType)
    {
        ports->sendSysex (SysexMessages::makeEditBufferRequest (device));
    }
    else if (type == programRequestType)
    {
        // Only bank receives ask for stored programs.
        const juce::ScopedLock sl (transferLock);
        // Set under the lock before the request goes out, so an answer on the input thread is
        // compared against this program and not the previous one.
        awaitedProgram = program;
        ports->sendSysex (SysexMessages::makeProgramRequest (device, program));
    }
}

//==============================================================================
void MidiCntrState::openSavedPorts()
{
    // Names are loaded first, creating the file if needed. Only the input is opened with this as
    // its callback.
    ports = std::make_unique<MIDI_PORTS_Control> (devices);
    loadOrSavePortNames (0);

    // "NONE" is no port, and a name this short is never searched for: the system's
    // device lists are not even asked for them.
    const auto isSavedPort = [] (const juce::String& name) { return name != noPortName && name.length() >= shortestSavedPortName; };

    if (isSavedPort (portNames[0]))
        ports->openDevice (true, PortName { portNames[0] }, this);

    if (isSavedPort (portNames[1]))
        ports->openDevice (false, PortName { portNames[1] });
}

void MidiCntrState::selectInputPort (int menuIndex)
{
    ports->refreshMidiInputNames();
    // Menu entries are one above list indexes, so entry 1 is the first device.
    selectInputPort (PortName::at (ports->getInputNames(), menuIndex - 1));
}

void MidiCntrState::selectOutputPort (int menuIndex)
{
    ports->refreshMidiOutputNames();
    selectOutputPort (PortName::at (ports->getOutputNames(), menuIndex - 1));
}

void MidiCntrState::selectInputPort (const PortName& port)
{
    // The old input is closed first. The name saved is whatever actually opened.
    if (ports->getSelectedInput() >= 0)
        ports->closeDevice (true, ports->getSelectedInput());

    if (! port.isNone())
        ports->openDevice (true, port, this);

    keepOpenPortName (0, ports->getOpenPort (true));
}

void MidiCntrState::selectOutputPort (const PortName& port)
{
    // Choosing no output also stops sending to the one that was chosen.
    if (! port.isNone())
        ports->openDevice (false, port);
    else if (ports->getSelectedOutput() >= 0)
        ports->closeDevice (false, ports->getSelectedOutput());

    keepOpenPortName (1, ports->getOpenPort (false));
}

void MidiCntrState::keepOpenPortName (int index, const PortName& open)
{
    // A port that failed to open is kept as none, so the next start opens what runs now.
    ensurePortNames (portNames);
    portNames.set (index, open.isNone() ? noPortName : open.name);
}

juce::File MidiCntrState::getPortsSettingsFile()
{
    return getDataFile ("voplports.dat");
}

void MidiCntrState::loadOrSavePortNames (int mode)
{
    ensurePortNames (portNames);
    const auto file = getPortsSettingsFile();

    // Mode 1 always writes. A missing file is written with defaults and, in mode 0, then read
    // back.
    if (mode == 1 || ! file.existsAsFile())
        writePortNames();

    if (mode == 0 && file.existsAsFile())
        readPortNames();
}

void MidiCntrState::readPortNames()
{
    const auto content = readDataFile (getPortsSettingsFile(), maxPortNamesFileBytes);

    // A file under three bytes cannot hold both markers, so it is replaced with the current names.
    if (content.getSize() < 3)
    {
        writePortNames();
        return;
    }

    const auto* bytes = static_cast<const char*> (content.getData());
    const auto* end = bytes + content.getSize();
    const auto lastOf = [&] (juce::uint8 marker)
    {
        const auto found = std::find (std::make_reverse_iterator (end), std::make_reverse_iterator (bytes), (char) marker);
        // Gives the marker's index, or -1 when it is absent. In "IN\x0fOUT\x10" the input ends at
        // 2 and the output at 6, so the output name is 3 bytes from offset 3.
        return (int) (found.base() - bytes) - 1;
    };

    const auto inputEnd = lastOf (inputNameEnd);
    const auto outputEnd = lastOf (outputNameEnd);

    // A missing marker, an empty input name or markers out of order leave the names as they are.
    if (inputEnd > 0 && outputEnd > inputEnd)
    {
        portNames.set (0, juce::String::fromUTF8 (bytes, inputEnd));
        portNames.set (1, juce::String::fromUTF8 (bytes + inputEnd + 1, outputEnd - inputEnd - 1));
    }
}

void MidiCntrState::writePortNames()
{
    ensurePortNames (portNames);

    // Each of the three names is followed by its own marker, in the layout readPortNames expects.
    const auto text = portNames[0] + juce::String::charToString (inputNameEnd)
                    + portNames[1] + juce::String::charToString (outputNameEnd)
                    + portNames[2] + juce::String::charToString (thirdNameEnd);

    // Names of no port are what a missing file gives anyway: they need no flush.
    const auto onlyDefaults = portNames[0] == noPortName && portNames[1] == noPortName;
    replaceFileContent (getPortsSettingsFile(), text.toRawUTF8(), text.getNumBytesAsUTF8(),
                        onlyDefaults ? FileDurability::leftToTheSystem : FileDurability::flushedToDisk);
}
