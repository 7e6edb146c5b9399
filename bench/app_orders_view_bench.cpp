// The orders screen of a store with 1,000, 10,000 and 50,000 orders, served
// by the platform test double, beside a floor in the same process that does
// the same job with bare toolkit parts: a QLineEdit into
// QSortFilterProxyModel::setFilterFixedString (without case) over a
// QStringListModel of the same twelve fields the screen searches, shown in a
// QListView of rows of their own heights whose delegate paints one line at
// the cards' 106 px. The search keystrokes have a second floor that paints
// the same cards the bare way (QPainter's own calls, each text laid out as
// it is drawn) in a list as high as the screen's.
//
// Every step is timed from the merchant's action until the event loop is
// quiet, beside its floor in the same iteration (bench_quiet.h's
// timeBesideFloor(): the time is the step's own, cpu_ms the process's CPU
// over it, and the floor's figures beside them). The list lays its rows out
// and paints after the change, so a clock stopped after a few turns misses
// most of the work. On a loaded machine the CPU is the steadier figure.
//
//   - search keystrokes typed into the screen's search field, each timed
//     apart from the others: one that narrows ("05" to "055"), one that
//     widens (the backspace from "055" to "05") and a text pasted over
//     another ("055" to a number of three digits not pasted before in the
//     run, "600" on), which reads every loaded order; the list
//     model changes by rows removed and inserted, never by a reset
//     (model_resets must stay 0, at every size); list_paints counts the
//     list's paints in the step and window_repaints the window's passes
//     over its widgets (a change drawn in two paints shows there);
//   - one realtime "updated" event of an order on screen (the newest) and
//     of one far below it (the middle order), pushed by the double through
//     the client's event stream until its row shows it; the floor takes the
//     same message through an event stream of its own from the double, reads
//     it with the bare parse of the client's JSON library, finds the row by
//     id and changes its text; no reset and no row inserted;
//   - loading: a new screen opening on the store of 10,000 and of 50,000
//     orders until its list is shown and it is quiet, with its longest
//     event, the double answering a reply it built before, and
//     the floor fetching the same reply over HTTP, reading it with the bare
//     parse of the JSON library the client uses (key order kept) and showing
//     its orders' fields in its list; the heap the screen keeps per loaded order (live blocks and
//     mmapped ones, over orders whose texts are their own) and the resident
//     peak of its load over what was resident before;
//   - the echoes of a bulk status change of a thousand selected orders:
//     their "updated" events pushed at once, in one chunk of the stream,
//     until every row shows its new status; the floor takes the same events
//     through its own stream, read in slices of half a frame as the screen
//     takes them;
//   - one order's change right after a search was cleared or the language
//     switched (within 50 ms, before the screen indexed its rows again), and
//     once the screen has indexed them; the floor is the realtime one above;
//   - the shown and idle screen: CPU time of the whole process over 3 s of
//     the event loop (cpu_ms), beside the same 3 s with the screen hidden
//     (floor_cpu_ms).

#include "bench/bench_platform.h"
#include "bench/bench_quiet.h"
#include "quelva/core/quelva.h"
#include "quelva/orders/order.h"
#include "quelva/realtime/order_events.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"
#include "quelva_ravureda/src/orders/list/models/order_list_sync.h"
#include "quelva_ravureda/src/orders/list/views/orders_view.h"
#include "quelva_ravureda/i18n/strings.h"
#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/order_generator.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using namespace ravureda;
using fake_platform::Json;

// CI's quick run (bench_quiet.h) takes stores of a few hundred orders.
const int kTinyStoreOrders = bench_support::quickSize(1'000, 100);
const int kSmallStoreOrders = bench_support::quickSize(10'000, 200);
const int kLargeStoreOrders = bench_support::quickSize(50'000, 300);
const QString kTinyStore = QStringLiteral("sto_bench_tiny");
const QString kSmallStore = QStringLiteral("sto_atlas01");
const QString kLargeStore = QStringLiteral("sto_sahel02");
// The floor's row height: an order card's.
constexpr int kFloorRowHeight = 106;
// Between the floor's fields: no typed text holds it.
constexpr QChar kFloorFieldGap(0x1F);

const QString& storeOfCount(int orders) {
  if (orders == kLargeStoreOrders) return kLargeStore;
  return orders == kTinyStoreOrders ? kTinyStore : kSmallStore;
}

// A size in KiB from the kernel's account of this process: "VmRSS:" the
// resident memory, "VmHWM:" its peak since the last resetPeakResident().
double statusKib(const QByteArray& field = QByteArrayLiteral("VmRSS:")) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field)) return line.mid(field.size()).trimmed().split(' ').first().toDouble();
  return 0;
}
double residentKib() { return statusKib(); }

// Lowers the kernel's peak mark to the current size (Linux).
void resetPeakResident() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// Bytes the allocator holds for live blocks, the large ones it mapped on
// their own included, in KiB: what the screen keeps, without the pages
// freed blocks leave resident.
double heapInUseKib() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / 1024.0;
}

// Runs the event loop until two passes in a row find nothing to do; the
// number of passes that did something. Bounded, so a loop that never goes
// quiet (an endless animation) shows as a huge figure instead of a hang.
int runUntilQuiet() {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  QElapsedTimer bound;
  bound.start();
  int busy = 0;
  for (int idle = 0; idle < 2 && bound.elapsed() < 30'000;) {
    if (dispatcher->processEvents(QEventLoop::AllEvents)) {
      ++busy;
      idle = 0;
    } else {
      ++idle;
    }
  }
  return busy;
}

// Turns the event loop, waiting for events, until `done` holds (a socket's
// bytes arrive between passes); false after `limit`.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  bool late = false;
  QTimer bound;
  bound.setSingleShot(true);
  QObject::connect(&bound, &QTimer::timeout, [&late] { late = true; });
  bound.start(limit);
  while (!done() && !late) QAbstractEventDispatcher::instance()->processEvents(QEventLoop::WaitForMoreEvents);
  return done();
}

// Turns the event loop for `pause`, waiting for events.
void passTime(std::chrono::milliseconds pause) {
  QEventLoop loop;
  QTimer::singleShot(pause, &loop, &QEventLoop::quit);
  loop.exec();
}

// Lets a typed search settle as it does on screen: the pause in the typing
// passes (the holder's is shorter) and the page it asked for arrives.
void settleSearch(const OrdersBloc& bloc) {
  passTime(std::chrono::milliseconds(600));
  waitFor([&] { return bloc.state().status != FetchStatus::loading; }, std::chrono::minutes(5));
  runUntilQuiet();
}

// Orders of their own texts: the generated ones repeat a hundred samples,
// whose equal texts would share storage in the double and make the heap
// per order look smaller than a real store's.
void giveOrdersTheirOwnTexts(fake_platform::FakePlatform& platform, const QString& storeId) {
  static const char* const kFamilies[] = {"Benali", "Haddad", "Ouali", "Mansouri", "Bouzid", "Cherif", "Saadi",
                                          "بوعلام", "زروقي", "Kaci", "Hamidi"};
  const std::string store = storeId.toStdString();
  int n = 0;
  for (Json& order : platform.mutableCollection(QStringLiteral("orders"))) {
    if (!order.is_object() || order.value("storeId", std::string()) != store) continue;
    ++n;
    const auto text = [&](const char* key) {
      return order.contains(key) && order[key].is_string() ? order[key].get<std::string>() : std::string();
    };
    order["customerName"] = text("customerName") + " " + kFamilies[n % 11];
    order["customerNote"] = text("customerNote") + " #" + std::to_string(n);
    order["shippingAddress"] = text("shippingAddress") + ", lot " + std::to_string(n);
    order["trackingCode"] = "TRK-" + std::to_string(7'000'000 + n);
    order["customerIp"] = "41." + std::to_string(n / 65536 % 256) + "." + std::to_string(n / 256 % 256) + "." +
                          std::to_string(n % 256);
  }
}

