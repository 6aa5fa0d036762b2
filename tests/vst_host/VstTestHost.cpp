/*
 * Implements a small VST 2 host on top of dlopen. load resolves VSTPluginMain, hands it the static
 * hostCallback and records the returned AEffect in a process-wide registry, so that later
 * callbacks reach the VstTestHost that owns the effect. Calls from host to plug-in go through
 * dispatch to the effect's dispatcher, with readString and thin wrappers turning opcodes into
 * typed results. Calls from the plug-in arrive at hostCallback, are routed by findHost to answer,
 * which records parameter notifications and MIDI output under recordingLock and serves the
 * VstTimeInfo that updateTimeInfo rebuilds before each processReplacing. The expected order is
 * load, open, rate and block size, resume, process, suspend, close; close also unregisters the
 * host and unloads the library.
 */
#include "VstTestHost.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

namespace
{
    using PluginEntry = AEffect* (*) (audioMasterCallback);

    // The plug-in calls back before its entry point has returned the effect the
    // host could recognise it by; plug-ins are therefore created one at a time.
    std::mutex loadLock;
    // Names the host whose load is inside the entry point, so callbacks made before the effect
    // pointer is known still reach it; null at all other times.
    std::atomic<VstTestHost*> hostBeingLoaded { nullptr };

    std::mutex registryLock;
    // Each loaded effect paired with its host, searched linearly by findHost.
    std::vector<std::pair<const AEffect*, VstTestHost*>> hostsByEffect;

    // A registered effect wins; otherwise, as during the entry point call, it falls back to
    // hostBeingLoaded, which may be null, and hostCallback then gives default answers.
    VstTestHost* findHost (const AEffect* plugin)
    {
        {
            const std::lock_guard<std::mutex> lock (registryLock);

            for (const auto& [registeredEffect, host] : hostsByEffect)
                if (registeredEffect == plugin)
                    return host;
        }

        return hostBeingLoaded.load();
    }

    void registerHost (const AEffect* plugin, VstTestHost* host)
    {
        const std::lock_guard<std::mutex> lock (registryLock);
        hostsByEffect.emplace_back (plugin, host);
    }

    // Removes entries by host rather than by effect, so it still works from close after effect has
    // been set to null.
    void unregisterHost (const VstTestHost* host)
    {
        const std::lock_guard<std::mutex> lock (registryLock);
        hostsByEffect.erase (std::remove_if (hostsByEffect.begin(), hostsByEffect.end(),
                                             [host] (const auto& entry) { return entry.second == host; }),
                             hostsByEffect.end());
    }

    // Gives how many bytes of a short message to keep, since a VstMidiEvent always carries a fixed
    // midiData array. For channel statuses, 0xC3 & 0xE0 and 0xD0 & 0xE0 both give 0xC0, so 2
    // bytes; 0x90 gives 3. For system statuses, 0xF1 and 0xF3 give 2, 0xF2 gives 3 and any other,
    // such as 0xF8, gives 1.
    size_t shortMessageLength (std::uint8_t status)
    {
        if (status < 0xf0)
            return (status & 0xe0) == 0xc0 ? 2 : 3; // program change and channel pressure have one data byte

        switch (status)
        {
            case 0xf1: case 0xf3: return 2;
            case 0xf2:            return 3;
            default:              return 1;
        }
    }

    // Answers the plug-in's canDo queries with true only for an exact match of one of these five
    // names; a null feature is false.
    bool hostCanDo (const char* feature)
    {
        if (feature == nullptr)
            return false;

        static constexpr std::array<const char*, 5> features { "sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo",
                                                               "receiveVstEvents", "receiveVstMidiEvent" };

        return std::any_of (features.begin(), features.end(),
                            [feature] (const char* f) { return std::strcmp (f, feature) == 0; });
    }
}

VstTestHost::~VstTestHost()
{
    close();
}

