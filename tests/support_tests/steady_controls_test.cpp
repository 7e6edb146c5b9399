#include "tests/support/steady_controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using test_support::tickMovesNothing;

// A dialog's store list with a tick box, the chip that counts the ticked
// stores under it and the Paste button under the chip, as the copy dialog
// laid them out: the chip shown at the first tick pushes Paste down, unless
// its room is kept while it is hidden. Beside it, a list whose selection bar
// appears above it at the first tick and pushes it down, and a tick that
// opens a section at the end of the column, moving nothing.
struct TickFixture {
  explicit TickFixture(bool chipKeepsItsRoom) {
    window.resize(360, 520);
    auto* column = new QVBoxLayout(&window);
    store = new QCheckBox(QStringLiteral("Sahel"));
    column->addWidget(store);
    auto* chip = new QLabel(QStringLiteral("1 store selected"));
    chip->setFixedHeight(31);
    QSizePolicy policy = chip->sizePolicy();
    policy.setRetainSizeWhenHidden(chipKeepsItsRoom);
    chip->setSizePolicy(policy);
    chip->hide();
    column->addWidget(chip);
    paste = new QPushButton(QStringLiteral("Paste"));
    paste->setObjectName(QStringLiteral("paste"));
    column->addWidget(paste);
    QObject::connect(store, &QCheckBox::toggled, chip, &QWidget::setVisible);

    select = new QCheckBox(QStringLiteral("Select the first order"));
    column->addWidget(select);
    auto* bar = new QPushButton(QStringLiteral("Delete"));
    bar->setObjectName(QStringLiteral("selectionBar"));
    bar->hide();
    column->addWidget(bar);
    auto* list = new QListWidget;
    list->setObjectName(QStringLiteral("orders"));
    list->addItems({QStringLiteral("ord_0120"), QStringLiteral("ord_0118")});
    list->setFixedHeight(80);
    column->addWidget(list);
    QObject::connect(select, &QCheckBox::toggled, bar, &QWidget::setVisible);

    more = new QCheckBox(QStringLiteral("More options"));
    column->addWidget(more);
    auto* section = new QPushButton(QStringLiteral("Option"));
    section->hide();
    column->addWidget(section);
    column->addStretch();
    QObject::connect(more, &QCheckBox::toggled, section, &QWidget::setVisible);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  QWidget window;
  QCheckBox* store = nullptr;
  QPushButton* paste = nullptr;
  QCheckBox* select = nullptr;
  QCheckBox* more = nullptr;
};

bool found(const QStringList& moves, const QString& start) {
  return std::any_of(moves.begin(), moves.end(), [&](const QString& move) { return move.startsWith(start); });
}

TEST(SteadyControls, ATickThatPushesPasteOrTheListIsFoundAndOneThatKeepsTheirPlaceOrOpensBelowIsNot) {
  TickFixture moving(/*chipKeepsItsRoom=*/false);
  const QStringList pasteMoved = tickMovesNothing(moving.store);
  EXPECT_TRUE(found(pasteMoved, QStringLiteral("ticked: QPushButton#paste \"Paste\" moved by (0, ")))
      << pasteMoved.join(u'\n').toStdString();
  EXPECT_TRUE(found(pasteMoved, QStringLiteral("unticked: QPushButton#paste \"Paste\" moved by (0, -")))
      << pasteMoved.join(u'\n').toStdString();
  EXPECT_FALSE(moving.store->isChecked());
  const QStringList listMoved = tickMovesNothing(moving.select);
  EXPECT_TRUE(found(listMoved, QStringLiteral("ticked: QListWidget#orders moved by (0, ")))
      << listMoved.join(u'\n').toStdString();
  EXPECT_TRUE(tickMovesNothing(moving.more).isEmpty());

  TickFixture kept(/*chipKeepsItsRoom=*/true);
  const QStringList keptMoves = tickMovesNothing(kept.store);
  EXPECT_TRUE(keptMoves.isEmpty()) << keptMoves.join(u'\n').toStdString();
}

// A switch that opens a section of the form holding a field moves what
// follows the section (as every disclosure does), never what stands above
// it; a section opened above the switch pushes the switch from under the
// pointer, which is found.
TEST(SteadyControls, ASectionOfFieldsOpenedUnderTheSwitchMovesOnlyWhatFollows) {
  struct Case {
    const char* name;
    bool sectionAbove;
    bool found;
  };
  for (const Case& c : {Case{"under the switch", false, false}, Case{"above the switch", true, true}}) {
    SCOPED_TRACE(c.name);
    QWidget window;
    window.resize(360, 420);
    auto* column = new QVBoxLayout(&window);
    auto* name = new QLineEdit;
    name->setObjectName(QStringLiteral("name"));
    auto* section = new QWidget;
    auto* fields = new QVBoxLayout(section);
    fields->addWidget(new QLabel(QStringLiteral("Pickup centre")));
    fields->addWidget(new QLineEdit);
    section->hide();
    auto* pickup = new QCheckBox(QStringLiteral("Pickup from centre"));
    auto* save = new QPushButton(QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("save"));
    column->addWidget(name);
    if (c.sectionAbove) column->addWidget(section);
    column->addWidget(pickup);
    if (!c.sectionAbove) column->addWidget(section);
    column->addWidget(save);
    column->addStretch();
    QObject::connect(pickup, &QCheckBox::toggled, section, &QWidget::setVisible);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QStringList moves = tickMovesNothing(pickup);
    const bool switchMoved = std::any_of(moves.begin(), moves.end(), [](const QString& move) {
      return move.startsWith(QStringLiteral("ticked: ")) && move.contains(QStringLiteral("(the ticked control) moved from under the pointer"));
    });
    EXPECT_EQ(switchMoved, c.found)
        << moves.join(u'\n').toStdString();
    EXPECT_FALSE(found(moves, QStringLiteral("ticked: QLineEdit#name"))) << moves.join(u'\n').toStdString();
    EXPECT_FALSE(found(moves, QStringLiteral("ticked: QPushButton#save"))) << moves.join(u'\n').toStdString();
    EXPECT_FALSE(pickup->isChecked());
  }
}

// A tick that builds its row again leaves the screen as it found it: the
// untick goes to the control built in its place.
TEST(SteadyControls, TheUntickReachesTheControlATickBuiltAgain) {
  QWidget window;
  window.resize(300, 200);
  auto* column = new QVBoxLayout(&window);
  bool on = false;
  std::function<void()> build;
  build = [&] {
    auto* box = new QCheckBox(QStringLiteral("Column"));
    box->setObjectName(QStringLiteral("columnSwitch"));
    box->setChecked(on);
    column->insertWidget(0, box);
    QObject::connect(box, &QCheckBox::toggled, &window, [&, box](bool ticked) {
      on = ticked;
      box->deleteLater();
      QMetaObject::invokeMethod(&window, build, Qt::QueuedConnection);
    });
  };
  build();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto* first = window.findChild<QCheckBox*>(QStringLiteral("columnSwitch"));
  const QStringList moves = tickMovesNothing(first);
  EXPECT_TRUE(moves.isEmpty()) << moves.join(u'\n').toStdString();
  EXPECT_FALSE(on) << "the tick was put back";
}

// A tick that scrolls a scroll area beside it (to bring the ticked record's
// row into view) moves nothing in the area's content.
TEST(SteadyControls, ContentScrolledByTheTickIsNotAMove) {
  QWidget window;
  window.resize(300, 240);
  auto* column = new QVBoxLayout(&window);
  auto* box = new QCheckBox(QStringLiteral("row"));
  column->addWidget(box);
  auto* area = new QScrollArea;
  column->addWidget(area);
  auto* content = new QWidget;
  auto* rows = new QVBoxLayout(content);
  for (int i = 0; i < 12; ++i) rows->addWidget(new QPushButton(QString::number(i)));
  area->setWidget(content);
  area->setWidgetResizable(true);
  QObject::connect(box, &QCheckBox::toggled, area,
                   [area](bool on) { area->verticalScrollBar()->setValue(on ? 60 : 0); });
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QStringList moves = tickMovesNothing(box);
  EXPECT_TRUE(moves.isEmpty()) << moves.join(u'\n').toStdString();
  EXPECT_FALSE(box->isChecked());
}

}  // namespace