// The double with the small and the tiny store's orders, and the large
// store's once a benchmark asks for it, and the client pointed at it.
struct BenchPlatform {
  fake_platform::FakePlatform& platform = bench_support::benchPlatform();
  bool largeStoreFilled = false;

  BenchPlatform() {
    // The screen asks for no page size: one page of the platform's default
    // holding the whole store keeps the measured list the user's list.
    platform.setDefaultPageSize(kLargeStoreOrders + 200);
    Json tiny = platform.record(fake_platform::FakePlatform::kStores, kSmallStore);
    tiny["id"] = kTinyStore.toStdString();
    platform.putRecord(fake_platform::FakePlatform::kStores, std::move(tiny));
    for (const auto& [store, count] : {std::pair{kSmallStore, kSmallStoreOrders}, std::pair{kTinyStore, kTinyStoreOrders}}) {
      fake_platform::addGeneratedOrders(platform, store, count);
      giveOrdersTheirOwnTexts(platform, store);
    }
  }

  void fill(int orders) {
    if (orders != kLargeStoreOrders || largeStoreFilled) return;
    fake_platform::addGeneratedOrders(platform, kLargeStore, kLargeStoreOrders);
    giveOrdersTheirOwnTexts(platform, kLargeStore);
    largeStoreFilled = true;
  }

  // The list reply of one store as the double would build it for the
  // screen's request.
  fake_platform::Reply listReplyOf(const QString& storeId) const {
    fake_platform::Request request;
    request.method = "GET";
    request.path = QStringLiteral("/v1/orders");
    request.query.append({QStringLiteral("store_id"), storeId});
    return platform.listReply(QStringLiteral("orders"), request, platform.collection(QStringLiteral("orders")));
  }
};

BenchPlatform& benchPlatform() {
  // Left to the end of the process: it must not outlive the application.
  static BenchPlatform* instance = new BenchPlatform;
  return *instance;
}

// The holder and the screen of one store, loaded through the screen's own
// list request, with the store's order changes joined.
struct OrdersScreen {
  int orders = 0;
  std::unique_ptr<OrdersBloc> bloc;
  std::unique_ptr<OrdersView> view;
  QLineEdit* search = nullptr;

  explicit OrdersScreen(int count) : orders(count) {
    bloc = std::make_unique<OrdersBloc>();
    OrdersSession session;
    session.currentStore = [] { return std::optional<quelva::Store>(); };
    session.signedInUserId = [] { return std::optional<QString>(); };
    view = std::make_unique<OrdersView>(*bloc, session, storeOfCount(count), QVariantMap{});
    view->resize(1000, 800);
    view->show();
    search = view->findChild<QLineEdit*>(QStringLiteral("ordersSearch"));
    if (!search) throw std::runtime_error("the orders screen has no search field");
    bench_support::spinUntil([&] { return view->listModel().rowCount() > orders; }, std::chrono::minutes(5));
    runUntilQuiet();
  }

  [[nodiscard]] bool joined() const { return bloc->orderEvents() && bloc->orderEvents()->isJoined(); }
};

// The twelve fields the screen's search reads, as one line.
constexpr const char* kFloorFields[] = {"customerName", "id",           "customerPhone",   "customerEmail",
                                        "customerIp",   "customerNote", "internalNote",    "shippingNote",
                                        "shippingAddress", "shippingCity", "shippingState", "shippingCountry"};

// A text field of the bare parse tree of one order; empty when missing.
QString floorText(const Json& order, const char* field) {
  const auto value = order.find(field);
  return value != order.end() && value->is_string() ? QString::fromStdString(value->get_ref<const std::string&>())
                                                    : QString();
}

// The same line from the bare parse tree of one order.
QString floorLine(const Json& order) {
  QString line;
  for (const char* field : kFloorFields) {
    if (!line.isEmpty()) line.append(kFloorFieldGap);
    line.append(floorText(order, field));
  }
  return line;
}

// The floor's own event stream from the double: the bare way of taking a
// change as the screen takes it, one "data:" line of the stream read with
// the JSON library the client reads its events with, on a channel of its
// own so that the screen does not take the floor's changes.
class FloorStream {
 public:
  static constexpr const char* kUid = "bench-floor";
  static constexpr const char* kChannel = "bench/floor/orders";

  explicit FloorStream(std::function<void(const Json& payload)> onPayload) : onPayload_(std::move(onPayload)) {}

  // Subscribes and opens the stream; whether the double took both.
  bool open() {
    const QString host = bench_support::benchPlatform().hostUrl();
    QNetworkRequest subscribe(QUrl(host + QStringLiteral("/__transmit/subscribe")));
    subscribe.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const Json body{{"uid", kUid}, {"channel", kChannel}};
    QNetworkReply* subscribed = network_.post(subscribe, QByteArray::fromStdString(body.dump()));
    waitFor([subscribed] { return subscribed->isFinished(); });
    const bool accepted = subscribed->error() == QNetworkReply::NoError;
    subscribed->deleteLater();
    if (!accepted) return false;
    QUrl events(host + QStringLiteral("/__transmit/events"));
    events.setQuery(QStringLiteral("uid=") + QLatin1StringView(kUid));
    stream_ = network_.get(QNetworkRequest(events));
    QObject::connect(stream_, &QNetworkReply::readyRead, [this] { read(); });
    return waitFor([] { return bench_support::benchPlatform().openStreamCount(QLatin1StringView(kUid)) > 0; });
  }

 private:
  // A burst in one chunk is read in slices of half a frame, the rest on
  // the next turns, as the screen takes it: no event holds the window
  // longer than the screen's may.
  void read() {
    buffer_.append(stream_->readAll());
    if (!sliceQueued_) readSlice();
  }

  void readSlice() {
    sliceQueued_ = false;
    QElapsedTimer slice;
    slice.start();
    for (qsizetype end = buffer_.indexOf("\n\n", taken_); end >= 0; end = buffer_.indexOf("\n\n", taken_)) {
      if (slice.elapsed() >= kSliceMs) {
        sliceQueued_ = true;
        QTimer::singleShot(0, &network_, [this] { readSlice(); });
        return;
      }
      const QByteArrayView event(buffer_.constData() + taken_, end - taken_);
      taken_ = end + 2;
      if (!event.startsWith("data: ")) continue;
      const Json message = Json::parse(event.begin() + 6, event.end());
      onPayload_(message.at("payload"));
    }
    buffer_.remove(0, taken_);
    taken_ = 0;
  }

  static constexpr qint64 kSliceMs = 8;

  QNetworkAccessManager network_;
  QNetworkReply* stream_ = nullptr;
  QByteArray buffer_;
  // Where the messages not read yet start in buffer_.
  qsizetype taken_ = 0;
  bool sliceQueued_ = false;
  std::function<void(const Json&)> onPayload_;
};

// One line of text in a row of a card's height.
class FloorRowDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {option.rect.width(), kFloorRowHeight};
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QString line = index.data().toString();
    painter->drawText(option.rect.adjusted(16, 0, -16, 0), Qt::AlignVCenter | Qt::AlignLeading,
                      line.left(line.indexOf(kFloorFieldGap)));
  }
};

