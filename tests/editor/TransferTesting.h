#pragma once

#include "EditorTesting.h"
#include "codec/SysexMessages.h"

/** What the editor's transfer and tool-bar tests look for in what the synthesizer heard. */
namespace Heard
{
    inline bool isSysex (const Bytes& m)                 { return ! m.empty() && m.front() == 0xf0; }
    inline bool isBankSelect (const Bytes& m)            { return m.size() == 3 && (m[0] & 0xf0) == 0xb0 && (m[1] == 0 || m[1] == 32); }
    inline bool isProgramChange (const Bytes& m)         { return m.size() == 2 && (m[0] & 0xf0) == 0xc0; }

    inline Bytes controller (int number, int value)      { return { 0xb0, number, value }; }
    inline Bytes programChange (int program)             { return { 0xc0, program }; }
    inline Bytes programRequest (int program)            { return { 0xf0, 0x04, 0x01, 0x00, 0x06, program, 0xf7 }; }
    inline Bytes editBufferRequest()                     { return { 0xf0, 0x04, 0x01, 0x00, 0x05, 0xf7 }; }

    inline Bytes programDump (const AutoBank& bank, int slot)   { return toBytes (bank.buildProgramDump (slot, slot, 0)); }
    inline Bytes editBufferDump (const AutoBank& holder)        { return toBytes (holder.buildEditBufferDump (0)); }

    /** The messages of one kind, in order. */
    template <typename Predicate>
    std::vector<Bytes> only (const std::vector<Bytes>& messages, Predicate keep)
    {
        std::vector<Bytes> kept;
        std::copy_if (messages.begin(), messages.end(), std::back_inserter (kept), keep);
        return kept;
    }
}

/** Clicks a button of the editor, whatever its face: a text button through its child. */
inline void clickButton (StsBut& button)
{
    if (auto* child = button.getWrappedButton())
    {
        ComponentDriver mouse (*child);
        mouse.press ({ 5, 5 });
        mouse.release ({ 5, 5 });
    }
    else
    {
        ComponentDriver (button).click ({ 5, 5 });
    }

    ComponentDriver::pump (20);
}
