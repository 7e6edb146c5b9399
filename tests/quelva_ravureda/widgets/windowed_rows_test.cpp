// The windowed list in a scroll area of a shown window, over a thousand
// plain rows: widgets only for what is in sight, the wheel bringing the
// rest in, presses reaching a row's control, cells laid from the reading
// side, a change redrawing only its own row where the merchant is; and that
// every keyed list of the program goes through it.

#include "quelva_ravureda/src/widgets/windowed_rows.h"

#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/window_click.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <optional>

namespace ravureda {
namespace {

struct PlainRecord {
  QString id;
  QString name;
  bool operator==(const PlainRecord&) const = default;
};

QList<PlainRecord> plainRecords(int count) {
  QList<PlainRecord> records;
  for (int i = 0; i < count; ++i) records.append({QStringLiteral("r%1").arg(i), QStringLiteral("Record %1").arg(i)});
  return records;
}

class WindowedRowsTest : public ::testing::Test {
 protected:
  void open(AppLocale locale, int columns, QList<PlainRecord> records) {
    prepare(locale, columns);
    show(std::move(records));
    test_support::drainEvents();
  }
  // The window with the empty list in its scroll area.
  void prepare(AppLocale locale, int columns) {
    window.reset();  // the last one puts the reading direction back as it goes
    window = std::make_unique<common_views_test::CommonViewsWindow>(locale, QSize(600, 500));
    auto* layout = new QVBoxLayout(&window->window);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->addWidget(new QLabel(QStringLiteral("Above the list")));
    rows = new WindowedRows;
    rows->setColumns(columns);
    rows->setSpacing(4, 8);
    column->addWidget(rows);
    column->addStretch(1);
    scroll->setWidget(body);
    layout->addWidget(scroll);
  }
  void show(QList<PlainRecord> records) {
    showWindowed<PlainRecord>(
        *rows, std::move(records), [](const PlainRecord& record) { return record.id; },
        [](const PlainRecord& record) { return record; },
        [this](const PlainRecord& record) -> QWidget* {
          auto* cell = new QWidget;
          cell->setObjectName(QStringLiteral("row_") + record.id);
          auto* line = new QHBoxLayout(cell);
          auto* name = new QLabel(record.name);
          name->setObjectName(QStringLiteral("name"));
          line->addWidget(name, 1);
          auto* button = new QPushButton(QStringLiteral("Open"));
          button->setObjectName(QStringLiteral("open"));
          line->addWidget(button);
          QObject::connect(button, &QPushButton::clicked, button, [this, id = record.id] { pressed.append(id); });
          return cell;
        });
  }
  [[nodiscard]] QWidget* cell(const QString& id) const {
    return rows->findChild<QWidget*>(QStringLiteral("row_") + id, Qt::FindDirectChildrenOnly);
  }
  // The viewport's part of the list, in the list's coordinates.
  [[nodiscard]] QRect sight() const {
    return QRect(rows->mapFrom(scroll->viewport(), QPoint(0, 0)), scroll->viewport()->size());
  }
  void TearDown() override { window.reset(); }

