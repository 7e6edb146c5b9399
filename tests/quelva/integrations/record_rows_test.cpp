/*
 * Holds the test bodies behind the two record tables; they run only for the rows that other files
 * instantiate.
 */
#include "tests/quelva/integrations/record_rows.h"

namespace integration_tests {

TEST_P(RecordWrite, ReadsDefaultsAndWritesEveryKeyInOrder) {
  EXPECT_EQ(GetParam().writeBack(GetParam().in), QByteArray(GetParam().out));
  // Takes the input, not the written text, since it does its own reading and writing.
  GetParam().stable(GetParam().in);
}

TEST_P(RecordFailure, FailsWithItsError) {
  const FailRow& row = GetParam();
  try {
    (void)row.writeBack(row.in);
    ADD_FAILURE() << "read without an error: " << row.in;
  } catch (const quelva::ArgumentError& e) {
    // The catch that runs shows the error's type, and the row's flag must agree with it.
    EXPECT_TRUE(row.argumentError) << e.message().toStdString();
    EXPECT_EQ(e.message().toStdString(), row.message);
  } catch (const quelva::TypeError& e) {
    EXPECT_FALSE(row.argumentError) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains(QString::fromUtf8(row.message))) << e.message().toStdString();
  }
}

}  // namespace integration_tests
