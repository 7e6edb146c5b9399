// The rows of the products table brought to the list they are to show, read
// through the "[ProductsList]" developer-log lines each step writes.

#include "quelva_ravureda/src/products/list/models/product_list_rows.h"

#include "quelva_ravureda/src/widgets/record_list_effects.h"
#include "timing/test_clock.h"

#include <gtest/gtest.h>

#include <QPersistentModelIndex>
#include <QRegularExpression>
#include <QSignalSpy>

namespace ravureda {
namespace {

quelva::Product productRow(const QString& id) {
  quelva::Product product;
  product.id = id;
  product.name = id;
  return product;
}

ProductList productRowsOf(int from, int to) {
  ProductList out;
  for (int i = from; i < to; ++i) out.append(shareProduct(productRow(QStringLiteral("r%1").arg(i))));
  return out;
}

class ProductListRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rows.setLogSink([this](const QString& line) { lines.append(line); });
  }
  // The events of the lines written since the last call, with their entries.
  QStringList take() {
    static const QRegularExpression head(QStringLiteral("^\\[ProductsList\\] t=\\d+ tRel=\\d+ms event="));
    QStringList out;
    for (const QString& line : std::as_const(lines)) {
      EXPECT_TRUE(head.match(line).hasMatch()) << line.toStdString();
      out.append(QString(line).remove(head));
    }
    lines.clear();
    return out;
  }
  QStringList modelIds() const {
    QStringList out;
    for (int row = 0; row < model->rowCount(); ++row) out.append(model->idAt(row));
    return out;
  }
  // Every effect played to its end: leaving rows leave the model.
  void settle() {
    for (int i = 0; i < 40 && effects.isRunning(); ++i) clock.advance(std::chrono::milliseconds(50));
  }

  timing::TestClock clock;
  std::unique_ptr<ProductListModel> model = makeProductListModel();
  RecordListEffects effects;
  ProductListRows rows{*model, effects};
  QStringList lines;
};

TEST_F(ProductListRowsTest, TwelveIntoAnEmptyListAreInsertedOneByOne) {
  QObject::connect(&effects, &RecordListEffects::rowLeft, [this](const QString& id) { model->removeById(id); });
  rows.sync(productRowsOf(0, 12));
  const QStringList events = take();
  ASSERT_EQ(events.size(), 2 + 12 + 1);
  EXPECT_EQ(events[0], QStringLiteral("sync_start sync=1 currentLen=0 targetLen=12 listState=mounted currentIds=[] "
                                      "targetIds=r0,r1..r11"));
  EXPECT_EQ(events[1], QStringLiteral("sync_path path=empty_to_full_insert count=12"));
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(events[2 + i], QStringLiteral("insertItem index=%1 id=r%1 duration_ms=280").arg(i));
  EXPECT_EQ(events.last(), QStringLiteral("setState after=empty_to_full_insert"));
  EXPECT_EQ(model->rowCount(), 12);
  // Row 0 starts entering at once, row 11 only after 400 ms.
  clock.advance(std::chrono::milliseconds(100));
  EXPECT_GT(effects.lookOf(QStringLiteral("r0")).opacity, 0);
  EXPECT_EQ(effects.lookOf(QStringLiteral("r11")).opacity, 0);
}

TEST_F(ProductListRowsTest, ThreeOutTwoInArePlayedAtTheirPlaces) {
  QObject::connect(&effects, &RecordListEffects::rowLeft, [this](const QString& id) { model->removeById(id); });
  rows.sync(productRowsOf(0, 20));
  settle();
  take();
  ProductList target = productRowsOf(0, 20);
  target.removeAt(15);
  target.removeAt(9);
  target.removeAt(2);
  target.insert(0, shareProduct(productRow(QStringLiteral("n1"))));
  target.insert(5, shareProduct(productRow(QStringLiteral("n2"))));
  EXPECT_EQ(rows.sync(target), RecordListSync::animated);
  const QStringList events = take();
  ASSERT_EQ(events.size(), 2 + 3 + 2 + 1);
  EXPECT_EQ(events[1], QStringLiteral("sync_path path=removals_insertions toRemoveCount=3 toRemoveIndices=[15, 9, 2]"));
  EXPECT_EQ(events[2], QStringLiteral("removeItem index=15 id=r15 duration_ms=280"));
  EXPECT_EQ(events[4], QStringLiteral("removeItem index=2 id=r2 duration_ms=280"));
  EXPECT_EQ(events[5], QStringLiteral("insertItem index=0 id=n1 duration_ms=280"));
  EXPECT_EQ(events[6], QStringLiteral("insertItem index=5 id=n2 duration_ms=280"));
  EXPECT_EQ(events[7], QStringLiteral("setState after=removals_insertions displayedLen=19"));
  settle();
  QStringList expected;
  for (const ProductRef& product : target) expected.append(product->id);
  EXPECT_EQ(modelIds(), expected);
}

