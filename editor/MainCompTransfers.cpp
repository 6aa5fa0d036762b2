// Programs from the hub to the synthesizer: the edit buffer or a bank slot, sent
// as a whole SysEx dump.

#include "MainComp.h"

void MainComp::sendProgram (bool store, int bank, int program, const ProgramRecord& values, bool refresh)
{
    const auto deviceByte = (juce::uint8) model.deviceId.load();
    juce::MemoryBlock dump;

    if (store)
    {
        auto* target = model.getBank (bank);

        if (target == nullptr || ! juce::isPositiveAndBelow (program, ProgramLayout::programsPerBank))
            return;

        target->storeProgram (program, values);
        dump = target->buildProgramDump (program, program, deviceByte);
    }
    else
    {
        auto& editBuffer = model.getEditHolder();
        editBuffer.setEditProgram (values);
        dump = editBuffer.buildEditBufferDump (deviceByte);
    }

    model.getPorts().sendSysex (dump);

    if (refresh)
        refreshProgramDisplay();
}

void MainComp::sendEditBuffer()
{
    sendProgram (false, -1, -1, model.getEditHolder().getEditProgram(), true);
}