// Closing first lets one host be reused for another library. RTLD_NOW resolves every symbol at
// load, so an unresolved one is reported here as a load error; RTLD_LOCAL keeps the library's
// symbols from other loaded libraries.
std::string VstTestHost::load (const std::string& libraryPath)
{
    close();

    library = dlopen (libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (library == nullptr)
        return "cannot load " + libraryPath + ": " + dlerror();

    auto entry = reinterpret_cast<PluginEntry> (dlsym (library, "VSTPluginMain"));

    if (entry == nullptr)
    {
        close();
        return libraryPath + " has no VSTPluginMain";
    }

    {
        // loadLock lets only one load run at a time, because hostBeingLoaded can name just one
        // host; registering inside the lock means the registry already finds the effect once
        // hostBeingLoaded is cleared.
        const std::lock_guard<std::mutex> lock (loadLock);
        hostBeingLoaded = this;
        effect = entry (&VstTestHost::hostCallback);

        if (effect != nullptr)
            registerHost (effect, this);

        hostBeingLoaded = nullptr;
    }

    if (effect == nullptr)
    {
        close();
        return "VSTPluginMain of " + libraryPath + " returned no plug-in";
    }

    // The effect is already registered, so close still removes it through unregisterHost even
    // though effect is cleared first.
    if (effect->magic != kEffectMagic)
    {
        effect = nullptr; // not a plug-in record: calling its dispatcher is not safe
        close();
        return libraryPath + " returned a record without the plug-in magic";
    }

    return {};
}

// The editor is closed and the plug-in suspended before effClose, and the host is unregistered
// before the library is unloaded. Each step checks its own state, so a second call only repeats
// the unregister.
void VstTestHost::close()
{
    if (effect != nullptr)
    {
        closeEditor();

        if (running)
            suspend();

        dispatch (effClose);
        effect = nullptr;
    }

    unregisterHost (this);

    if (library != nullptr)
    {
        dlclose (library);
        library = nullptr;
    }
}

//==============================================================================
void VstTestHost::open()                                { dispatch (effOpen); }

// Kept for audioMasterGetSampleRate and for advancing ppq in process, then passed to the plug-in
// in the float argument.
void VstTestHost::setSampleRate (double newSampleRate)
{
    sampleRate = newSampleRate;
    dispatch (effSetSampleRate, 0, 0, nullptr, (float) newSampleRate);
}

void VstTestHost::setBlockSize (int newBlockSize)
{
    blockSize = newBlockSize;
    dispatch (effSetBlockSize, 0, newBlockSize);
}

// running lets close suspend a plug-in that was left resumed.
void VstTestHost::resume()
{
    dispatch (effMainsChanged, 0, 1);
    running = true;
}

void VstTestHost::suspend()
{
    dispatch (effMainsChanged, 0, 0);
    running = false;
}

std::string VstTestHost::getEffectName()               { return readString (effGetEffectName); }
std::string VstTestHost::getProductString()            { return readString (effGetProductString); }
std::string VstTestHost::getVendorString()             { return readString (effGetVendorString); }
int VstTestHost::getVendorVersion()                    { return (int) dispatch (effGetVendorVersion); }
int VstTestHost::getCategory()                         { return (int) dispatch (effGetPlugCategory); }
int VstTestHost::getVstVersion()                       { return (int) dispatch (effGetVstVersion); }

int VstTestHost::canDo (const std::string& feature)
{
    return (int) dispatch (effCanDo, 0, 0, const_cast<char*> (feature.c_str()));
}

std::string VstTestHost::getParameterName (int index)    { return readString (effGetParamName, index); }
std::string VstTestHost::getParameterDisplay (int index) { return readString (effGetParamDisplay, index); }
std::string VstTestHost::getParameterLabel (int index)   { return readString (effGetParamLabel, index); }

// These two call the effect's own function pointers rather than the dispatcher.
void VstTestHost::setParameter (int index, float value)  { effect->setParameter (effect, index, value); }
float VstTestHost::getParameter (int index)              { return effect->getParameter (effect, index); }

int VstTestHost::getProgram()                            { return (int) dispatch (effGetProgram); }
void VstTestHost::setProgram (int index)                 { dispatch (effSetProgram, 0, index); }
std::string VstTestHost::getProgramName()                { return readString (effGetProgramName); }

void VstTestHost::setProgramName (const std::string& name)
{
    dispatch (effSetProgramName, 0, 0, const_cast<char*> (name.c_str()));
}

// A zero return means the plug-in has no program at that index; the zero-filled buffer keeps
// shorter names terminated.
std::optional<std::string> VstTestHost::getProgramNameIndexed (int index)
{
    std::array<char, 256> text {};

    if (dispatch (effGetProgramNameIndexed, index, 0, text.data()) == 0)
        return std::nullopt;

    return std::string (text.data());
}

// The plug-in points data at its own memory, which is copied into the vector at once. Index 1 asks
// for a program chunk, 0 for the bank; a size of zero or less, or a null pointer, gives an empty
// vector.
std::vector<std::uint8_t> VstTestHost::getChunk (ChunkKind kind)
{
    void* data = nullptr;
    const auto size = dispatch (effGetChunk, kind == ChunkKind::program ? 1 : 0, 0, &data);

    if (size <= 0 || data == nullptr)
        return {};

    const auto* bytes = static_cast<const std::uint8_t*> (data);
    return { bytes, bytes + size };
}

void VstTestHost::setChunk (ChunkKind kind, const std::vector<std::uint8_t>& data)
{
    auto copy = data; // the call takes a writable pointer
    dispatch (effSetChunk, kind == ChunkKind::program ? 1 : 0, (VstIntPtr) copy.size(), copy.data());
}

// A null rect means no editor; width is right minus left, height bottom minus top.
std::optional<VstTestHost::EditorSize> VstTestHost::getEditorSize()
{
    ERect* rect = nullptr;
    dispatch (effEditGetRect, 0, 0, &rect);

    if (rect == nullptr)
        return std::nullopt;

    return EditorSize { rect->right - rect->left, rect->bottom - rect->top };
}

bool VstTestHost::openEditor (unsigned long parentWindow)
{
    editorOpen = dispatch (effEditOpen, 0, 0, reinterpret_cast<void*> (parentWindow)) != 0;
    return editorOpen;
}

void VstTestHost::idleEditor()                           { dispatch (effEditIdle); }

// exchange clears the flag before dispatching, so a second call does nothing.
void VstTestHost::closeEditor()
{
    if (std::exchange (editorOpen, false))
        dispatch (effEditClose);
}

// Buffers follow the plug-in's own channel counts, zero-filled; given inputs are copied up to the
// block length. With two inputs, one given channel of 100 samples and numSamples 512, channel 0
// gets 100 samples then 412 zeros and channel 1 stays silent.
std::vector<std::vector<float>> VstTestHost::process (int numSamples,
                                                      const std::vector<MidiEvent>& events,
                                                      const std::vector<std::vector<float>>& inputs)
{
    const auto length = (size_t) numSamples;
    std::vector<std::vector<float>> in ((size_t) effect->numInputs, std::vector<float> (length, 0.0f));
    std::vector<std::vector<float>> out ((size_t) effect->numOutputs, std::vector<float> (length, 0.0f));

    for (size_t i = 0; i < std::min (inputs.size(), in.size()); ++i)
        std::copy_n (inputs[i].begin(), std::min (inputs[i].size(), length), in[i].begin());

    std::vector<float*> inPointers, outPointers;

    for (auto& channel : in)
        inPointers.push_back (channel.data());

    for (auto& channel : out)
        outPointers.push_back (channel.data());

    // Storage for the event list, which ends in a flexible array of pointers.
    std::vector<VstMidiEvent> shortEvents;
    std::vector<VstMidiSysexEvent> sysexEvents;
    // Both vectors are reserved for the full count so emplace_back never reallocates, which would
    // move events whose pointers are already stored in the list.
    shortEvents.reserve (events.size());
    sysexEvents.reserve (events.size());
    // Sized as the header plus one pointer per event, so writing events[0] to events[n - 1] stays
    // inside the buffer.
    std::vector<std::byte> listStorage (sizeof (VstEvents) + events.size() * sizeof (VstEvent*));
    auto* list = new (listStorage.data()) VstEvents {};

    for (const auto& event : events)
    {
        VstEvent* vstEvent = nullptr;

        // Longer messages go out as SysEx pointing at the caller's bytes, which live until process
        // returns.
        if (event.bytes.size() > 3)
        {
            auto& sysex = sysexEvents.emplace_back();
            sysex.type = kVstSysExType;
            sysex.byteSize = (int) sizeof (VstMidiSysexEvent);
            sysex.deltaFrames = event.sampleOffset;
            sysex.dumpBytes = (t_fstPtrInt) event.bytes.size();
            // The plug-in only reads the dump.
            sysex.sysexDump = const_cast<char*> (reinterpret_cast<const char*> (event.bytes.data()));
            vstEvent = reinterpret_cast<VstEvent*> (&sysex);
        }
        else
        {
            auto& midi = shortEvents.emplace_back();
            midi.type = kVstMidiType;
            midi.byteSize = (int) sizeof (VstMidiEvent);
            midi.deltaFrames = event.sampleOffset;
            // At most three bytes are copied; the rest of the value-initialised event stays zero.
            std::copy (event.bytes.begin(), event.bytes.end(), midi.midiData);
            vstEvent = reinterpret_cast<VstEvent*> (&midi);
        }

        list->events[list->numEvents++] = vstEvent;
    }

    // Events are delivered before processReplacing so they apply to this block; an empty list is
    // not sent.
    if (list->numEvents > 0)
        dispatch (effProcessEvents, 0, 0, list);

    // Rebuilt before processing so audioMasterGetTime during this block reports the position at
    // its start.
    updateTimeInfo();
    effect->processReplacing (effect, inPointers.data(), outPointers.data(), numSamples);

    // Position advances only while playing: ppq grows by samples / rate * tempo / 60, so 512
    // samples at 44100 and 120 BPM add about 0.0232 quarter notes.
    if (transport.playing)
    {
        samplePosition += numSamples;
        transport.ppqPosition += numSamples / sampleRate * transport.tempo / 60.0;
    }

    return out;
}

//==============================================================================
std::vector<VstTestHost::ParameterCall> VstTestHost::getParameterCalls() const
{
    const std::lock_guard<std::mutex> lock (recordingLock);
    return parameterCalls;
}

std::vector<VstTestHost::MidiEvent> VstTestHost::getMidiOutput() const
{
    const std::lock_guard<std::mutex> lock (recordingLock);
    return midiOutput;
}

void VstTestHost::clearRecordings()
{
    const std::lock_guard<std::mutex> lock (recordingLock);
    parameterCalls.clear();
    midiOutput.clear();
}

// The high byte becomes the first character, so 0x41424344 gives "ABCD".
std::string VstTestHost::toFourCharCode (std::int32_t code)
{
    const auto bits = (std::uint32_t) code;
    return { (char) (bits >> 24), (char) (bits >> 16), (char) (bits >> 8), (char) bits };
}

// A plug-in with no host found still gets the VST version; every other opcode gets 0.
VstIntPtr VstTestHost::hostCallback (AEffect* plugin, int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    if (auto* host = findHost (plugin))
        return host->answer (opcode, index, value, ptr, opt);

    return opcode == audioMasterVersion ? kVstVersion : 0;
}

//==============================================================================
VstIntPtr VstTestHost::dispatch (int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    return effect->dispatcher (effect, opcode, index, value, ptr, opt);
}

// The zero-filled buffer means a plug-in that writes nothing gives an empty text; the result ends
// at the first null.
std::string VstTestHost::readString (int opcode, int index)
{
    std::array<char, 256> text {};
    dispatch (opcode, index, 0, text.data());
    return text.data();
}

VstIntPtr VstTestHost::answer (int opcode, int index, VstIntPtr, void* ptr, float opt)
{
    switch (opcode)
    {
        case audioMasterVersion:
            return kVstVersion;

        case audioMasterAutomate:
        case audioMasterBeginEdit:
        case audioMasterEndEdit:
        {
            // Only automate carries a value, taken from opt; begin and end edits record 0.
            const auto kind = opcode == audioMasterAutomate ? ParameterCallKind::automate
                            : opcode == audioMasterBeginEdit ? ParameterCallKind::beginEdit
                                                             : ParameterCallKind::endEdit;
            const std::lock_guard<std::mutex> lock (recordingLock);
            parameterCalls.push_back ({ kind, index, kind == ParameterCallKind::automate ? opt : 0.0f });
            return 0;
        }

        case audioMasterProcessEvents:
            if (ptr != nullptr)
                recordEvents (*static_cast<const VstEvents*> (ptr));

            return 0;

        // Returns the address of the member, which stays valid while this host lives and is
        // refreshed by each process.
        case audioMasterGetTime:        return (VstIntPtr) &timeInfo;
        // The rate is truncated to a whole number on return.
        case audioMasterGetSampleRate:  return (VstIntPtr) sampleRate;
        case audioMasterGetBlockSize:   return blockSize;
        case audioMasterCanDo:          return hostCanDo (static_cast<const char*> (ptr)) ? 1 : 0;
        default:                        return 0;
    }
}

// Null entries and event types other than MIDI and SysEx are skipped; short messages are trimmed
// to their status length, SysEx dumps copied whole.
void VstTestHost::recordEvents (const VstEvents& events)
{
    const std::lock_guard<std::mutex> lock (recordingLock);

    for (int i = 0; i < events.numEvents; ++i)
    {
        const auto* event = events.events[i];

        if (event == nullptr)
            continue;

        if (event->type == kVstMidiType)
        {
            const auto* midi = reinterpret_cast<const VstMidiEvent*> (event);
            const auto length = shortMessageLength (midi->midiData[0]);
            midiOutput.push_back ({ midi->deltaFrames, { midi->midiData, midi->midiData + length } });
        }
        else if (event->type == kVstSysExType)
        {
            const auto* sysex = reinterpret_cast<const VstMidiSysexEvent*> (event);
            const auto* dump = reinterpret_cast<const std::uint8_t*> (sysex->sysexDump);
            midiOutput.push_back ({ sysex->deltaFrames, { dump, dump + sysex->dumpBytes } });
        }
    }
}

// Always reports 4/4, so the bar start is ppq rounded down to a multiple of 4: ppq 5.5 gives 4.0.
void VstTestHost::updateTimeInfo()
{
    timeInfo = {};
    timeInfo.samplePos = samplePosition;
    timeInfo.sampleRate = sampleRate;
    timeInfo.ppqPos = transport.ppqPosition;
    timeInfo.tempo = transport.tempo;
    timeInfo.barStartPos = std::floor (transport.ppqPosition / 4.0) * 4.0;
    timeInfo.timeSigNumerator = 4;
    timeInfo.timeSigDenominator = 4;
    timeInfo.flags = kVstTempoValid | kVstPpqPosValid | kVstBarsValid | kVstTimeSigValid
                   | (transport.playing ? kVstTransportPlaying : 0);
}