// What a card shows of one order, read from its bare parse tree: the
// texts as they came, formatted where they are drawn.
struct FloorCard {
  QString name;
  QString phone;
  QString note;
  QString status;
  QString place;
  QDateTime created;
  double total = 0;
  double shipping = 0;
  QStringList items;
};

double floorNumber(const Json& order, const char* field) {
  const auto value = order.find(field);
  return value != order.end() && value->is_number() ? value->get<double>() : 0;
}

FloorCard floorCard(const Json& order) {
  FloorCard card;
  card.name = floorText(order, "customerName");
  card.phone = floorText(order, "customerPhone");
  // The screen's note: the internal one, else the one the storefront kept.
  card.note = floorText(order, "internalNote");
  const auto metadata = order.find("metadata");
  if (card.note.isEmpty() && metadata != order.end() && metadata->is_object()) card.note = floorText(*metadata, "note");
  card.status = floorText(order, "status");
  card.place = floorText(order, "shippingState") + QStringLiteral(" - ") + floorText(order, "shippingCity");
  card.created = QDateTime::fromString(floorText(order, "createdAt"), Qt::ISODateWithMs);
  card.total = floorNumber(order, "total");
  card.shipping = floorNumber(order, "shippingPrice");
  const auto items = order.find("items");
  if (items != order.end() && items->is_array())
    for (const Json& item : *items)
      card.items.append(floorText(item, "productName") + QStringLiteral(" \u00D7") +
                        QString::number(static_cast<int>(floorNumber(item, "quantity"))));
  return card;
}

// The card drawn the bare way, at the screen's places and sizes: its ground
// and outline, the status wash, the name, the phone pill with the search's
// match marked, the note, the age, the cart's chips, the total, the shipping
// and date columns, the row menu and the control line (selection box, status
// button, tag button), each text laid out by QPainter as it is drawn.
class FloorCardDelegate final : public QStyledItemDelegate {
 public:
  FloorCardDelegate(const QList<FloorCard>& cards, const QSortFilterProxyModel& proxy, const QLineEdit*& search)
      : cards_(cards), proxy_(proxy), search_(search) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {option.rect.width(), kFloorRowHeight};
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = proxy_.mapToSource(index).row();
    if (row < 0 || row >= cards_.size()) return;
    const FloorCard& c = cards_[row];
    const QLocale locale;
    const QPalette& palette = option.palette;
    const QColor text = palette.color(QPalette::Text);
    QColor muted = text;
    muted.setAlphaF(0.6);
    const QColor status(0x1E, 0x88, 0xE5);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    const QRect card = option.rect.adjusted(0, 0, 0, -8);
    QPainterPath ground;
    ground.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    painter->fillPath(ground, palette.color(QPalette::Base));
    painter->setPen(QPen(palette.color(QPalette::Midlight), 1));
    painter->drawPath(ground);
    QLinearGradient wash(card.left(), card.center().y(), card.right(), card.top());
    QColor clear = status;
    clear.setAlphaF(0);
    QColor strong = status;
    strong.setAlphaF(0.5);
    wash.setColorAt(0, clear);
    wash.setColorAt(0.66, clear);
    wash.setColorAt(1, strong);
    painter->fillPath(ground, wash);
    painter->setClipRect(card, Qt::IntersectClip);

    const QRect content = card.adjusted(12, 12, -12, -12);
    const int menu = 32;
    const int data = content.width() - menu;
    const int widths[] = {data * 30 / 97, data * 20 / 97, data * 12 / 97, data * 20 / 97};
    const QRect orderCell(content.left(), content.top(), widths[0], 56);
    const QRect cartCell(orderCell.right() + 1, content.top(), widths[1], 56);
    const QRect totalCell(cartCell.right() + 1, content.top(), widths[2], 56);
    const QRect shippingCell(totalCell.right() + 1, content.top(), widths[3], 56);
    const QRect dateCell(shippingCell.right() + 1, content.top(), content.left() + data - shippingCell.right() - 1, 56);

