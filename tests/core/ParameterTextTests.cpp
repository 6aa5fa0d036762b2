/*
 * Checks the functions that turn parameter kinds and values, host parameter indices, banks and
 * programs into display text. Each test feeds a table of inputs and gives the exact string
 * expected for each. Kinds with a name list give an empty string past the list's end or below
 * zero. Numeric kinds show the value, an offset of it or a scaled form of it. The host index
 * ranges split into sound parameters, controllers and aftertouch notes.
 */
#include "model/ParameterText.h"

#include <gtest/gtest.h>

namespace
{
    // One table row: kind goes to parameterText and value is what gets shown, while noteName uses
    // only value.
    struct TextCase
    {
        int kind, value;
        const char* expected;
    };
}

TEST (ParameterText, EveryKindByItsTable)
{
    // The numeric rows fix the arithmetic. Kind 18 shows value - 128, and kinds 99 and 100 show
    // value - 64. Kind 16 shows value / 256 truncated toward zero, so 32767 gives 127, -255 gives
    // 0 and -256 gives -1. Kind 21 shows (value - 32768) / 256, so 32767 gives -1 / 256 = 0 and
    // 32512 gives -256 / 256 = -1. Kind 777 shows the note name of value + 24, so 36 reads C5 like
    // noteName (60). Kinds 83 and 94 show OFF at 0 and 255 respectively, and kind 107 is OFF only
    // for 0.
    const TextCase cases[] =
    {
        // Plain numbers and their offsets
        { 17, 200, "200" }, { 17, 0, "0" }, { 18, 0, "-128" }, { 18, 255, "127" },
        { 16, 32767, "127" }, { 16, 255, "0" }, { 16, -255, "0" }, { 16, -256, "-1" },
        { 21, 0, "-128" }, { 21, 65535, "127" }, { 21, 32768, "0" }, { 21, 32767, "0" }, { 21, 32512, "-1" },
        { 99, 64, "Hi: 0" }, { 99, 127, "Hi: 63" }, { 100, 0, "Lo: -64" }, { 100, 70, "Lo: 6" },

        // Kinds below 200 without a table of their own, and the kinds handled outside the tables
        { 1, 42, "42" }, { 199, -5, "-5" }, { -3, 9, "9" },
        { 222, 100, "100" }, { 200, 7, "7" }, { 5000, 12, "12" },
        { 777, 36, "C5" }, { 777, 0, "C2" }, { 777, 1, "C#2" }, { 777, 11, "B2" },

        // Name list A
        { 0, 0, "Pitch Bend Wheel" }, { 0, 2, "Pressure (AT)" }, { 0, 10, "Mod. Wheel Amt." },
        { 0, 38, "Master Volume" }, { 0, 39, "Head Phone Level" }, { 0, 40, "" }, { 0, -1, "" },

        // Name list B
        { 80, 0, "LFO Rate" }, { 80, 17, "Filter Cutoff" }, { 80, 31, "Key Pitch" }, { 80, 32, "" },

        // Name list C: the one entry with a trailing space
        { 98, 0, "Offset Value" }, { 98, 5, "Keyboard CV" }, { 98, 41, "Master Volume " },
        { 98, 42, "Head Phone Level" }, { 98, 43, "" },

        { 3, 0, "OFF" }, { 3, 3, "100%" }, { 3, 4, "" }, { 81, 1, "25%" }, { 81, 2, "50%" }, { 81, 4, "" },
        { 46, 0, "ENV GATE" }, { 46, 3, "OFF/SYNC" }, { 46, 4, "" },
        { 47, 0, "" }, { 47, 3, "" },
        { 48, 0, "" }, { 48, 1, "" }, { 48, 2, "LFO/PGM" }, { 48, 7, "PITCH" }, { 48, 8, "" },
        { 49, 0, "ON / PGM" }, { 49, 3, "FILTER ENV" }, { 49, 4, "" },
        { 53, 1, "" }, { 53, 2, "1o" }, { 53, 6, "16o" }, { 53, 7, "32o" }, { 53, 8, "" },
        { 56, 0, "ON" }, { 56, 1, "OFF" }, { 56, 2, "" },
        { 58, 0, "OFF" }, { 58, 1, "ON" }, { 58, 2, "" },
        { 59, 0, "HI" }, { 59, 1, "LO" }, { 59, -1, "" },
        { 65, 0, "DUAL LOWPASS" }, { 65, 1, "HIGHPASSLOWPASS" }, { 65, 2, "" },
        { 66, 0, "KEYBOARD" }, { 66, 1, "ON/EXTERNAL" }, { 66, 2, "" },
        { 67, 0, "RELEASE OFF" }, { 67, 1, "RELEASE ON" }, { 67, 2, "" },
        { 68, 0, "GLIDE OFF" }, { 68, 1, "GLIDE ON" }, { 68, 2, "" },
        { 69, 0, "NOISE" }, { 69, 3, "Smoothed S+H" }, { 69, 7, "Touch Surface Y" }, { 69, 8, "" },
        { 70, 0, "LFO Rate" }, { 70, 3, "Panorama" }, { 70, 7, "Noise Level" }, { 70, 8, "" },
        { 74, 0, "1 Pole" }, { 74, 3, "4 Pole" }, { 74, 4, "" },
        { 76, 0, "Lower Key" }, { 76, 3, "1 Key Only" }, { 76, 4, "" },
        { 77, 0, "SINGLE" }, { 77, 1, "MULTI" }, { 77, 2, "" },
        { 82, 0, "NORMAL" }, { 82, 1, "INVERSE" }, { 82, 2, "" },
        { 83, 0, "OFF" }, { 83, 1, "Contr. 1" }, { 83, 255, "Contr. 255" },
        { 94, 0, "Contr. 0" }, { 94, 127, "Contr. 127" }, { 94, 255, "OFF" },
        { 92, 0, "No Switch" }, { 92, 3, "OSC 1-2 Sync." }, { 92, 5, "OSC 3 KB Contr." },
        { 92, 13, "ENV Gate Sw." }, { 92, 14, "" },
        { 96, 0, "Env Gate Input" }, { 96, 6, "Gate is OFF!" }, { 96, 7, "" },
        { 102, 0, " OFF" }, { 102, 7, "Oct. + 5th" }, { 102, 10, "Pre. - Value" }, { 102, 11, "" },
        { 107, 0, "OFF" }, { 107, 1, "ON" }, { 107, -1, "ON" }, { 107, 200, "ON" },
        { 111, 0, "1 Normal Glide" }, { 111, 3, "4 Legato Glide back to 1st only" },
        { 111, 6, "7 Legato back to 1st-Glide OFF" }, { 111, 7, "8 Legato Glide toggling" }, { 111, 8, "" },
    };

    // One test covers every table, so the streamed kind and value name the failing row.
    for (const auto& c : cases)
        EXPECT_EQ (parameterText (c.kind, c.value), juce::String (c.expected)) << "kind " << c.kind << " value " << c.value;
}

