#include "model/HandlerComp.h"

void HandlerComp::postParameterChange (int hostIndex, float normalisedValue)
{
    {
        const juce::ScopedLock sl (lock);
        values.add (normalisedValue);
        indices.add (hostIndex);
    }

    sendChangeMessage();
}

juce::Array<HandlerComp::Change> HandlerComp::takeChanges()
{
    juce::Array<Change> changes;

    const juce::ScopedLock sl (lock);

    for (int i = 0; i < values.size(); ++i)
        changes.add ({ i < indices.size() ? indices.getUnchecked (i) : 0, values.getUnchecked (i) });

    values.clearQuick();
    indices.clearQuick();
    return changes;
}