    const QString query = search_ ? search_->text().trimmed() : QString();
    const auto marked = [&](const QRect& box, const QString& line) {
      const QFontMetrics metrics(painter->font());
      const qsizetype at = query.isEmpty() ? -1 : line.indexOf(query, 0, Qt::CaseInsensitive);
      if (at >= 0) {
        const int start = metrics.horizontalAdvance(line.left(at));
        const int width = metrics.horizontalAdvance(line.mid(at, query.size()));
        painter->fillRect(QRect(box.left() + start, box.top(), width, box.height()), QColor(0xFF, 0xEB, 0x3B));
      }
      painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(line, Qt::ElideRight, box.width()));
    };
    QFont font = option.font;
    const auto sized = [&](int pixels, QFont::Weight weight) {
      font.setPixelSize(pixels);
      font.setWeight(weight);
      painter->setFont(font);
    };

    int y = orderCell.top();
    if (!c.note.isEmpty()) {
      sized(10, QFont::Normal);
      painter->setPen(QColor(0xF5, 0x7C, 0x00));
      marked(QRect(orderCell.left() + 4, y, orderCell.width() - 8, 14), c.note);
      y += 14;
    }
    sized(10, QFont::Normal);
    const int phoneWidth = std::min(orderCell.width() / 2, painter->fontMetrics().horizontalAdvance(c.phone) + 12);
    const QRect pill(orderCell.right() - 4 - phoneWidth, y + 3, phoneWidth, 16);
    painter->setPen(Qt::NoPen);
    QColor faint = text;
    faint.setAlphaF(0.05);
    painter->setBrush(faint);
    painter->drawRoundedRect(pill, 8, 8);
    painter->setPen(muted);
    marked(pill.adjusted(6, 0, -4, 0), c.phone);
    sized(13, QFont::Bold);
    painter->setPen(text);
    const QRect nameBox(orderCell.left() + 4, y, pill.left() - 8 - orderCell.left() - 4, 22);
    painter->drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(c.name, Qt::ElideRight, nameBox.width()));
    sized(11, QFont::Normal);
    painter->setPen(muted);
    painter->drawText(QRect(orderCell.left() + 4, y + 22, orderCell.width() - 8, 18), Qt::AlignLeft | Qt::AlignVCenter,
                      locale.toString(c.created, QLocale::ShortFormat));

    sized(10, QFont::Normal);
    painter->save();
    const QRect chips(cartCell.left() + 4, cartCell.top(), std::min(cartCell.width() - 8, 100), 30);
    painter->setClipRect(chips, Qt::IntersectClip);
    int chipX = chips.left();
    for (const QString& item : c.items) {
      const int width = std::min(painter->fontMetrics().horizontalAdvance(item) + 12, chips.right() + 1 - chipX);
      if (width <= 12) break;
      const QRect chip(chipX, chips.top() + 4, width, 22);
      painter->setPen(Qt::NoPen);
      painter->setBrush(faint);
      painter->drawRoundedRect(chip, 11, 11);
      painter->setPen(muted);
      painter->drawText(chip.adjusted(2, 0, -2, 0), Qt::AlignCenter,
                        painter->fontMetrics().elidedText(item, Qt::ElideRight, chip.width() - 4));
      chipX += width + 8;
    }
    painter->restore();

    sized(13, QFont::Bold);
    painter->setPen(text);
    painter->drawText(totalCell.adjusted(8, 0, -8, -34), Qt::AlignLeft | Qt::AlignVCenter,
                      locale.toString(c.total, 'f', 0) + QStringLiteral(" DA"));
    const auto twoLines = [&](const QRect& cell, const QString& first, const QString& second) {
      sized(13, QFont::Normal);
      painter->setPen(text);
      painter->drawText(QRect(cell.left() + 4, cell.top(), cell.width() - 8, 22), Qt::AlignLeft | Qt::AlignVCenter, first);
      sized(12, QFont::Normal);
      painter->setPen(muted);
      painter->drawText(QRect(cell.left() + 4, cell.top() + 22, cell.width() - 8, 18), Qt::AlignLeft | Qt::AlignVCenter,
                        painter->fontMetrics().elidedText(second, Qt::ElideRight, cell.width() - 8));
    };
    twoLines(shippingCell, locale.toString(c.shipping, 'f', 0) + QStringLiteral(" DA"), c.place);
    twoLines(dateCell, locale.toString(c.created.date(), QLocale::ShortFormat),
             locale.toString(c.created.time(), QLocale::ShortFormat));

    sized(18, QFont::Bold);
    painter->setPen(muted);
    painter->drawText(QRect(content.right() + 1 - menu, content.top(), menu, menu), Qt::AlignCenter,
                      QStringLiteral("\u22EE"));

    const int line = content.top() + 56 + 6;
    painter->setPen(QPen(palette.color(QPalette::Mid), 1.5));
    painter->setBrush(Qt::transparent);
    painter->drawRoundedRect(QRect(content.left() + 6, line + 6, 16, 16), 3, 3);
    sized(12, QFont::Normal);
    const int statusWidth = std::min(painter->fontMetrics().horizontalAdvance(c.status) + 20, 160);
    const QRect button(content.left() + 28 + 6, line, statusWidth, 28);
    painter->setPen(Qt::NoPen);
    painter->setBrush(status);
    painter->drawRoundedRect(button, 14, 14);
    painter->setPen(Qt::white);
    painter->drawText(button.adjusted(2, 0, -2, 0), Qt::AlignCenter, c.status);
    const QRect tag(button.right() + 7, line, 70, 28);
    painter->setPen(QPen(status, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(tag).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    painter->drawText(QRect(tag.left() + 5, tag.top(), 18, 28), Qt::AlignCenter, QStringLiteral("#"));
    painter->drawText(tag.adjusted(27, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tag"));
    painter->restore();
  }

 private:
  const QList<FloorCard>& cards_;
  const QSortFilterProxyModel& proxy_;
  const QLineEdit*& search_;
};

// The floor: the same orders' twelve fields in a string list, narrowed by a
// sort-filter proxy from a line edit, in a list of rows of their own heights,
// each painted as one line or as the same card drawn the bare way.
struct FloorList {
  QWidget window;
  QLineEdit* search = nullptr;
  const QLineEdit* searched = nullptr;
  QStringListModel texts;
  QSortFilterProxyModel proxy;
  QListView* view = nullptr;
  FloorRowDelegate delegate;
  QList<FloorCard> cards;
  FloorCardDelegate cardDelegate{cards, proxy, searched};
  QHash<QString, int> rowOfId;

  // The reply last shown, read again for the cards when they are drawn.
  QByteArray shown;

  // Paints each row as the same card, or as one line.
  void drawCards(bool drawn) {
    if (drawn && cards.isEmpty()) {
      const Json reply = Json::parse(shown.constBegin(), shown.constEnd());
      for (const Json& order : reply.at("data")) cards.append(floorCard(order));
    }
    view->setItemDelegate(drawn ? static_cast<QAbstractItemDelegate*>(&cardDelegate) : &delegate);
    view->doItemsLayout();
  }

  FloorList() {
    auto* column = new QVBoxLayout(&window);
    search = new QLineEdit(&window);
    searched = search;
    view = new QListView(&window);
    column->addWidget(search);
    column->addWidget(view, 1);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    QObject::connect(search, &QLineEdit::textChanged, &proxy, &QSortFilterProxyModel::setFilterFixedString);
    proxy.setSourceModel(&texts);
    view->setUniformItemSizes(false);
    view->setLayoutMode(QListView::SinglePass);
    view->setItemDelegate(&delegate);
    view->setModel(&proxy);
    window.resize(1000, 800);
  }

  // The orders of one list reply's body, read by the bare parse of the
  // JSON library the client reads its replies with (key order kept, as the
  // client keeps it): the same text read into the same kind of tree.
  void show(const QByteArray& body) {
    const Json reply = Json::parse(body.constBegin(), body.constEnd());
    const Json& orders = reply.at("data");
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(orders.size()));
    rowOfId.reserve(static_cast<qsizetype>(orders.size()));
    for (const Json& order : orders) {
      const auto id = order.find("id");
      if (id != order.end() && id->is_string())
        rowOfId.insert(QString::fromStdString(id->get_ref<const std::string&>()), static_cast<int>(lines.size()));
      lines.append(floorLine(order));
    }
    shown = body;
    texts.setStringList(lines);
    window.show();
  }
};

// The store's list reply fetched over HTTP as the screen fetches it.
QByteArray fetchOrdersReply(QNetworkAccessManager& network, const QString& storeId) {
  QUrl url(bench_support::benchPlatform().apiBaseUrl() + QStringLiteral("/orders"));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("store_id"), storeId);
  url.setQuery(query);
  QNetworkReply* reply = network.get(QNetworkRequest(url));
  waitFor([reply] { return reply->isFinished(); }, std::chrono::minutes(2));
  const QByteArray body = reply->readAll();
  reply->deleteLater();
  return body;
}

// One screen and one floor at a time: the larger store's replace the
// smaller's, so that each measure has the process to itself.
struct BenchLists {
  std::unique_ptr<OrdersScreen> screen;
  std::unique_ptr<FloorList> floor;
  QNetworkAccessManager network;
};

BenchLists& benchLists(int orders) {
  static BenchLists* lists = new BenchLists;
  if (!lists->screen || lists->screen->orders != orders) {
    lists->floor.reset();
    lists->screen.reset();
    runUntilQuiet();
    benchPlatform().fill(orders);
    lists->screen = std::make_unique<OrdersScreen>(orders);
    lists->floor = std::make_unique<FloorList>();
    lists->floor->show(fetchOrdersReply(lists->network, storeOfCount(orders)));
    runUntilQuiet();
  }
  return *lists;
}

// The paints of the widget it watches.
struct PaintCount final : QObject {
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
  int paints = 0;
};

// The repaints of a window: each pass of its widgets' paints onto the
// window's surface.
struct RepaintCount final : QObject {
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::UpdateRequest) ++repaints;
    return QObject::eventFilter(watched, event);
  }
  int repaints = 0;
};

const int kKeystrokesPerRepetition = bench_support::quickSize(10, 1);

// The keystrokes, each timed apart; every phone starts with "05", "055"
// keeps about one in nine.
enum class Keystroke { narrows, widens, replaces };

struct KeystrokeSteps {
  // Typed before the timed one, untimed, one at a time.
  QStringList before;
  QString timed;
};

// The `pass`th steps of a kind: a pasted text is one never pasted before in
// the run (up to 400 passes), so that neither side draws cards it drew for
// it already.
KeystrokeSteps keystrokeSteps(Keystroke kind, int pass) {
  switch (kind) {
    case Keystroke::narrows: return {{QStringLiteral("05")}, QStringLiteral("055")};
    case Keystroke::widens: return {{QStringLiteral("05"), QStringLiteral("055")}, QStringLiteral("05")};
    case Keystroke::replaces: break;
  }
  return {{QStringLiteral("05"), QStringLiteral("055")}, QString::number(600 + pass % 400)};
}