TEST (ParameterText, NoteNames)
{
    // The octave is value / 12 and the name is value % 12, so 127 gives octave 10 and name index
    // 7, G10. Negative values give an empty string.
    const TextCase cases[] =
    {
        { 0, 0, "C0" }, { 0, 24, "C2" }, { 0, 60, "C5" }, { 0, 61, "C#5" }, { 0, 70, "A#5" },
        { 0, 71, "B5" }, { 0, 127, "G10" }, { 0, -1, "" }, { 0, -12, "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (noteName (c.value), juce::String (c.expected)) << c.value;

    // Note names belong to the kinds from 200 up; below them 777 is a plain number.
    EXPECT_EQ (parameterValueText (777, 36), "36");
}

TEST (ParameterText, SoundParameterNames)
{
    // Host indices 0 to 55 are the sound parameters in this order; indices 5 and 42 share the text
    // Osc 3 Freq.
    const char* const expected[56] =
    {
        "LFO Rate", "Glide Rate", "Mod Wheel Amt", "Pedal Amt", "Osc 2 Freq", "Osc 3 Freq", "Osc 1 Wave",
        "Osc 2 Wave", "Osc 3 Wave", "Filter Spacing", "Ext Audio", "Osc 1 level", "Osc 2 level", "Osc 3 level",
        "Noise level", "Filter Cutoff", "Filter Res", "Filter Env Amt", "Filter kb Amt", "Head Phone Amt",
        "Filter Attack", "Filter Decay", "Filter Sustain", "Filter Release", "Volume Attack", "Volume Decay",
        "Volume Sustain", "Volume Release", "Master Volume", "LFO Sync", "Wheel Src", "Wheel Dst",
        "Wheel Shaping", "Pedal Src", "Pedal Dst", "Pedal Shaping", "Octave osc 1", "Octave osc 2",
        "Octave osc 3", "Osc 1-2 Sync", "Osc 3-1 FM", "Osc 3 KB Ctrl", "Osc 3 Freq", "Ext Audio on/off",
        "Osc 1 on/off", "Osc 2 on/off", "Osc 3 on/off", "noise on/off", "Filter Mode", "Env KB Gate",
        "Release on/Off", "Glide on/off", "Touch Surf X", "Touch Surf Y", "Touch Surf A", "Touch Surf G",
    };

    for (int h = 0; h < 56; ++h)
        EXPECT_EQ (hostParameterName (h), juce::String (expected[h])) << h;

    // The checks use one index past each end of the sound range and two indices from the
    // controller range; none of them has a sound name.
    for (int h : { -1, 56, 314, 315 })
        EXPECT_TRUE (hostParameterName (h).isEmpty()) << h;
}

TEST (ParameterText, ControllerParameterNames)
{
    struct Case { int hostIndex; const char* expected; };

    // Index 56 is the program, and 313 and 314 are pitch bend and channel pressure. Indices 57 to
    // 184 are controllers 0 to 127, and 185 to 312 are aftertouch notes 0 to 127. Every index
    // outside these ranges, the sound indices included, gives an empty string.
    const Case cases[] =
    {
        { 56, "PROGRAM" }, { 57, "CC# 0" }, { 58, "MOD WHEEL" }, { 59, "CC# 2" }, { 63, "CC# 6" },
        { 64, "VOLUME" }, { 65, "CC# 8" }, { 88, "CC# 31" }, { 89, "BANK" }, { 90, "CC# 33" },
        { 184, "CC# 127" }, { 185, "AT# 0" }, { 248, "AT# 63" }, { 312, "AT# 127" },
        { 313, "PITCHBEND" }, { 314, "CHANNELPRESS" },
        { 315, "" }, { 1000, "" }, { 55, "" }, { 0, "" }, { -1, "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (getControllerParameterName (c.hostIndex), juce::String (c.expected)) << c.hostIndex;

    // Every controller and aftertouch note without a name of its own is numbered.
    for (int h = 57; h <= 184; ++h)
    {
        // Controllers 1, 7 and 32, at indices 58, 64 and 89, carry names instead of numbers.
        if (h != 58 && h != 64 && h != 89)
        {
            EXPECT_EQ (getControllerParameterName (h), "CC# " + juce::String (h - 57));
        }
    }

    // All 128 aftertouch indices are numbered; none has a name of its own.
    for (int h = 185; h <= 312; ++h)
        EXPECT_EQ (getControllerParameterName (h), "AT# " + juce::String (h - 185));
}

TEST (ParameterText, ProgramAndBankTexts)
{
    struct Case { int bank, program; const char* name; const char* expected; };

    // The bank number picks a letter counted from A, and the program is shown one-based in three
    // digits, so bank 2, program 9 reads C:010. The space before the name stays when the name is
    // empty, and bank 7, program 127 reads H:128.
    const Case cases[] =
    {
        { 0, 0, "Preset      Default PROG", "A:001 Preset      Default PROG" },
        { 2, 9, "Bass", "C:010 Bass" },
        { 2, 99, "", "C:100 " },
        { 7, 127, "Last", "H:128 Last" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (programParameterText (c.bank, c.program, c.name), juce::String (c.expected));

    // Bank text is the letter alone, with A for 0.
    EXPECT_EQ (bankParameterText (0), "A");
    EXPECT_EQ (bankParameterText (6), "G");
    EXPECT_EQ (bankParameterText (7), "H");
}
