#include "vop/pointer_tables.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vor2vop {
namespace {

TEST(PointerTable, ReadsEachPointerLittleEndianWhenTheTableFitsTheFile) {
    std::vector<std::uint8_t> file(36);
    file[32] = 0x34, file[33] = 0x12, file[34] = 0xFF, file[35] = 0x00;
    const auto table = pointer_table::at(file, 2, 2);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->size(), 2u);
    EXPECT_EQ((*table)[0], 0x1234);
    EXPECT_EQ((*table)[1], 0x00FF);
    EXPECT_EQ(table->offset(1), 34u);

    EXPECT_FALSE(pointer_table::at(file, 2, 3));       // one pointer past the end
    EXPECT_FALSE(pointer_table::at(file, 0xFFFF, 1));  // the table begins past the end
    EXPECT_TRUE(pointer_table::at(file, 2, 0));
}

}  // namespace
}  // namespace vor2vop