TEST_F(ProductListRowsTest, ThirtyOutReplaceTheRowsAtOnceAndAFewOutClear) {
  rows.sync(productRowsOf(0, 30));
  take();
  EXPECT_EQ(rows.sync(ProductList()), RecordListSync::replaced);
  const QStringList events = take();
  ASSERT_EQ(events.size(), 2);
  // The 30 came at once too: this is the second generation.
  EXPECT_EQ(events[1], QStringLiteral("sync_path path=full_replace toRemove=30 toInsert=0 resetCounter=2"));
  EXPECT_EQ(model->rowCount(), 0);

  rows.sync(productRowsOf(0, 5));
  take();
  rows.sync(ProductList());
  EXPECT_EQ(take().last(), QStringLiteral("sync_path path=full_replace_clear reason=removing_all"));
  EXPECT_EQ(model->rowCount(), 0);
}

// Beyond 20 changes the rows change at once, also into an empty list (a
// search that found nothing, cleared) and when the lengths alone tell it;
// the counts the line reports are the real ones. Rows that stay are not
// touched: only the rows that go and come are told to the table.
TEST_F(ProductListRowsTest, MoreThanTwentyChangesReplaceAtOnceWithTheirCounts) {
  EXPECT_EQ(rows.sync(productRowsOf(0, 30)), RecordListSync::replaced);
  QStringList events = take();
  ASSERT_EQ(events.size(), 2);
  EXPECT_EQ(events[1], QStringLiteral("sync_path path=full_replace toRemove=0 toInsert=30 resetCounter=1"));
  EXPECT_EQ(model->rowCount(), 30);
  EXPECT_FALSE(effects.resizesRows());

  // 30 shown, 5 kept and 2 new: 25 go.
  const QPersistentModelIndex kept(model->index(12, 0));
  QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
  QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
  QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
  ProductList narrowed = productRowsOf(10, 15);
  narrowed.append(productRowsOf(40, 42));
  EXPECT_EQ(rows.sync(narrowed), RecordListSync::edited);
  EXPECT_TRUE(resets.isEmpty());
  EXPECT_EQ(removed.size(), 2);
  EXPECT_EQ(inserted.size(), 1);
  ASSERT_TRUE(kept.isValid());
  EXPECT_EQ(model->idAt(kept.row()), QStringLiteral("r12"));
  events = take();
  EXPECT_EQ(events[1], QStringLiteral("sync_path path=full_replace toRemove=25 toInsert=2 resetCounter=2"));
  QStringList expected;
  for (const ProductRef& product : narrowed) expected.append(product->id);
  EXPECT_EQ(modelIds(), expected);
  EXPECT_EQ(model->rowOfId(QStringLiteral("r41")), 6);
  EXPECT_EQ(rows.sync(narrowed), RecordListSync::unchanged);
}

