// Clearing a stores card's layout: its widgets go, nested rows included.

#include "quelva_ravureda/src/stores/views/stores_view_kit.h"

#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

namespace ravureda {
namespace {

TEST(StoresViewKit, ClearingTakesNestedRowsAndTheirWidgets) {
  QWidget card;
  auto* column = new QVBoxLayout(&card);
  QPointer<QLabel> top = new QLabel(QStringLiteral("top"));
  column->addWidget(top);
  auto* row = new QHBoxLayout;
  QPointer<QLabel> inRow = new QLabel(QStringLiteral("in a row"));
  row->addWidget(inRow);
  column->addLayout(row);
  // Shown first, so that the isVisible check below can tell a hidden label from one that was not
  // on screen at all.
  card.show();

  clearStoresLayout(&card);
  EXPECT_EQ(column->count(), 0);
  // Clearing hides the widget at once but deletes it later, so the pointer still holds here.
  ASSERT_FALSE(inRow.isNull());
  EXPECT_FALSE(inRow->isVisible());
  // No event loop runs in this test, so the pending deletions are delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(top.isNull());
  EXPECT_TRUE(inRow.isNull());
}

}  // namespace
}  // namespace ravureda