// The list's paints and the window's repaints counted while it lives, from
// the last reset() on.
struct ScreenPaints {
  explicit ScreenPaints(QAbstractItemView& list) : list_(list) {
    list_.viewport()->installEventFilter(&listPainted);
    list_.window()->installEventFilter(&windowRepainted);
  }
  ~ScreenPaints() {
    list_.viewport()->removeEventFilter(&listPainted);
    list_.window()->removeEventFilter(&windowRepainted);
  }
  ScreenPaints(const ScreenPaints&) = delete;
  ScreenPaints& operator=(const ScreenPaints&) = delete;
  void reset() {
    listPainted.paints = 0;
    windowRepainted.repaints = 0;
  }

  PaintCount listPainted;
  RepaintCount windowRepainted;

 private:
  QAbstractItemView& list_;
};

// What the keystrokes of one side showed, summed over the steps.
struct KeystrokeFigures {
  int steps = 0;
  int listPaints = 0;
  int windowRepaints = 0;
  double rows = 0;
  int loadsDuring = 0;
};

// The step of one keystroke typed into `field` (the steps before it typed
// first, untimed, one at a time), until quiet; what it showed goes to
// `figures`. With `settled`, each typing's page waited for before and after.
bench_support::Step keystrokeStep(Keystroke kind, QLineEdit& field, QAbstractItemView& list,
                                  std::function<int()> rows, const OrdersBloc* settled,
                                  std::shared_ptr<KeystrokeFigures> figures) {
  auto paints = std::make_shared<ScreenPaints>(list);
  // Counted over the whole run, each field apart: the repetitions go on
  // with texts of their own too.
  static QHash<const QLineEdit*, int> pasted;
  auto timed = std::make_shared<QString>();
  auto loading = std::make_shared<bool>(false);
  return {.run = [&field, timed] { field.setText(*timed); },
          .undo =
              [paints, figures, rows, settled, loading] {
                ++figures->steps;
                figures->listPaints += paints->listPainted.paints;
                figures->windowRepaints += paints->windowRepainted.repaints;
                figures->rows += rows();
                // A page the typing before asked for must not land in the timed step.
                if (*loading || (settled && settled->state().status == FetchStatus::loading)) ++figures->loadsDuring;
                if (settled) settleSearch(*settled);
              },
          .done = {},
          .prepare =
              [kind, &field, settled, paints, timed, loading] {
                int& pass = pasted[&field];
                const KeystrokeSteps steps = keystrokeSteps(kind, kind == Keystroke::replaces ? pass++ : 0);
                field.clear();
                runUntilQuiet();
                if (settled) settleSearch(*settled);
                for (const QString& text : steps.before) {
                  field.setText(text);
                  runUntilQuiet();
                }
                *loading = settled && settled->state().status == FetchStatus::loading;
                *timed = steps.timed;
                paints->reset();
              }};
}

void reportKeystrokes(benchmark::State& state, const KeystrokeFigures& screen, const KeystrokeFigures& floor) {
  const double steps = std::max(1, screen.steps);
  state.counters["list_paints"] = screen.listPaints / steps;
  state.counters["window_repaints"] = screen.windowRepaints / steps;
  state.counters["rows"] = screen.rows / steps;
  state.counters["loads_during_step"] = screen.loadsDuring;
  state.counters["floor_list_paints"] = floor.listPaints / std::max(1.0, double(floor.steps));
}

// A keystroke on the screen beside the same keystroke on the floor's bare
// list (its rows one line each), or on the floor that paints the same cards
// the bare way in a list as high as the screen's (`cards`).
void searchKeystroke(benchmark::State& state, Keystroke kind, bool cards) {
  BenchLists& lists = benchLists(static_cast<int>(state.range(0)));
  OrdersScreen& s = *lists.screen;
  FloorList& f = *lists.floor;
  // As many cards in sight as on the screen: its list's height.
  const QWidget* shown = s.view->listView().viewport();
  if (cards) f.view->setFixedHeight(shown->height() + f.view->height() - f.view->viewport()->height());
  f.drawCards(cards);
  runUntilQuiet();
  // The list narrows and widens by rows removed and inserted, not a reset.
  int resets = 0;
  const QMetaObject::Connection reset =
      QObject::connect(&s.view->listModel(), &QAbstractItemModel::modelReset, [&] { ++resets; });
  auto onScreen = std::make_shared<KeystrokeFigures>();
  auto onFloor = std::make_shared<KeystrokeFigures>();
  {
    const bench_support::Step screenStep = keystrokeStep(
        kind, *s.search, s.view->listView(), [&s] { return static_cast<int>(s.bloc->state().visible->size()); },
        s.bloc.get(), onScreen);
    const bench_support::Step floorStep =
        keystrokeStep(kind, *f.search, *f.view, [&f] { return f.proxy.rowCount(); }, nullptr, onFloor);
    bench_support::timeBesideFloor(state, screenStep, floorStep);
  }
  for (QLineEdit* field : {s.search, f.search}) {
    field->clear();
    runUntilQuiet();
  }
  settleSearch(*s.bloc);
  QObject::disconnect(reset);
  f.drawCards(false);
  f.view->setMinimumHeight(0);
  f.view->setMaximumHeight(QWIDGETSIZE_MAX);
  runUntilQuiet();
  reportKeystrokes(state, *onScreen, *onFloor);
  state.counters["model_resets"] = resets;
  if (resets > 0) state.SkipWithError("a search keystroke reset the orders model");
}

// The realtime benchmarks' order: the newest, on screen, or the middle one.
int updatedRow(const benchmark::State& state, int orders) { return state.range(1) == 0 ? 0 : orders / 2; }

// The floor's own stream, each change read and its row's text set; counts
// the changes it applied and whether one named an order it does not list.
struct FloorChanges {
  explicit FloorChanges(FloorList& f)
      : stream([this, &f](const Json& payload) {
          const Json& record = payload.at("data");
          const auto id = record.find("id");
          const int row = id != record.end() && id->is_string()
                              ? f.rowOfId.value(QString::fromStdString(id->get_ref<const std::string&>()), -1)
                              : -1;
          if (row < 0) {
            unknown = true;
            return;
          }
          f.texts.setData(f.texts.index(row), floorLine(record));
          ++applied;
        }) {}
  int applied = 0;
  bool unknown = false;
  FloorStream stream;
};

// `records` pushed at once on `channel` as "updated" events, each with its
// customer note (or, with `statuses`, its status) changed for the `turn`th
// time: one chunk of the stream, as a burst arrives, made and written by
// the double in an event of its own (the service's work, not timed:
// bench_quiet.h), so that the step's own event only asks for it.
void pushChanges(const QString& channel, std::shared_ptr<QList<Json>> records, bool statuses, int turn) {
  fake_platform::FakePlatform& platform = bench_support::benchPlatform();
  QTimer::singleShot(0, &platform, [&platform, channel, records, statuses, turn] {
    QList<Json> events;
    events.reserve(records->size());
    for (Json& record : *records) {
      if (statuses)
        record["status"] = turn % 2 == 1 ? "processing" : "pending";
      else
        record["customerNote"] = "note " + std::to_string(turn);
      events.append(Json{{"event", "updated"}, {"data", record}});
    }
    platform.pushAll(channel, events);
  });
}

