/*
 * Appends a change under the model's lock, then wakes listeners after releasing it.
 */
#include "model/HandlerComp.h"

void HandlerComp::postParameterChange (int hostIndex, float normalisedValue)
{
    {
        const AudioThreadCriticalSection::ScopedLockType sl (lock);
        changes.items().push_back ({ hostIndex, normalisedValue });
    }

    sendChangeMessage();
}
