/*
 * Pins three text helpers for parcels with exact expected strings: a contact's display name, the
 * quantities of the lines in their given order, and a label once its symbols are gone.
 */
#include "quelva/integrations/delivery/parcel.h"

#include <gtest/gtest.h>

namespace {

using namespace quelva;

TEST(ParcelContact, DisplayNameTrimsAndFallsBackToClient) {
  EXPECT_EQ((ParcelContact{QStringLiteral(" Amina "), QStringLiteral("Haddad"), {}}).displayName(),
            QStringLiteral("Amina Haddad"));
  EXPECT_EQ((ParcelContact{std::nullopt, QStringLiteral("  Haddad  "), {}}).displayName(), QStringLiteral("Haddad"));
  EXPECT_EQ((ParcelContact{QStringLiteral("  "), QStringLiteral(""), {}}).displayName(), QStringLiteral("Client"));
}

TEST(ParcelLineItems, QuantitiesJoinedInOrder) {
  EXPECT_EQ(parcelLineItemsQuantitiesJoin({{QStringLiteral("a"), 2}, {QStringLiteral("b"), 1}}), QStringLiteral("2, 1"));
  EXPECT_EQ(parcelLineItemsQuantitiesJoin({}), QString());
}

TEST(RemoveEmojis, SymbolsGoLettersStay) {
  struct Case {
    QString in;
    QString out;
  };
  // Taking out a symbol must not leave its gap behind: a run of blanks becomes one space and the
  // ends are trimmed, so a label with one symbol between two words and another at the end gives
  // "Robe kabyle". A no-break space beside a tab counts as one run.
  const Case cases[] = {
      {QStringLiteral("Robe \U0001F60D kabyle \U0001F525"), QStringLiteral("Robe kabyle")},
      {QStringLiteral("Prix 20 \u20AC"), QStringLiteral("Prix 20")},
      {QString(), QString()},
      {QStringLiteral("قفطان\u00A0\t عاصمي 2"), QStringLiteral("قفطان عاصمي 2")},
      {QStringLiteral("\u2764\uFE0F Caftan\u200B\uFEFF"), QStringLiteral("Caftan")},
      {QStringLiteral("Éte\u3000été"), QStringLiteral("Éteété")},  // the ideographic space is one of the ranges
  };
  for (const auto& c : cases) EXPECT_EQ(removeEmojis(c.in), c.out) << c.in.toStdString();
}

}  // namespace