// The floor's step of `records` pushed at once through its own stream,
// each with its customer note (or, with `status`, its status) changed,
// until every one is applied and the floor is quiet.
bench_support::Step floorChangesStep(std::shared_ptr<FloorChanges> changes, std::shared_ptr<QList<Json>> records,
                                     bool statuses) {
  auto seen = std::make_shared<int>(0);
  auto turn = std::make_shared<int>(0);
  return {.run =
              [changes, records, seen, turn, statuses] {
                *seen = changes->applied;
                pushChanges(QString::fromLatin1(FloorStream::kChannel), records, statuses, ++*turn);
              },
          .undo = {},
          .done =
              [changes, records, seen] {
                return changes->unknown || changes->applied >= *seen + static_cast<int>(records->size());
              },
          .prepare = {},
          .timedByItsEvents = false,
          .limit = std::chrono::seconds(20)};
}

// The screen's step of `records` pushed at once on the store's channel,
// changed as the floor's are, until the holder took every one, read the
// store's counts they moved again, and the screen is quiet.
bench_support::Step screenChangesStep(OrdersScreen& s, const QString& channel, std::shared_ptr<QList<Json>> records,
                                      bool statuses, std::function<void()> prepare = {}) {
  auto seen = std::make_shared<quint64>(0);
  auto turn = std::make_shared<int>(0);
  return {.run =
              [&s, channel, records, seen, turn, statuses] {
                *seen = s.bloc->state().rowChange.serial;
                pushChanges(channel, records, statuses, ++*turn);
              },
          .undo = {},
          // The counts the changes asked for again are read too.
          .done = [&s, records, seen] {
            return s.bloc->state().rowChange.serial >= *seen + records->size() && s.bloc->idle();
          },
          .prepare = std::move(prepare),
          .timedByItsEvents = false,
          .limit = std::chrono::seconds(20)};
}

// The records of the orders at `rows` of the holder's shown list, as the
// double keeps them.
std::shared_ptr<QList<Json>> recordsAt(const OrdersScreen& s, const std::vector<int>& rows) {
  auto records = std::make_shared<QList<Json>>();
  for (const int row : rows)
    records->append(bench_support::benchPlatform().record(QStringLiteral("orders"), s.bloc->state().orders->at(row)->id));
  return records;
}

// The floor's changes joined, or an error on the benchmark.
std::shared_ptr<FloorChanges> joinedFloor(benchmark::State& state, FloorList& f) {
  auto changes = std::make_shared<FloorChanges>(f);
  if (!changes->stream.open()) {
    state.SkipWithError("the double refused the floor's stream");
    return nullptr;
  }
  return changes;
}

void realtimeUpdated(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BenchLists& lists = benchLists(count);
  OrdersScreen& s = *lists.screen;
  if (!waitFor([&] { return s.joined(); })) {
    state.SkipWithError("the screen did not join its store's orders channel");
    return;
  }
  const std::shared_ptr<FloorChanges> floor = joinedFloor(state, *lists.floor);
  if (!floor) return;
  // One changed order must change its row, not the whole list.
  int resets = 0;
  int inserts = 0;
  const QMetaObject::Connection reset =
      QObject::connect(&s.view->listModel(), &QAbstractItemModel::modelReset, [&] { ++resets; });
  const QMetaObject::Connection insert =
      QObject::connect(&s.view->listModel(), &QAbstractItemModel::rowsInserted, [&] { ++inserts; });
  const auto records = recordsAt(s, {updatedRow(state, count)});
  bench_support::timeBesideFloor(
      state, screenChangesStep(s, fake_platform::storeOrdersChannelOf(storeOfCount(count)), records, false),
      floorChangesStep(floor, std::make_shared<QList<Json>>(*records), false));
  QObject::disconnect(reset);
  QObject::disconnect(insert);
  state.counters["model_resets"] = resets;
  state.counters["rows_inserted"] = inserts;
  if (floor->unknown) state.SkipWithError("the floor did not know the changed order");
  if (resets + inserts > 0) state.SkipWithError("one changed order changed more than its row");
}

// A new holder and screen on the store of range(0) orders until the list
// shows every order and the screen is quiet, with the reply prepared
// before; the heap the screen keeps and its longest event. The floor: the
// same prepared reply fetched over HTTP, read and shown in a new floor list.
void loadOrders(benchmark::State& state) {
  BenchPlatform& bench = benchPlatform();
  const int orders = static_cast<int>(state.range(0));
  BenchLists& lists = benchLists(orders);
  const fake_platform::Reply reply = bench.listReplyOf(storeOfCount(orders));
  fake_platform::Override canned = fake_platform::Override::reply(reply.status, reply.body);
  canned.headers = reply.headers;
  bench.platform.overrideRoute("GET", QStringLiteral("/v1/orders"), canned);
  double heapPerOrder = 0;
  double rssPerOrder = 0;
  double peakPerOrder = 0;
  auto screen = std::make_shared<std::unique_ptr<OrdersScreen>>();
  auto heapBefore = std::make_shared<double>(0);
  auto rssBefore = std::make_shared<double>(0);
  const bench_support::Step load{
      .run = [screen, orders] { *screen = std::make_unique<OrdersScreen>(orders); },
      .undo =
          [screen, heapBefore, rssBefore, orders, &heapPerOrder, &rssPerOrder, &peakPerOrder] {
            // Objects already handed to deleteLater (the finished network
            // reply) are not the screen's: a loop run from here never
            // reaches them.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            heapPerOrder = (heapInUseKib() - *heapBefore) * 1024.0 / orders;
            rssPerOrder = (residentKib() - *rssBefore) * 1024.0 / orders;
            peakPerOrder =
                std::max(peakPerOrder, (statusKib(QByteArrayLiteral("VmHWM:")) - *rssBefore) * 1024.0 / orders);
            screen->reset();
          },
      .done = {},
      .prepare =
          [heapBefore, rssBefore] {
            *heapBefore = heapInUseKib();
            resetPeakResident();
            *rssBefore = residentKib();
          },
      // The screen's constructor turns the loop until its rows show.
      .timedByItsEvents = true};
  auto floor = std::make_shared<std::unique_ptr<FloorList>>();
  auto body = std::make_shared<QByteArray>();
  auto fetching = std::make_shared<QNetworkReply*>(nullptr);
  const bench_support::Step floorLoad{
      .run =
          [&lists, orders, floor, fetching] {
            *floor = std::make_unique<FloorList>();
            QUrl url(bench_support::benchPlatform().apiBaseUrl() + QStringLiteral("/orders"));
            QUrlQuery query;
            query.addQueryItem(QStringLiteral("store_id"), storeOfCount(orders));
            url.setQuery(query);
            *fetching = lists.network.get(QNetworkRequest(url));
            QObject::connect(*fetching, &QNetworkReply::finished, &(*floor)->window, [floor, fetching] {
              const QByteArray read = (*fetching)->readAll();
              (*fetching)->deleteLater();
              *fetching = nullptr;
              bench_support::asOneEvent([&] { (*floor)->show(read); });
            });
          },
      .undo = [floor] { floor->reset(); },
      .done = [floor, fetching] { return *fetching == nullptr && (*floor)->window.isVisible(); },
      .prepare = {},
      .timedByItsEvents = false,
      .limit = std::chrono::minutes(2)};
  bench_support::timeBesideFloor(state, load, floorLoad);
  bench.platform.clearOverride("GET", QStringLiteral("/v1/orders"));
  state.counters["heap_bytes_per_order"] = heapPerOrder;
  state.counters["rss_bytes_per_order"] = rssPerOrder;
  // The resident peak while the screen loaded, over what was resident before.
  state.counters["peak_growth_bytes_per_order"] = peakPerOrder;
  state.counters["reply_bytes_per_order"] = static_cast<double>(reply.body.size()) / orders;
}

