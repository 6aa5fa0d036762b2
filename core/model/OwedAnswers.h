#pragma once

#include <array>

/** The answers that bank receives ended early still have coming: the program each
    asked for last and until when its answer may arrive, oldest first. The
    synthesizer answers requests in the order it got them, so the first dump of such
    a program within that time is the ended receive's answer, whatever runs by then.

    A handful of fixed places, so the MIDI-input thread never allocates: when they are
    full, the oldest goes. Not locked: its owner guards it. */
class OwedAnswers final
{
public:
    void add (int program, double untilMs) noexcept
    {
        if (size == capacity)
            removeAt (0);

        answers[(size_t) size++] = { program, untilMs };
    }

    /** Takes the oldest answer owed for this program, first dropping those overdue at
        nowMs. True when one was owed. */
    bool take (int program, double nowMs) noexcept
    {
        for (int i = 0; i < size;)
        {
            const auto owed = answers[(size_t) i];

            if (nowMs > owed.untilMs)
            {
                removeAt (i);
                continue;
            }

            if (owed.program == program)
            {
                removeAt (i);
                return true;
            }

            ++i;
        }

        return false;
    }

    void clear() noexcept             { size = 0; }
    bool isEmpty() const noexcept     { return size == 0; }

    static constexpr int capacity = 4;

private:
    struct Answer
    {
        int program = -1;
        double untilMs = 0.0;
    };

    void removeAt (int index) noexcept
    {
        for (int i = index; i + 1 < size; ++i)
            answers[(size_t) i] = answers[(size_t) i + 1];

        --size;
    }

    std::array<Answer, capacity> answers {};
    int size = 0;
};
