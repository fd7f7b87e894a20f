#include "core/compiler/name_order.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vorta {
namespace {

struct OrderCase {
  std::string a, b;
  bool after;  // a must come after b
};

void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.a << (c.after ? " after " : " not after ") << c.b;
}

class NameOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(NameOrderTest, DecidesWhetherTheFirstNameComesAfterTheSecond) {
  const OrderCase& c = GetParam();
  EXPECT_EQ(NameOrder(c.a, c.b), c.after) << c.a << " after " << c.b;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameOrderTest,
    ::testing::Values(
        // Different lengths: the numeric rest decides between equal prefixes.
        OrderCase{"P10", "P9", true}, OrderCase{"P9", "P10", false}, OrderCase{"P1", "P10", false},
        OrderCase{"P100", "P20", true},
        // Equal lengths: plain text order, digits included.
        OrderCase{"P10", "P20", false}, OrderCase{"P20", "P10", true},
        OrderCase{"PA1", "PB1", false}, OrderCase{"PB1", "PA1", true},
        OrderCase{"P10", "P1A", false}, OrderCase{"P 5", "P10", false},
        // Prefixes compare as text: V before VB, PIPE before PUMP.
        OrderCase{"V2", "VB1", false}, OrderCase{"VB1", "V2", true},
        OrderCase{"PUMP", "PIPE1", true}, OrderCase{"PIPE1", "PUMP", false},
        // The prefix ends at the first character below code 58: digits, blank, "-", ".".
        OrderCase{"A-5", "A3", false}, OrderCase{"A3", "A-5", true}, OrderCase{"P 5", "P7", false},
        OrderCase{"P7", "P 5", true}, OrderCase{"P.5", "P0", true},
        // An empty rest is 0; equal values are not "after".
        OrderCase{"P", "P0", false}, OrderCase{"P0", "P", false}, OrderCase{"P07", "P7", false},
        OrderCase{"P7", "P07", false}, OrderCase{"X1", "X1", false}, OrderCase{"", "", false},
        OrderCase{"A", "", true}));

TEST(NameOrderCycle, ThreeNamesThatNoOrderCanSatisfy) {
  // P9 before P10, P10 before P1A, P1A before P9.
  EXPECT_FALSE(NameOrder("P9", "P10"));
  EXPECT_FALSE(NameOrder("P10", "P1A"));
  EXPECT_FALSE(NameOrder("P1A", "P9"));
  EXPECT_TRUE(NameOrder("P10", "P9"));
  EXPECT_TRUE(NameOrder("P1A", "P10"));
  EXPECT_TRUE(NameOrder("P9", "P1A"));
}

}  // namespace
}  // namespace vorta
