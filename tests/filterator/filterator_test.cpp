/*
 * Checks that commas, pipes and backslashes each gain a backslash while plain text stays
 * unchanged.
 */
#include "filterator/filterator.h"

#include <gtest/gtest.h>

TEST(Filterator, EscapesReservedSeparators) {
  EXPECT_EQ(filterator::escapeValue(QStringLiteral("a,b|c\\")), QStringLiteral("a\\,b\\|c\\\\"));
  EXPECT_EQ(filterator::escapeValue(QStringLiteral("plain")), QStringLiteral("plain"));
}