// The process's CPU time over 3 s of the event loop with the orders screen
// shown, beside the same 3 s with it hidden (the floor: what the rest of the
// process spends); cpu_ms and floor_cpu_ms are the figures.
void idleScreen(benchmark::State& state) {
  BenchLists& lists = benchLists(kSmallStoreOrders);
  lists.floor->window.hide();
  const auto idleFor = [](bool shown, BenchLists& on) {
    auto over = std::make_shared<QElapsedTimer>();
    return bench_support::Step{
        .run = [over] { over->start(); },
        .undo = {},
        .done = [over] { return over->elapsed() >= bench_support::quickSize(3000, 100); },
        .prepare =
            [&on, shown] {
              on.screen->view->setVisible(shown);
              runUntilQuiet();
            },
        .timedByItsEvents = false,
        .limit = std::chrono::seconds(10)};
  };
  bench_support::timeBesideFloor(state, idleFor(true, lists), idleFor(false, lists));
  lists.screen->view->show();
  lists.floor->window.show();
  runUntilQuiet();
}

// What comes before the change of the realtime benchmarks below.
enum class BeforeChange {
  // A search typed and cleared (within the typing's pause, so the list is
  // the store's again), then the merchant's reading: until the screen has
  // indexed its rows (which it does once they stand still a moment).
  searchThenRead,
  // The same search, the change coming once the screen is quiet: within
  // 50 ms of the clearing keystroke, before the rows are indexed.
  searchJustBefore,
  // A language switch, the change coming once the screen is quiet.
  languageJustBefore,
};

void switchLanguage(AppLocale locale);

// One order's change pushed after `before`, timed until its row shows it
// and the screen is quiet; the floor is the floor's change of one order.
void realtimeAfter(benchmark::State& state, BeforeChange before) {
  const int count = static_cast<int>(state.range(0));
  BenchLists& lists = benchLists(count);
  OrdersScreen& s = *lists.screen;
  if (!waitFor([&] { return s.joined(); })) {
    state.SkipWithError("the screen did not join its store's orders channel");
    return;
  }
  const std::shared_ptr<FloorChanges> floor = joinedFloor(state, *lists.floor);
  if (!floor) return;
  auto french = std::make_shared<bool>(false);
  double sinceAction = 0;
  int late = 0;
  bool indexed = true;
  const auto prepare = [&s, before, french, &sinceAction, &late, &indexed] {
    QElapsedTimer action;
    if (before == BeforeChange::languageJustBefore) {
      *french = !*french;
      action.start();
      bench_support::asOneEvent([&] { switchLanguage(*french ? AppLocale::fr : AppLocale::en); });
      runUntilQuiet();
    } else {
      s.search->setText(QStringLiteral("055"));
      runUntilQuiet();
      action.start();
      bench_support::asOneEvent([&] { s.search->clear(); });
      runUntilQuiet();
    }
    if (before == BeforeChange::searchThenRead) {
      indexed = indexed && waitFor([&] { return s.view->listModel().rowLookupsReady(); });
      runUntilQuiet();
    }
    sinceAction = std::max(sinceAction, static_cast<double>(action.elapsed()));
    if (before != BeforeChange::searchThenRead && action.elapsed() > 50) ++late;
  };
  bench_support::Step change =
      screenChangesStep(s, fake_platform::storeOrdersChannelOf(storeOfCount(count)), recordsAt(s, {count / 2}), false,
                        prepare);
  change.undo = [&s] { settleSearch(*s.bloc); };
  // The prepare step's own events (the switch, the keystroke) are not the
  // change's: the timeBesideFloor() step starts after them, within 50 ms.
  bench_support::timeBesideFloor(state, change, floorChangesStep(floor, recordsAt(s, {count / 2}), false));
  if (before == BeforeChange::languageJustBefore && *french) switchLanguage(AppLocale::en);
  runUntilQuiet();
  if (!indexed) state.SkipWithError("the screen did not index its rows");
  // How long after the keystroke or the switch the change came, at most,
  // and how many came later than 50 ms (a loaded machine's switch alone may
  // take that long): those are not the step this benchmark is about.
  state.counters["change_after_ms"] = sinceAction;
  state.counters["late_changes"] = late;
}

// The first keystroke of a new screen, as described at the top; the floor:
// the same keystroke on the floor's list, its field emptied before.
void firstKeystroke(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BenchLists& lists = benchLists(count);
  FloorList& f = *lists.floor;
  int rows = 0;
  auto screen = std::make_shared<std::unique_ptr<OrdersScreen>>();
  const bench_support::Step first{
      .run = [screen] { (*screen)->search->setText(QStringLiteral("05")); },
      .undo =
          [screen, &rows] {
            rows = static_cast<int>((*screen)->bloc->state().visible->size());
            screen->reset();
          },
      .done = {},
      .prepare =
          [screen, count] {
            *screen = std::make_unique<OrdersScreen>(count);
            bench_support::asOneEvent([&] { (*screen)->search->setFocus(Qt::MouseFocusReason); });
            passTime(std::chrono::milliseconds(200));
          }};
  const bench_support::Step floor{.run = [&f] { f.search->setText(QStringLiteral("05")); },
                                  .undo = [&f] { f.search->clear(); }};
  bench_support::timeBesideFloor(state, first, floor);
  state.counters["rows"] = rows;
}

// The first selection: with nothing selected, one card's box ticked
// (range(1) 0) or every shown order selected (1), until the screen is
// quiet with the selection bar in place of the filter row. The floor: a bar
// of another height in place of its search field and the ticked rows
// repainted.
void firstSelection(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool all = state.range(1) == 1;
  BenchLists& lists = benchLists(count);
  OrdersScreen& s = *lists.screen;
  FloorList& f = *lists.floor;
  // range(2): the screen's width; 1280 is the application window's own.
  const QSize was = s.view->size();
  s.view->resize(static_cast<int>(state.range(2)), 800);
  runUntilQuiet();
  passTime(std::chrono::milliseconds(150));
  runUntilQuiet();
  auto* bar = new QLabel(&f.window);
  bar->setMinimumHeight(f.search->sizeHint().height() + 12);
  bar->hide();
  f.window.layout()->addWidget(bar);
  runUntilQuiet();
  qsizetype selected = 0;
  // A list view lays its rows out a tenth of a second after a resize: its
  // event counts with the step, the wait for it not.
  const auto laidOut = [] {
    bench_support::outsideTheStep([] { passTime(std::chrono::milliseconds(150)); });
    return true;
  };
  const bench_support::Step select{
      .run =
          [&s, all] {
            const OrderRef first = s.bloc->state().visible->first();
            if (all)
              s.bloc->add(orders_event::SelectAll{true});
            else
              s.bloc->add(orders_event::ToggleSelection{first});
          },
      .undo = [&s, &selected] { selected = s.bloc->state().selected.size(); },
      .done = laidOut,
      .prepare = [&s] { s.bloc->add(orders_event::SelectAll{false}); }};
  const bench_support::Step floor{
      .run =
          [&f, bar, all] {
            const int rows = all ? f.proxy.rowCount() : 1;
            f.search->hide();
            bar->setText(QStringLiteral("%1 selected").arg(rows));
            bar->show();
            if (all)
              f.view->viewport()->update();
            else
              f.view->update(f.proxy.index(0, 0));
          },
      .undo = {},
      .done = laidOut,
      .prepare =
          [&f, bar] {
            bar->hide();
            f.search->show();
          }};
  bench_support::timeBesideFloor(state, select, floor);
  delete bar;
  f.search->show();
  s.bloc->add(orders_event::SelectAll{false});
  runUntilQuiet();
  s.view->resize(was);
  runUntilQuiet();
  passTime(std::chrono::milliseconds(150));
  runUntilQuiet();
  state.counters["selected"] = static_cast<double>(selected);
}

