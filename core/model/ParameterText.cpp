/*
 * Turns parameter numbers and raw values into the texts the host and the editor show. Constant
 * tables of names sit in an anonymous namespace, and entryOf reads them with a range check, so an
 * index out of range yields the empty text instead of reading past a table. parameterText splits
 * on the text kind: kinds below 200 go to parameterValueText's switch, 777 becomes a note name and
 * the other kinds plain decimal. The program and bank texts both build on bankLetter, so they name
 * a bank by the same letter.
 */
#include "model/ParameterText.h"

namespace
{
    /** Entry v of a constant list of texts, or the empty text when the list has none. */
    template <size_t size>
    juce::String entryOf (const char* const (&texts)[size], int value)
    {
        // The table's length is deduced from the array reference, so growing a table needs no
        // count kept in step. isPositiveAndBelow rejects negative values and values at or past the
        // end: value 4 on the four-entry percentSteps gives the empty text.
        return juce::isPositiveAndBelow (value, (int) size) ? juce::String (texts[value]) : juce::String();
    }

    // The position is the host index, with 56 entries for indices 0..55, so inserting or removing
    // a name shifts the name of every later parameter.
    const char* const soundParameterNames[] =
    {
        "LFO Rate", "Glide Rate", "Mod Wheel Amt", "Pedal Amt", "Osc 2 Freq", "Osc 3 Freq",
        "Osc 1 Wave", "Osc 2 Wave", "Osc 3 Wave", "Filter Spacing", "Ext Audio", "Osc 1 level",
        "Osc 2 level", "Osc 3 level", "Noise level", "Filter Cutoff", "Filter Res", "Filter Env Amt",
        "Filter kb Amt", "Head Phone Amt", "Filter Attack", "Filter Decay", "Filter Sustain", "Filter Release",
        "Volume Attack", "Volume Decay", "Volume Sustain", "Volume Release", "Master Volume", "LFO Sync",
        "Wheel Src", "Wheel Dst", "Wheel Shaping", "Pedal Src", "Pedal Dst", "Pedal Shaping",
        "Octave osc 1", "Octave osc 2", "Octave osc 3", "Osc 1-2 Sync", "Osc 3-1 FM", "Osc 3 KB Ctrl",
        "Osc 3 Freq", "Ext Audio on/off", "Osc 1 on/off", "Osc 2 on/off", "Osc 3 on/off", "noise on/off",
        "Filter Mode", "Env KB Gate", "Release on/Off", "Glide on/off", "Touch Surf X", "Touch Surf Y",
        "Touch Surf A", "Touch Surf G"
    };

    // The raw value is the index into this table, so the order of the entries must follow the
    // values that the kind carries; the same holds for every table tagged with a kind below.
    const char* const modulationSources[] =   // kind 0
    {
        "Pitch Bend Wheel", "Modulation Wheel", "Pressure (AT)", "Velocity Attack", "Velocity Release",
        "Mod 1 Input", "Mod 2 Input", "Key Pitch", "LFO Rate", "Glide Rate", "Mod. Wheel Amt.", "Pedal Amount",
        "Osc. 1 Octave", "Osc. 1 Waveform", "Osc. 2 Frequency", "Osc. 2 Octave", "Osc. 2 Waveform",
        "Osc. 3 Frequency", "Osc. 3 Octave", "Osc. 3 Waveform", "Ext. Audio Level", "Osc. 1 Level",
        "Osc. 2 Level", "Osc. 3 Level", "Noise Level", "Filter Cutoff", "Filter Spacing", "Filter Resonance",
        "Filter KB Amount", "Filter Attack", "Filter Decay", "Filter Sustain", "Filter Release",
        "Filter ENV Amount", "Volume Attack", "Volume Decay", "Volume Sustain", "Volume Release",
        "Master Volume", "Head Phone Level"
    };

    const char* const modulationDestinations[] =   // kind 80
    {
        "LFO Rate", "Glide Rate", "Mod. Wheel Amt.", "Pedal Amount", "Osc. 1 Octave", "Osc. 1 Waveform",
        "Osc. 2 Frequency", "Osc. 2 Octave", "Osc. 2 Waveform", "Osc. 3 Frequency", "Osc. 3 Octave",
        "Osc. 3 Waveform", "Ext. Audio Level", "Osc. 1 Level", "Osc. 2 Level", "Osc. 3 Level", "Noise Level",
        "Filter Cutoff", "Filter Spacing", "Filter Resonance", "Filter KB Amount", "Filter Attack",
        "Filter Decay", "Filter Sustain", "Filter Release", "Filter ENV Amount", "Volume Attack",
        "Volume Decay", "Volume Sustain", "Volume Release", "Master Volume", "Key Pitch"
    };