// The holder's own products narrowed and widened by a search (the same
// shared products, fewer or more of them, in their order), some changed
// on the way (another product of the same id): the rows become the target
// in runs, without a reset, the rows that stay keep their places and the
// changed ones take their new product; the counts the line reports are the
// real ones.
TEST_F(ProductListRowsTest, ASearchNarrowingAndWideningTheHoldersProductsEditsTheRowsInRuns) {
  const ProductList all = productRowsOf(0, 60);
  const auto every = [&](int step, int offset = 0) {
    ProductList out;
    for (int i = offset; i < all.size(); i += step) out.append(all[i]);
    return out;
  };
  const auto changed = [&](ProductList list, int at) {
    quelva::Product product = *list[at];
    product.name = QStringLiteral("changed");
    list[at] = shareProduct(std::move(product));
    return list;
  };
  struct Case {
    const char* name;
    ProductList before;
    ProductList after;
    QString counts;
  };
  const QList<Case> cases{
      {"narrowed", all, every(2), QStringLiteral("toRemove=30 toInsert=0")},
      {"narrowed further", every(2), every(10), QStringLiteral("toRemove=24 toInsert=0")},
      {"widened", every(6), all, QStringLiteral("toRemove=0 toInsert=50")},
      {"narrowed with a change", all, changed(every(2), 3), QStringLiteral("toRemove=30 toInsert=0")},
      {"widened with a change", every(2), changed(all, 10), QStringLiteral("toRemove=0 toInsert=30")},
      {"another part", every(2), every(2, 1), QStringLiteral("toRemove=30 toInsert=30")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rows.forget();
    rows.sync(c.before);
    settle();
    take();
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    const QPersistentModelIndex first(model->index(0, 0));
    rows.sync(c.after);
    const QStringList events = take();
    ASSERT_GE(events.size(), 2);
    EXPECT_TRUE(events[1].contains(c.counts)) << events[1].toStdString();
    QStringList expected;
    for (const ProductRef& product : c.after) expected.append(product->id);
    EXPECT_EQ(modelIds(), expected);
    for (int row = 0; row < model->rowCount(); ++row)
      EXPECT_EQ(model->recordAt(row), c.after[row]) << row;
    EXPECT_EQ(model->rowOfId(expected.last()), model->rowCount() - 1);
    if (c.before.first() == c.after.first()) {
      EXPECT_TRUE(resets.isEmpty());
      ASSERT_TRUE(first.isValid());
      EXPECT_EQ(first.row(), 0);
    }
  }
}

// A bulk action's batches change the rows at once: the few rows that go
// leave the model in one edit and play no exit, the rows into an empty
// list play no entrance.
TEST_F(ProductListRowsTest, AFewChangesAskedAtOnceAreNotPlayed) {
  const ProductList all = productRowsOf(0, 30);
  EXPECT_EQ(rows.sync(all.mid(0, 5), ProductListRows::Motion::atOnce), RecordListSync::replaced);
  EXPECT_FALSE(effects.isRunning());
  EXPECT_EQ(model->rowCount(), 5);
  rows.sync(all);
  settle();
  take();
  QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
  ProductList fewer = all;
  fewer.remove(3, 4);
  EXPECT_EQ(rows.sync(fewer, ProductListRows::Motion::atOnce), RecordListSync::edited);
  EXPECT_FALSE(effects.hasLeaving());
  EXPECT_FALSE(effects.isRunning());
  EXPECT_EQ(removed.size(), 1);
  EXPECT_EQ(model->rowCount(), 26);
  const QStringList events = take();
  ASSERT_GE(events.size(), 2);
  EXPECT_EQ(events[1], QStringLiteral("sync_path path=full_replace reason=at_once toRemove=4 toInsert=0 resetCounter=3"));
}

TEST_F(ProductListRowsTest, TwentyMoreAfterTwentyComeInWithoutTheStaggeredEntrance) {
  rows.sync(productRowsOf(0, 20));
  settle();
  take();
  rows.sync(productRowsOf(0, 40));
  const QStringList events = take();
  ASSERT_EQ(events.size(), 2 + 20 + 1);
  EXPECT_EQ(events[2], QStringLiteral("insertItem index=20 id=r20 duration_ms=280"));
  EXPECT_EQ(events[21], QStringLiteral("insertItem index=39 id=r39 duration_ms=280"));
  EXPECT_EQ(effects.lookOf(QStringLiteral("r25")).opacity, 1);
  EXPECT_EQ(model->rowCount(), 40);
}

TEST_F(ProductListRowsTest, AnUnchangedListIsANoopAndAChangedValueUpdatesInPlace) {
  rows.sync(productRowsOf(0, 3));
  settle();
  take();
  EXPECT_EQ(rows.sync(productRowsOf(0, 3)), RecordListSync::unchanged);
  EXPECT_EQ(take().last(), QStringLiteral("sync_path path=noop reason=current_eq_target"));
  ProductList changed = productRowsOf(0, 3);
  quelva::Product archived = *changed[1];
  archived.status = quelva::ProductStatus::archived;
  changed[1] = shareProduct(std::move(archived));
  EXPECT_EQ(rows.sync(changed), RecordListSync::updated);
  EXPECT_EQ(model->recordAt(1)->status, quelva::ProductStatus::archived);
}

// Kept rows in another order: nothing can be played, so the rows take the
// target's order at once, and the next sync of the same list is a noop.
TEST_F(ProductListRowsTest, RowsInAnotherOrderAreReplacedOnceAndThenSettle) {
  rows.sync(productRowsOf(0, 4));
  settle();
  take();
  ProductList swapped = productRowsOf(0, 4);
  std::swap(swapped[0], swapped[3]);
  EXPECT_EQ(rows.sync(swapped), RecordListSync::replaced);
  EXPECT_EQ(modelIds(), (QStringList{"r3", "r1", "r2", "r0"}));
  take();
  EXPECT_EQ(rows.sync(swapped), RecordListSync::unchanged);
}

TEST(ProductsListIdsPreview, OneToThreeIdsInFullMoreAsFirstTwoAndLast) {
  EXPECT_EQ(productsListIdsPreview({}), QStringLiteral("[]"));
  EXPECT_EQ(productsListIdsPreview(shareProducts({productRow("a"), productRow("b"), productRow("c")})),
            QStringLiteral("a,b,c"));
  EXPECT_EQ(productsListIdsPreview(shareProducts({productRow("a"), productRow("b"), productRow("c"), productRow("d")})),
            QStringLiteral("a,b..d"));
}

TEST(ProductsListLogLine, TheFirstLineSetsTheStart) {
  std::optional<qint64> start;
  EXPECT_EQ(productsListLogLine(1000, start, QStringLiteral("build"), {{QStringLiteral("match"), QStringLiteral("true")}}),
            QStringLiteral("[ProductsList] t=1000 tRel=0ms event=build match=true"));
  EXPECT_EQ(productsListLogLine(1250, start, QStringLiteral("ui_update"), {}),
            QStringLiteral("[ProductsList] t=1250 tRel=250ms event=ui_update"));
}

}  // namespace
}  // namespace ravureda
