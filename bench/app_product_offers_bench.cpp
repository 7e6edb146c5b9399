// The offers list of the product editor at its largest: 500 offers laid out
// as the offers panel of the modifiers panel draws them (the real cards in
// the reorderable list), and one dragged from the top to the end, the cards
// kept and put in the new order as a drop does, each shown until the event
// loop is quiet. The floor beside them, in the same iterations: the same
// list of plain cards (title and code, subtitle, price labels), shown, and
// its first card put last. Target: under 16 ms each in a release build.

#include "bench/bench_platform.h"
#include "bench/bench_quiet.h"
#include "quelva/core/http_client.h"
#include "quelva/products/product.h"
#include "quelva/products/product_repository.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_modifier_lists.h"
#include "quelva_ravureda/src/stores/views/product/product_modifiers.h"
#include "quelva_ravureda/src/widgets/reorderable_card_list.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace ravureda;

constexpr int kOffersBenchCount = 500;

QList<quelva::ProductOffer> offersBenchList() {
  QList<quelva::ProductOffer> offers;
  for (int i = 0; i < kOffersBenchCount; ++i) {
    quelva::ProductOffer offer;
    offer.code = QStringLiteral("CODE%1").arg(i, 2, 10, QLatin1Char('0'));
    offer.title = QStringLiteral("Pack of %1").arg(i + 2);
    offer.subtitle = QStringLiteral("Save more when you buy together");
    offer.price = quelva::Number(1500 + i);
    offer.freeShipping = i % 3 == 0;
    offers.append(offer);
  }
  return offers;
}

// A card with the lines an offer card shows: title and code, subtitle, price.
QWidget* offersBenchCard(const quelva::ProductOffer& offer) {
  auto* card = new QWidget;
  auto* column = new QVBoxLayout(card);
  auto* first = new QHBoxLayout;
  first->addWidget(new QLabel(offer.title), 1);
  first->addWidget(new QLabel(offer.code));
  column->addLayout(first);
  if (offer.subtitle) column->addWidget(new QLabel(*offer.subtitle));
  column->addWidget(
      new QLabel(moneyText(MoneyForm::productModifierPrice, offer.price.value_or(0), QStringLiteral("DA"))));
  return card;
}

// The floor: the same offers as plain cards in the reorderable list,
// shown in a window of its own.
struct FloorOffers {
  std::unique_ptr<ReorderableCardList> list;

  void build(const QList<quelva::ProductOffer>& offers) {
    list = std::make_unique<ReorderableCardList>();
    QList<QWidget*> cards;
    cards.reserve(offers.size());
    for (const quelva::ProductOffer& offer : offers) cards.append(offersBenchCard(offer));
    list->setCards(cards);
    list->resize(420, list->sizeHint().height());
    list->show();
  }
  // The first card put last, the cards kept.
  void moveFirstToEnd() {
    QList<QWidget*> cards = list->cards();
    cards.append(cards.takeFirst());
    list->setCards(cards);
  }
};

// The editor holder of a new product whose offers are the 500.
struct OffersBenchEditor {
  quelva::HttpClient client;
  quelva::ProductRepository products{client};
  ProductEditorBloc editor{products, QStringLiteral("sto_atlas01"), std::nullopt};

  OffersBenchEditor() {
    const QList<quelva::ProductOffer> offers = offersBenchList();
    editor.add(product_editor_event::Change{[offers](ProductEditorValues& values) { values.offers = offers; }});
    bench_support::spinUntil([this] { return !editor.isBusy(); });
    bench_support::untilQuiet();
  }
};

std::unique_ptr<ModifierListPanel> offersBenchPanel(OffersBenchEditor& holder) {
  auto panel = std::make_unique<ModifierListPanel>(ModifierListPanel::Kind::offers, holder.editor, ModifierListServices{});
  panel->resize(420, panel->sizeHint().height());
  panel->show();
  return panel;
}

// The panel shown from nothing, as when the modifiers panel opens.
void BM_ProductOffersLayOut(benchmark::State& state) {
  OffersBenchEditor holder;
  const QList<quelva::ProductOffer> offers = offersBenchList();
  std::unique_ptr<ModifierListPanel> panel;
  FloorOffers floor;
  bench_support::timeBesideFloor(state, {[&] { panel = offersBenchPanel(holder); }, [&] { panel.reset(); }, {}},
                                 {[&] { floor.build(offers); }, [&] { floor.list.reset(); }, {}});
}
BENCHMARK(BM_ProductOffersLayOut)->Unit(benchmark::kMillisecond);

// A drop: the cards keep their items and go into the new order, the holder
// takes the moved list, and the panel finds nothing to build again.
void BM_ProductOffersMoveOne(benchmark::State& state) {
  OffersBenchEditor holder;
  std::unique_ptr<ModifierListPanel> panel = offersBenchPanel(holder);
  // As the modifiers panel does: the list follows the holder's state.
  QObject::connect(&holder.editor, &ProductEditorBloc::stateChanged, panel.get(), [&panel] { panel->render(); });
  FloorOffers floor;
  floor.build(offersBenchList());
  bench_support::untilQuiet();
  bench_support::timeBesideFloor(
      state, {[&] { panel->move(0, kOffersBenchCount); }, {}, [&] { return !holder.editor.isBusy(); }},
      {[&] { floor.moveFirstToEnd(); }, {}, {}});
}
BENCHMARK(BM_ProductOffersMoveOne)->Unit(benchmark::kMillisecond);

}  // namespace