    const char* const shapeBuses[] =   // kind 98
    {
        "Offset Value", "Pitch Bend Wheel", "Modulation Wheel", "Velocity Release", "Pressure (AT)",
        "Keyboard CV", "Touch Surface X", "Touch Surface Y", "Touch Surface A", "Mod 1 Input", "Mod 2 Input",
        "LFO Rate", "Glide Rate", "Mod. Wheel Amt.", "Pedal Amount", "Osc. 1 Octave", "Osc. 1 Waveform",
        "Osc. 2 Frequency", "Osc. 2 Octave", "Osc. 2 Waveform", "Osc. 3 Frequency", "Osc. 3 Octave",
        "Osc. 3 Waveform", "Ext. Audio Level", "Osc. 1 Level", "Osc. 2 Level", "Osc. 3 Level", "Noise Level",
        "Filter Cutoff", "Filter Spacing", "Filter Resonance", "Filter KB Amount", "Filter Attack",
        "Filter Decay", "Filter Sustain", "Filter Release", "Filter ENV Amount", "Volume Attack",
        "Volume Decay", "Volume Sustain", "Volume Release", "Master Volume ", "Head Phone Level"
    };

    const char* const percentSteps[]    = { "OFF", "25%", "50%", "100%" };
    const char* const lfoSyncModes[]    = { "ENV GATE", "KEYBOARD", "MIDI", "OFF/SYNC" };
    // Values 0 and 1 have entries that are empty, so they give the same empty text as a value past
    // the end; octaves behaves the same way.
    const char* const wheelTargets[]    = { "", "", "LFO/PGM", "WAVE", "FILTER", "OSC 3", "OSC 2", "PITCH" };
    const char* const shapingSources[]  = { "ON / PGM", "PRESSURE", "VELOCITY", "FILTER ENV" };
    const char* const octaves[]         = { "", "", "1o", "2o", "4o", "8o", "16o", "32o" };
    const char* const onOff[]           = { "ON", "OFF" };
    const char* const offOn[]           = { "OFF", "ON" };
    const char* const hiLo[]            = { "HI", "LO" };
    const char* const filterModes[]     = { "DUAL LOWPASS", "HIGHPASSLOWPASS" };
    const char* const envelopeGates[]   = { "KEYBOARD", "ON/EXTERNAL" };
    const char* const releaseSwitch[]   = { "RELEASE OFF", "RELEASE ON" };
    const char* const glideSwitch[]     = { "GLIDE OFF", "GLIDE ON" };
    const char* const singleMulti[]     = { "SINGLE", "MULTI" };
    const char* const polarities[]      = { "NORMAL", "INVERSE" };
    const char* const poles[]           = { "1 Pole", "2 Pole", "3 Pole", "4 Pole" };
    const char* const keyPriorities[]   = { "Lower Key", "Higher Key", "Last Key", "1 Key Only" };

    const char* const touchSources[] =   // kind 69
    {
        "NOISE", "Filter ENV", "Volume ENV", "Smoothed S+H", "Oscillator 1", "Oscillator 2",
        "Touch Surface X", "Touch Surface Y"
    };

    const char* const touchDestinations[] =   // kind 70
    {
        "LFO Rate", "Filter Resonance", "Filter Spacing", "Panorama", "Osc 1 Level", "Osc 2 Level",
        "Osc 3 Level", "Noise Level"
    };

    const char* const switchTargets[] =   // kind 92
    {
        "No Switch", "Glide Switch", "Release Switch", "OSC 1-2 Sync.", "OSC 3-1 FM", "OSC 3 KB Contr.",
        "OSC 3 Frequency", "Ext. Audio On/Off", "Oscillator 1 On/Off", "Oscillator 2 On/Off",
        "Oscillator 3 On/Off", "Noise Switch", "Filter Mode", "ENV Gate Sw."
    };

    const char* const gateSources[] =   // kind 96
    {
        "Env Gate Input", "Touch Gate", "S+H Gate", "MIDI Clock", "Keyb. Gate", "Gate is ON", "Gate is OFF!"
    };

    const char* const pitchBendRanges[] =   // kind 102
    {
        " OFF", "2 Semitones", "Minor Third", "Major Third", "Fourth", "Fifth", "Octave", "Oct. + 5th",
        "2 Octaves", "2 Oct. + 5th", "Pre. - Value"
    };

    const char* const glideModes[] =   // kind 111
    {
        "1 Normal Glide", "2 Legato Glide", "3 Legato Glide to 2nd only", "4 Legato Glide back to 1st only",
        "5 Legato first note", "6 Mode 4+5 combined", "7 Legato back to 1st-Glide OFF", "8 Legato Glide toggling"
    };

    // Indexed by note % 12, so entry 0 is the name of every note whose number is a multiple of 12.
    const char* const noteNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    // Shared by kinds 83 and 94, which differ only in which value reads as OFF.
    juce::String controllerText (int value)   { return "Contr. " + juce::String (value); }

    // 777 lies above firstOwnKind, so parameterText reaches its note-name check only for kinds
    // that skip parameterValueText. noteNameOffset moves value 0 to note 24, which reads "C2".
    constexpr int noteNameKind = 777;
    constexpr int noteNameOffset = 24;
    constexpr int firstOwnKind = 200;
}

// Index 56 and up, and any negative index, give the empty text; getControllerParameterName's
// indices start at 56.
juce::String hostParameterName (int hostIndex)
{
    return entryOf (soundParameterNames, hostIndex);
}