  std::unique_ptr<common_views_test::CommonViewsWindow> window;
  QScrollArea* scroll = nullptr;
  WindowedRows* rows = nullptr;
  QStringList pressed;
};

// In both reading directions, as one column and as a grid: the cells built
// are those in sight with their margin, all the way down as the wheel turns;
// the last row's button takes a press; the first cell sits on the reading
// side.
TEST_F(WindowedRowsTest, OnlyTheCellsInSightAreBuiltAndTheWheelBringsTheRestIn) {
  struct Case {
    AppLocale locale;
    int columns;
  };
  for (const Case& shape : {Case{AppLocale::en, 1}, Case{AppLocale::ar, 1}, Case{AppLocale::en, 3}, Case{AppLocale::ar, 3}}) {
    SCOPED_TRACE(testing::Message() << "columns " << shape.columns << (shape.locale == AppLocale::ar ? " ar" : " en"));
    pressed.clear();
    const int count = 1000;
    open(shape.locale, shape.columns, plainRecords(count));
    const qsizetype lines = (count + shape.columns - 1) / shape.columns;
    // The list is as tall as all its lines, each row as tall as it asks.
    const QRect last = rows->cellRect(count - 1);
    EXPECT_EQ(rows->height(), last.bottom() + 1);
    EXPECT_EQ(cell(QStringLiteral("r0"))->height(), cell(QStringLiteral("r0"))->sizeHint().height());
    EXPECT_GT(rows->height(), lines * cell(QStringLiteral("r0"))->height());

    const qsizetype inSight = rows->shown().size();
    EXPECT_LT(inSight, 40 * shape.columns);
    EXPECT_LT(rows->built(), 40 * shape.columns);
    // The first cell on the reading side; in a row its label before its button.
    QWidget* first = cell(QStringLiteral("r0"));
    const bool rtl = shape.locale == AppLocale::ar;
    if (shape.columns > 1) {
      EXPECT_EQ(first->x() > cell(QStringLiteral("r1"))->x(), rtl);
    }
    EXPECT_EQ(first->findChild<QLabel*>(QStringLiteral("name"))->x() >
                  first->findChild<QPushButton*>(QStringLiteral("open"))->x(),
              rtl);

    const QString lastId = QStringLiteral("r%1").arg(count - 1);
    qsizetype most = inSight;
    const QPoint centre = window->window.rect().center();
    for (int notch = 0; notch < 2000 && !cell(lastId); ++notch) {
      test_support::wheelOnWindow(window->window, centre);
      most = std::max(most, rows->shown().size());
      // What is in sight always has its cells.
      const QRect seen = sight();
      const QRect firstShown = rows->shown().first()->geometry();
      const QRect lastShown = rows->shown().last()->geometry();
      ASSERT_LE(firstShown.top(), std::max(seen.top(), 0));
      ASSERT_GE(lastShown.bottom(), std::min(seen.bottom(), rows->height() - 1));
    }
    ASSERT_NE(cell(lastId), nullptr);
    // Half a viewport above once scrolled, as below from the start.
    EXPECT_LE(most, inSight * 3 / 2 + 2 * shape.columns);
    ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(cell(lastId)->findChild<QPushButton*>()));
    EXPECT_EQ(pressed, QStringList{lastId});
  }
}

// Opened, the list builds the cells in sight in the event that shows them
// and the margin below them on a later turn, so that the window is held for
// a screenful of cells; scrolled, it builds the margin with them.
TEST_F(WindowedRowsTest, TheFirstCellsBuiltAreThoseInSightAndTheMarginFollowsOnALaterTurn) {
  prepare(AppLocale::en, 1);
  // Whether the first cells built lay in sight, each of them.
  std::optional<bool> firstInSight;
  QObject::connect(rows, &WindowedRows::shownChanged, rows, [&] {
    if (firstInSight || rows->shown().isEmpty()) return;
    const QRect seen = sight();
    firstInSight = std::ranges::all_of(rows->shown(),
                                       [&](const QWidget* shown) { return shown->geometry().top() <= seen.bottom(); });
  });
  show(plainRecords(1000));
  test_support::drainEvents();
  EXPECT_EQ(firstInSight, true);
  ASSERT_FALSE(rows->shown().isEmpty());
  EXPECT_GT(rows->shown().last()->geometry().bottom(), sight().bottom());
}

// A change redraws only its own row, at once, and the merchant stays where
// they were: the others are the same widgets, the scroll bar and the rows'
// places unchanged; a change out of sight builds nothing.
TEST_F(WindowedRowsTest, AChangeRedrawsOnlyItsRowWhereTheMerchantIs) {
  QList<PlainRecord> records = plainRecords(600);
  open(AppLocale::en, 1, records);
  for (int notch = 0; notch < 40; ++notch) test_support::wheelOnWindow(window->window, window->window.rect().center());
  const int scrolled = scroll->verticalScrollBar()->value();
  ASSERT_GT(scrolled, 0);
  const QList<QWidget*> before = rows->shown();
  const qsizetype firstBefore = rows->first();
  const qsizetype changed = firstBefore + before.size() / 2;
  const QPoint placeBefore = before[changed - firstBefore]->mapTo(scroll->viewport(), QPoint(0, 0));

  records[changed].name = QStringLiteral("Renamed");
  show(records);
  ASSERT_EQ(rows->first(), firstBefore);
  const QList<QWidget*> after = rows->shown();
  ASSERT_EQ(after.size(), before.size());
  for (qsizetype i = 0; i < after.size(); ++i)
    if (firstBefore + i != changed) {
      EXPECT_EQ(after[i], before[i]) << i;
    }
  QWidget* renamed = after[changed - firstBefore];
  EXPECT_NE(renamed, before[changed - firstBefore]);
  EXPECT_EQ(renamed->findChild<QLabel*>(QStringLiteral("name"))->text(), QStringLiteral("Renamed"));
  EXPECT_TRUE(renamed->isVisible());
  EXPECT_EQ(renamed->mapTo(scroll->viewport(), QPoint(0, 0)), placeBefore);
  test_support::drainEvents();
  EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolled);

  const qint64 built = rows->built();
  records.removeLast();
  records[records.size() - 2].name = QStringLiteral("Far below");
  show(records);
  test_support::drainEvents();
  EXPECT_EQ(rows->built(), built);
  EXPECT_EQ(rows->shown(), after);
  EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolled);
}

// A cell's height is measured once a width, but again once the cell's own
// layout changes: a row that grows takes its new height at the next scroll,
// and the row below it moves down rather than under it.
TEST_F(WindowedRowsTest, ACellThatGrowsIsMeasuredAgain) {
  open(AppLocale::en, 1, plainRecords(600));
  ASSERT_GE(rows->shown().size(), 2);
  QWidget* grown = rows->shown().at(0);
  QWidget* below = rows->shown().at(1);
  const int before = grown->height();
  grown->findChild<QLabel*>(QStringLiteral("name"))->setText(QStringLiteral("One\nTwo\nThree\nFour"));
  test_support::drainEvents();
  test_support::wheelOnWindow(window->window, window->window.rect().center());
  test_support::drainEvents();
  ASSERT_EQ(rows->shown().at(0), grown);
  EXPECT_GT(grown->height(), before);
  EXPECT_GE(grown->height(), grown->heightForWidth(grown->width()));
  EXPECT_GE(below->geometry().top(), grown->geometry().bottom());
}

// Every list of keyed widgets in the program is windowed: a page that kept
// a widget per record of its own would lay them all out again.
TEST(WindowedRowsSourceTest, KeyedWidgetsAreKeptOnlyByTheWindowedList) {
  QStringList holders;
  QDirIterator files(QStringLiteral(QUELVA_SOURCE_DIR "/quelva_ravureda/src"), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                     QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    if (path.endsWith(u"/widgets/keyed_widgets.h") || path.endsWith(u"/widgets/windowed_rows.h")) continue;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray text = file.readAll();
    if (text.contains("KeyedWidgets<") || text.contains(".reconcile(")) holders.append(path);
  }
  EXPECT_TRUE(holders.isEmpty()) << holders.join(u'\n').toStdString();
}

}  // namespace
}  // namespace ravureda
