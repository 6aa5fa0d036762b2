#pragma once

#include <pluginterfaces/fst/aeffectx.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

/** A small VST 2 host: loads a plug-in library, hands it a host callback that
    records what the plug-in tells the host, and drives it through the calls a
    DAW makes (open, names, programs, parameters, chunks, audio with MIDI, close).

    Drive it from one thread, the one that loaded the plug-in; the plug-in may
    call back on any of its own threads, so the recordings take a lock.
*/
class VstTestHost final
{
public:
    /** A MIDI message at a sample offset within a block; more than three bytes is SysEx. */
    struct MidiEvent
    {
        int sampleOffset = 0;
        std::vector<std::uint8_t> bytes;
    };

    enum class ParameterCallKind { automate, beginEdit, endEdit };

    /** One parameter notification from the plug-in to the host. */
    struct ParameterCall
    {
        ParameterCallKind kind = ParameterCallKind::automate;
        int index = 0;
        float value = 0.0f; // automate only
    };

    /** The transport the host reports; while playing it advances with every block. */
    struct Transport
    {
        double tempo = 120.0;
        double ppqPosition = 0.0;
        bool playing = false;
    };

    enum class ChunkKind { bank, program };

    struct EditorSize
    {
        int width = 0;
        int height = 0;
    };

    VstTestHost() = default;
    ~VstTestHost();

    /** Loads the library and creates the plug-in through its entry point.
        Returns what went wrong, or an empty text on success.
    */
    std::string load (const std::string& libraryPath);

    /** Closes the plug-in and unloads the library; does nothing when nothing is loaded. */
    void close();

    bool isLoaded() const noexcept { return effect != nullptr; }
    const AEffect& getEffect() const noexcept { return *effect; }

    //==============================================================================
    void open();
    void setSampleRate (double newSampleRate);
    void setBlockSize (int newBlockSize);
    void resume();
    void suspend();

    std::string getEffectName();
    std::string getProductString();
    std::string getVendorString();
    int getVendorVersion();
    int getCategory();
    int getVstVersion();
    int canDo (const std::string& feature);

    std::string getParameterName (int index);
    std::string getParameterDisplay (int index);
    std::string getParameterLabel (int index);
    void setParameter (int index, float value);
    float getParameter (int index);

    int getProgram();
    void setProgram (int index);
    std::string getProgramName();
    void setProgramName (const std::string& name);
    /** Empty when the plug-in has no program of that index. */
    std::optional<std::string> getProgramNameIndexed (int index);

    std::vector<std::uint8_t> getChunk (ChunkKind kind);
    void setChunk (ChunkKind kind, const std::vector<std::uint8_t>& data);

    /** Empty when the plug-in offers no editor. */
    std::optional<EditorSize> getEditorSize();

    /** Opens the editor inside the host's window (an X window id); true when the
        plug-in opened one. */
    bool openEditor (unsigned long parentWindow);
    /** The host's call to an open editor between other work, in which a plug-in on
        Linux may run its pending messages. */
    void idleEditor();
    /** Closes an open editor; does nothing when none is open. */
    void closeEditor();

    /** Delivers the events through effProcessEvents, then runs processReplacing
        over one block. Inputs that are not given are silent; returns the outputs.
    */
    std::vector<std::vector<float>> process (int numSamples,
                                             const std::vector<MidiEvent>& events,
                                             const std::vector<std::vector<float>>& inputs = {});

    void setTransport (const Transport& newTransport) { transport = newTransport; }

    //==============================================================================
    /** Any thread. */
    std::vector<ParameterCall> getParameterCalls() const;
    /** Any thread: the MIDI the plug-in has sent to the host. */
    std::vector<MidiEvent> getMidiOutput() const;
    /** Any thread. */
    void clearRecordings();

    /** A unique id as its four characters, first character in the high byte. */
    static std::string toFourCharCode (std::int32_t code);

    /** The callback that every plug-in loaded here talks to; public so that the
        recording can be checked without a plug-in that calls it.
    */
    static VstIntPtr hostCallback (AEffect* plugin, int opcode, int index,
                                   VstIntPtr value, void* ptr, float opt);

private:
    VstIntPtr dispatch (int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);
    std::string readString (int opcode, int index = 0);
    VstIntPtr answer (int opcode, int index, VstIntPtr value, void* ptr, float opt);
    void recordEvents (const VstEvents& events);
    void updateTimeInfo();

    void* library = nullptr;
    AEffect* effect = nullptr;
    double sampleRate = 44100.0;
    int blockSize = 512;
    bool running = false;
    bool editorOpen = false;
    Transport transport;
    double samplePosition = 0.0;
    VstTimeInfo timeInfo {};

    mutable std::mutex recordingLock;
    std::vector<ParameterCall> parameterCalls;
    std::vector<MidiEvent> midiOutput;

    VstTestHost (const VstTestHost&) = delete;
    VstTestHost& operator= (const VstTestHost&) = delete;
};
