#pragma once

#include <juce_core/juce_core.h>

/*  The names of the host parameters and the texts of their values. Plain
    functions of their arguments, callable on any thread: the host reads them on
    its parameter thread, the editor on the message thread. */

/** The name of sound parameter 0..55; the empty text for any other index. */
juce::String hostParameterName (int hostIndex);

/** The name of host parameter 56..314 (program, controllers, aftertouch, pitch
    bend, channel pressure); the empty text for any other index. */
juce::String getControllerParameterName (int hostIndex);

/** A value as text by its text kind. Kinds from 200 up are handled here (777 is a
    note name, the others plain decimal); kinds below 200 go to parameterValueText. */
juce::String parameterText (int kind, int value);

/** The value texts of the kinds below 200. Kinds without a table of their own give
    the value in decimal; a value a table does not list gives the empty text. */
juce::String parameterValueText (int kind, int value);

/** "C", "C#" .. "B" followed by the octave number, note / 12: note 24 is "C2".
    A negative note has no name and gives the empty text. */
juce::String noteName (int note);

/** The letter of bank 0, 1 .. as every text names it: "A", "B" .. */
juce::String bankLetter (int bank);

/** The host's text for the program parameter: the bank letter, ":", the program
    number counted from 1 in three digits, one space and the program's name. */
juce::String programParameterText (int bank, int program, const juce::String& programName);

/** The host's text for the bank parameter: the single bank letter. */
juce::String bankParameterText (int bank);
