/*
 * Draws 500 ids from makeClientId and checks that they hold 24 lower-case letters or digits, start
 * with a letter and never repeat.
 */
#include "quelva/core/client_id.h"

#include <gtest/gtest.h>

#include <QSet>

TEST(ClientId, HasTwentyFourCharactersAndALeadingLetter) {
  QSet<QString> seen;
  for (int i = 0; i < 500; ++i) {
    const QString id = quelva::makeClientId();
    ASSERT_EQ(id.size(), 24);
    EXPECT_TRUE(id.at(0).isLetter()) << id.toStdString();
    for (QChar c : id) EXPECT_TRUE(c.isLower() || c.isDigit()) << id.toStdString();
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 500);
}