// The echoes of a bulk status change: with the first kBulkOrders shown
// orders selected, the realtime "updated" event of each with its new status,
// pushed by the double at once, timed until every row holds its order's new
// status and the screen is quiet (the platform has no request for many
// orders' statuses: the screen sends one request an order, and each answer
// comes back as such an event). With the cards the list painted. The floor
// takes the same events through its own stream, each read and its row's
// text changed.
const int kBulkOrders = bench_support::quickSize(1'000, 50);

void bulkStatusEchoes(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BenchLists& lists = benchLists(count);
  OrdersScreen& s = *lists.screen;
  if (!waitFor([&] { return s.joined(); })) {
    state.SkipWithError("the screen did not join its store's orders channel");
    return;
  }
  const std::shared_ptr<FloorChanges> floor = joinedFloor(state, *lists.floor);
  if (!floor) return;
  s.bloc->add(orders_event::SelectAll{false});
  runUntilQuiet();
  const OrderList shown = *s.bloc->state().visible;
  auto records = std::make_shared<QList<Json>>();
  for (int i = 0; i < kBulkOrders; ++i) {
    s.bloc->add(orders_event::ToggleSelection{shown[i]});
    records->append(bench_support::benchPlatform().record(QStringLiteral("orders"), shown[i]->id));
  }
  runUntilQuiet();
  PaintCount painted;
  s.view->listView().viewport()->installEventFilter(&painted);
  int paints = 0;
  bench_support::Step echoes = screenChangesStep(s, fake_platform::storeOrdersChannelOf(storeOfCount(count)), records,
                                                 true, [&painted] { painted.paints = 0; });
  echoes.undo = [&painted, &paints] { paints = painted.paints; };
  bench_support::timeBesideFloor(state, echoes, floorChangesStep(floor, std::make_shared<QList<Json>>(*records), true));
  s.view->listView().viewport()->removeEventFilter(&painted);
  s.bloc->add(orders_event::SelectAll{false});
  runUntilQuiet();
  state.counters["list_paints"] = paints;
}

// Switches the application to `locale` as the language menu does.
void switchLanguage(AppLocale locale) {
  QCoro::waitFor(LocaleSettings::instance().setLocale(locale));
  applyLocaleToApplication(locale);
}

// A language switch on the shown screen, English and French in turn, until
// the screen is quiet; with the requests the switch sent. The floor's
// switch: its window retranslated and its rows repainted.
void languageSwitch(benchmark::State& state) {
  BenchLists& lists = benchLists(static_cast<int>(state.range(0)));
  FloorList& f = *lists.floor;
  fake_platform::FakePlatform& platform = bench_support::benchPlatform();
  switchLanguage(AppLocale::fr);
  switchLanguage(AppLocale::en);
  runUntilQuiet();
  auto french = std::make_shared<bool>(false);
  auto before = std::make_shared<qsizetype>(0);
  qsizetype requests = 0;
  int switches = 0;
  const bench_support::Step change{
      .run = [french] { switchLanguage(*french ? AppLocale::fr : AppLocale::en); },
      .undo =
          [&platform, before, &requests, &switches] {
            requests += platform.requests().size() - *before;
            ++switches;
          },
      .done = {},
      .prepare =
          [&platform, french, before] {
            *french = !*french;
            *before = platform.requests().size();
          }};
  const bench_support::Step floor{.run = [&f] {
    QEvent languageChange(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&f.window, &languageChange);
    f.search->setPlaceholderText(f.search->placeholderText() == QStringLiteral("Search") ? QStringLiteral("Rechercher")
                                                                                          : QStringLiteral("Search"));
    f.view->viewport()->update();
  }};
  bench_support::timeBesideFloor(state, change, floor);
  switchLanguage(AppLocale::en);
  runUntilQuiet();
  state.counters["requests"] = static_cast<double>(requests) / std::max(1, switches);
}

void registerOrdersViewBenchmarks() {
  // Manual time: each step's own (what it starts from and what puts it
  // back are not), beside its floor's in the counters.
  for (const int orders : {kSmallStoreOrders, kLargeStoreOrders})
    benchmark::RegisterBenchmark("BM_OrdersLoad", loadOrders)
        ->ArgNames({"orders"})
        ->Arg(orders)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(bench_support::quickSize(3, 1));
  benchmark::RegisterBenchmark("BM_OrdersIdleCpu", idleScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
  // The quick run takes every benchmark once, on the largest store only.
  const std::vector<int> sizes = bench_support::quick() ? std::vector<int>{kLargeStoreOrders}
                                                        : std::vector<int>{kTinyStoreOrders, kSmallStoreOrders, kLargeStoreOrders};
  for (const int orders : sizes) {
    for (const auto& [kind, name] : {std::pair{Keystroke::narrows, "Narrows"}, std::pair{Keystroke::widens, "Widens"},
                                     std::pair{Keystroke::replaces, "Replaced"}}) {
      // Ten keystrokes a repetition: each is followed by a reload of the
      // whole store, untimed but seconds long, and the library, which sees
      // only the timed part, would ask for hundreds. Beside the floor's
      // lines, and beside its cards painted the bare way.
      for (const bool cards : {false, true})
        benchmark::RegisterBenchmark((std::string("BM_OrdersSearch") + name + (cards ? "BesideCards" : "")).c_str(),
                                     searchKeystroke, kind, cards)
            ->ArgNames({"orders"})
            ->Arg(orders)
            ->Iterations(kKeystrokesPerRepetition)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
    if (orders == kTinyStoreOrders) continue;
    for (const int64_t all : {0, 1})
      benchmark::RegisterBenchmark("BM_OrdersFirstSelection", firstSelection)
          ->ArgNames({"orders", "all", "width"})
          ->Args({orders, all, 1000})
          ->Args({orders, all, 1280})
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime();
    benchmark::RegisterBenchmark("BM_OrdersBulkStatusEchoes", bulkStatusEchoes)
        ->ArgNames({"orders"})
        ->Arg(orders)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark("BM_OrdersLanguageSwitch", languageSwitch)
        ->ArgNames({"orders"})
        ->Arg(orders)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark("BM_OrdersFirstKeystroke", firstKeystroke)
        ->ArgNames({"orders"})
        ->Arg(orders)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(bench_support::quickSize(2, 1));
    for (const auto& [before, name] :
         {std::pair{BeforeChange::searchThenRead, "BM_OrdersRealtimeAfterSearch"},
          std::pair{BeforeChange::searchJustBefore, "BM_OrdersRealtimeJustAfterSearch"},
          std::pair{BeforeChange::languageJustBefore, "BM_OrdersRealtimeJustAfterLanguage"}})
      benchmark::RegisterBenchmark(name, realtimeAfter, before)
          ->ArgNames({"orders"})
          ->Arg(orders)
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime()
          ->Iterations(bench_support::quickSize(5, 1));
    for (const int64_t far : {0, 1})
      benchmark::RegisterBenchmark("BM_OrdersRealtimeUpdated", realtimeUpdated)
          ->ArgNames({"orders", "offscreen"})
          ->Args({orders, far})
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime();
  }
}
// Registered as the BENCHMARK macros register theirs, before main runs.
[[maybe_unused]] const bool ordersViewBenchmarksRegistered = (registerOrdersViewBenchmarks(), true);

}  // namespace
