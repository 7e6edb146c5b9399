#pragma once
// The landing-page generator's painted history list as a test reads it: the
// row of a card, what the card shows, and a click on one of its parts.

#include "quelva_ravureda/src/tools/ai/image_landing_page_gen_view.h"
#include "testing/fake_platform/fake_platform.h"
#include "tests/support/async_helpers.h"

#include <QListView>
#include <QStyleOptionViewItem>
#include <QTest>

#include <optional>

namespace ravureda::landing_history_test {

// The double without the landing-page generations of its sample data, for
// a test that sets the history itself.
inline void dropSampleLandingGenerations(fake_platform::FakePlatform& server) {
  fake_platform::Json kept = fake_platform::Json::array();
  for (const fake_platform::Json& g : server.collection(QStringLiteral("image_generations"))) {
    bool landing = false;
    for (const fake_platform::Json& tag : g.value("tags", fake_platform::Json::array()))
      landing = landing || (tag.is_string() && tag.get<std::string>() == "image_landing_page");
    if (!landing) kept.push_back(g);
  }
  server.setCollection(QStringLiteral("image_generations"), std::move(kept));
}

// The row of a task ("task:" + id) or of a generation ("gen:" + id); invalid
// when the list has none.
inline QModelIndex historyRowOf(ImageLandingPageGenView* view, const QString& rowId) {
  const int row = view->historyRows()->rowOfId(rowId);
  return row < 0 ? QModelIndex() : view->historyRows()->index(row, 0);
}

// The row as the list paints it now.
inline QStyleOptionViewItem historyOptionOf(ImageLandingPageGenView* view, const QModelIndex& index) {
  QListView* list = view->historyList();
  QStyleOptionViewItem option;
  option.initFrom(list->viewport());
  option.font = list->font();
  option.direction = list->layoutDirection();
  option.rect = list->visualRect(index);
  return option;
}

inline std::optional<ImageLandingHistoryCardFace> historyCardFace(ImageLandingPageGenView* view, const QString& id) {
  return view->historyCards()->cardFace(historyRowOf(view, QStringLiteral("gen:") + id));
}

inline std::optional<ImageLandingTaskCardFace> historyTaskFace(ImageLandingPageGenView* view, const QString& id) {
  return view->historyCards()->taskFace(historyRowOf(view, QStringLiteral("task:") + id));
}

// Scrolls the row into view and clicks the middle of `part`; false when the
// row or the part is not there.
inline bool clickHistoryPart(ImageLandingPageGenView* view, const QString& rowId, ImageLandingHistoryDelegate::Part part) {
  const QModelIndex index = historyRowOf(view, rowId);
  if (!index.isValid()) return false;
  view->historyList()->scrollTo(index);
  test_support::drainEvents();
  const QRect area = view->historyCards()->partRect(historyOptionOf(view, index), index, part);
  if (area.isEmpty()) return false;
  // Away from the buttons when the whole card is meant: its middle.
  QTest::mouseClick(view->historyList()->viewport(), Qt::LeftButton, {}, area.center());
  return true;
}

}  // namespace ravureda::landing_history_test
