#include "PackedProgram.h"

#include <gtest/gtest.h>

TEST (PackedProgram, UnpackSizesRecordTo200Values)
{
    ProgramRecord record;
    unpackProgram (nullptr, 0, record);
    EXPECT_EQ (record.size(), 200);
}
