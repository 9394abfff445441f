// The coupled model's handle tables behind the federation port: a table has
// at least one entry per dimension, all -1 until an object is stored; the
// port reads the tables, the buffers and the force factor once registered,
// and gives -1 for entries outside a table.
#include "coupling/hla_coupled_tables.h"

#include <gtest/gtest.h>

namespace tendra::test::hla_coupled_tables_test {
namespace {

constexpr int kPrint = 83;

TEST(HlaCoupledTables, ATableOfNoItemsStillHasOneEntryAndEveryEntryIsMinusOne) {
  struct Case {
    int rows, cols, want_rows, want_cols;
  };
  for (const Case c : {Case{0, 0, 1, 1}, Case{3, 0, 3, 1}, Case{0, 2, 1, 2}, Case{2, 4, 2, 4}}) {
    HobjArray t;
    t.allocate(c.rows, c.cols);
    EXPECT_EQ(t.rows, c.want_rows);
    EXPECT_EQ(t.cols, c.want_cols);
    ASSERT_EQ(t.entries.size(), static_cast<std::size_t>(c.want_rows * c.want_cols));
    for (std::int32_t e : t.entries) EXPECT_EQ(e, -1);
  }
}

TEST(HlaCoupledTables, ThePortReadsTheTablesOnceRegistered) {
  federation_port_reset();
  hla_coupled_tables_reset();
  register_coupled_tables();
  HLA_COUPLED_TABLES& t = hla_coupled_tables();
  t.HLA_FORCE_FACTOR = 1000.0F;
  t.table(HobjTable::HOBJ_LINEEND).allocate(2, 3);
  t.table(HobjTable::HOBJ_LINEEND)(2, 3) = 17;
  t.cls(HlaClass::ReferencePoint).attrs = {41, 42, 44};
  t.HLA_NODE_BUF.assign(9, 1.5);
  t.HLA_CAT_WORK[1].assign(4, 2.5F);
  int ierr = 0;
  EXPECT_EQ(hla_force_factor(kPrint, ierr), 1000.0F);
  EXPECT_EQ(hla_object(HobjTable::HOBJ_LINEEND, 2, 3, kPrint, ierr), 17);
  EXPECT_EQ(hla_object(HobjTable::HOBJ_LINEEND, 1, 3, kPrint, ierr), -1);
  EXPECT_EQ(hla_object(HobjTable::HOBJ_LINEEND, 3, 1, kPrint, ierr), -1);
  EXPECT_EQ(hla_object(HobjTable::HOBJ_LINEEND, 1, 4, kPrint, ierr), -1);
  EXPECT_EQ(hla_object(HobjTable::HOBJ_CONTROL, 1, 1, kPrint, ierr), -1);  // not allocated
  EXPECT_EQ(hla_attribute(HLA_REFPOINT_VELOCITY, kPrint, ierr), 42);
  EXPECT_EQ(hla_attribute(HLA_CONTROL_VALUE, kPrint, ierr), -1);
  EXPECT_EQ(hla_node_table(kPrint, ierr).size(), 9U);
  EXPECT_EQ(hla_cat_work(2, kPrint, ierr).size(), 4U);
  EXPECT_TRUE(hla_cat_work(4, kPrint, ierr).empty());
  EXPECT_EQ(ierr, 0);

  hla_coupled_tables_reset();
  EXPECT_EQ(hla_force_factor(kPrint, ierr), 0.0F);
  EXPECT_TRUE(hla_node_table(kPrint, ierr).empty());
  EXPECT_EQ(hla_object(HobjTable::HOBJ_LINEEND, 2, 3, kPrint, ierr), -1);
  federation_port_reset();
}

}  // namespace
}  // namespace tendra::test::hla_coupled_tables_test
