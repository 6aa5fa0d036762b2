#pragma once

#include "model/AutoBank.h"
#include "VirtualMidiDevices.h"
#include "Waits.h"

/** The synthesizer behind a pair of virtual ports: it hears what the plug-in writes
    to one output and talks back through one input, from a MIDI-out thread of its own.

    It answers edit-buffer and program requests with dumps of its edit buffer and of
    its current bank, takes in dumps, bank select and program change, and applies
    sound-parameter controllers to its edit buffer. Everything it hears is recorded.
    Fault modes make it fall silent, stop answering, answer slowly, send dumps of a
    wrong length or with a foreign header, or split them with real-time bytes.

    Any thread: its state takes its own lock. */
class SimulatedSynth final
{
public:
    struct Faults
    {
        bool silent = false;
        int answerLimit = -1;            // answer only this many requests from setFaults() on; -1: all
        int answerDelayMs = 0;
        int dumpSizeChange = 0;          // bytes added before F7 (negative: removed)
        std::vector<juce::uint8> foreignHeader;   // replaces the bytes after F0 of every dump
        bool splitWithRealtime = false;  // dumps in three parts with 0xFE and 0xF8 between
    };

    /** Banks 0..6 hold factory series 4, bank 7 series 1, so they differ from the plug-in's. */
    SimulatedSynth (VirtualMidiDevices& devices, const juce::String& listensToOutput, const juce::String& talksToInput);
    ~SimulatedSynth();

    void setFaults (const Faults& faults);

    //==============================================================================
    ProgramRecord getEditBuffer() const;
    ProgramRecord getProgram (int bank, int slot) const;
    void setEditBuffer (const ProgramRecord& record);
    int getCurrentBank() const;
    int getCurrentProgram() const;
    int getNumRequests() const;

    std::vector<WireMessage> getReceived() const;
    void clearReceived();
    /** The messages the system's output port would put on the wire for what it heard:
        the pieces of a long SysEx message joined. */
    std::vector<juce::MemoryBlock> getReceivedMessages() const;

    //==============================================================================
    /** Sends from the synthesizer's MIDI-out thread, after delayMs. */
    void send (const juce::MidiMessage& message, int delayMs = 0);
    /** True when every message it was to send has reached the plug-in, answers included. */
    bool hasSentEverything() const;
    void sendEditBufferDump();
    void sendProgramDump (int slot);

    static constexpr int numBanks = 8;

private:
    class OutThread;

    void receive (const WireMessage& message);
    void parse (juce::uint8 byte);                             // lock held
    void applyChannelMessage (const juce::uint8* bytes, int size);   // lock held
    void applySysex (const juce::MemoryBlock& message);        // lock held
    void answer (juce::MemoryBlock dump);                      // lock held
    void sendDump (juce::MemoryBlock dump, int delayMs);

    VirtualMidiDevices& devices;
    const juce::String outputIdentifier, inputIdentifier;
    mutable juce::CriticalSection lock;

    Faults faults;
    std::array<std::unique_ptr<AutoBank>, numBanks> banks;
    ProgramRecord editBuffer;
    int bank = 0, program = 0, requests = 0, answers = 0;
    int pendingMsbController = -1, pendingMsbValue = 0;

    std::vector<WireMessage> received;
    juce::MemoryBlock parsing;
    int expectedLength = 0;
    bool inSysex = false;

    std::unique_ptr<OutThread> outThread;
};