juce::String getControllerParameterName (int hostIndex)
{
    // The named cases are tested before the ranges, so 58 and 64, which lie inside 57..184, take
    // their names instead of "CC# 1" and "CC# 7".
    switch (hostIndex)
    {
        case 64:  return "VOLUME";
        case 58:  return "MOD WHEEL";
        case 56:  return "PROGRAM";
        case 89:  return "BANK";
        case 313: return "PITCHBEND";
        case 314: return "CHANNELPRESS";
        default:  break;
    }

    // Both ranges count from 0: 57 gives "CC# 0", 184 "CC# 127", 185 "AT# 0" and 312 "AT# 127".
    // 313 and 314 are caught by the switch above.
    if (hostIndex >= 57 && hostIndex <= 184)   return "CC# " + juce::String (hostIndex - 57);
    if (hostIndex >= 185 && hostIndex <= 312)  return "AT# " + juce::String (hostIndex - 185);

    return {};
}

juce::String parameterText (int kind, int value)
{
    // Every kind from 0 to 199 goes to the switch, including kinds it has no case for, which come
    // back as decimal from its default.
    if (kind < firstOwnKind)
        return parameterValueText (kind, value);

    // Value 13 becomes note 37, which is 37 % 12 = 1, "C#", in octave 37 / 12 = 3, so "C#3". Kind
    // 500 with the same value falls through to "13".
    if (kind == noteNameKind)
        return noteName (value + noteNameOffset);

    return juce::String (value);
}

juce::String parameterValueText (int kind, int value)
{
    switch (kind)
    {
        case 0:   return entryOf (modulationSources, value);
        case 3:
        case 81:  return entryOf (percentSteps, value);
        // Integer division truncates, so 512 and 767 both give "2".
        case 16:  return juce::String (value / 256);
        // The value is shown relative to 128: 128 gives "0" and 100 gives "-28".
        case 18:  return juce::String (value - 128);
        // The value is centred on 32768 and division truncates toward zero: 33024 gives "1", 32700
        // gives "0" and 32512 gives "-1".
        case 21:  return juce::String ((value - 32768) / 256);
        case 46:  return entryOf (lfoSyncModes, value);
        // Every value of kind 47 gives the empty text.
        case 47:  return {};
        case 48:  return entryOf (wheelTargets, value);
        case 49:  return entryOf (shapingSources, value);
        case 53:  return entryOf (octaves, value);
        case 56:  return entryOf (onOff, value);
        case 58:  return entryOf (offOn, value);
        case 59:  return entryOf (hiLo, value);
        case 65:  return entryOf (filterModes, value);
        case 66:  return entryOf (envelopeGates, value);
        case 67:  return entryOf (releaseSwitch, value);
        case 68:  return entryOf (glideSwitch, value);
        case 69:  return entryOf (touchSources, value);
        case 70:  return entryOf (touchDestinations, value);
        case 74:  return entryOf (poles, value);
        case 76:  return entryOf (keyPriorities, value);
        case 77:  return entryOf (singleMulti, value);
        case 80:  return entryOf (modulationDestinations, value);
        case 82:  return entryOf (polarities, value);
        // Zero is OFF and every other value is a controller number, so 7 gives "Contr. 7". Kind 94
        // reserves 255 for OFF instead, so its 0 reads "Contr. 0".
        case 83:  return value == 0 ? juce::String ("OFF") : controllerText (value);
        case 92:  return entryOf (switchTargets, value);
        case 94:  return value == 255 ? juce::String ("OFF") : controllerText (value);
        case 96:  return entryOf (gateSources, value);
        case 98:  return entryOf (shapeBuses, value);
        // Both kinds show the value relative to 64: 70 gives "Hi: 6" and 60 under kind 100 gives
        // "Lo: -4".
        case 99:  return "Hi: " + juce::String (value - 64);
        case 100: return "Lo: " + juce::String (value - 64);
        case 102: return entryOf (pitchBendRanges, value);
        // Any value other than zero reads ON.
        case 107: return value == 0 ? "OFF" : "ON";
        case 111: return entryOf (glideModes, value);
        // Kinds without a case, and kinds the switch lists without a table, such as 16 and 18,
        // give numbers; only table kinds can give the empty text.
        default:  return juce::String (value);
    }
}

juce::String noteName (int note)
{
    if (note < 0)
        return {};

    // The guard above keeps a negative note from giving a negative remainder as an index. Note 24
    // gives "C2", and note 61 gives 61 % 12 = 1, "C#", then 61 / 12 = 5, so "C#5".
    return juce::String (noteNames[note % 12]) + juce::String (note / 12);
}

juce::String programParameterText (int bank, int program, const juce::String& programName)
{
    // Bank 0, program 0 and the name "Pad" give "A:001 Pad". paddedLeft only pads, so a program
    // number of four digits stays four digits.
    return bankLetter (bank) + ":" + juce::String (program + 1).paddedLeft ('0', 3) + " " + programName;
}

juce::String bankLetter (int bank)
{
    // The letter is 'A' plus the bank number, so bank 2 gives "C".
    return juce::String::charToString ((juce::juce_wchar) ('A' + bank));
}

juce::String bankParameterText (int bank)
{
    return bankLetter (bank);
}
