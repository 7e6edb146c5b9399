/*
 * Drives the point-of-sale counter against a fake platform server, from the plain matching
 * functions through the state holder to the whole widget with its pricing, pictures, snack bars
 * and printed ticket. The fixtures build the repositories over one HTTP client and hand them to
 * the view or the holder, while a recorder stands in for the printer. Input goes in through the
 * barcode field, presses or events; the tests then wait for a state or for an idle holder before
 * they read widgets, server records and recorded prints. Page size and photo records are set
 * before the view is shown, because showing it loads the catalogue. The snack bar queue and the
 * locale settings are shared by the whole process, so several tests clear the queue between steps.
 */
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_failures.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_app_pos.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/pos/pos_view.h"

#include "quelva/core/http_client.h"
#include "quelva/orders/order_repository.h"
#include "quelva/products/product_repository.h"
#include "quelva/stores/store_repository.h"
#include "quelva_ravureda/src/orders/update/modifiable_order_item_card.h"
#include "quelva_ravureda/src/pos/order_ticket.h"
#include "quelva_ravureda/src/pos/pos_catalogue.h"
#include "quelva_ravureda/src/router/page_stack.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "tests/quelva_ravureda/pos/ticket_pdf_text.h"
#include "tests/quelva_ravureda/pos/ticket_printing_recorder.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/png_bytes.h"
#include "tests/support/screenshots.h"
#include "timing/test_clock.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QProcess>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cmath>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using test_support::waitUntil;
using namespace std::chrono_literals;

const QString kStore = QStringLiteral("sto_atlas01");

// The colour of the picture the test double serves for a product.
QColor posPictureColour(const QString& productId) {
  // The remainder keeps the hue within the 0 to 359 that fromHsv takes: a hash of 725 gives hue 5.
  // toRgb matters because QColor's equality also compares the colour model, and the pixels read
  // back from an image are RGB.
  return QColor::fromHsv(int(qHash(productId) % 360), 170, 210).toRgb();
}

// Both optionals tell "none" from an empty text: without a category the product's field stays
// unset, which the filter test needs for a product that belongs nowhere.
quelva::Product posSample(const QString& id, const QString& name, std::optional<QString> sku,
                          std::optional<QString> category) {
  quelva::Product p;
  p.id = id;
  p.name = name;
  p.sku = std::move(sku);
  if (category) {
    quelva::EmbaddedCategory c;
    c.name = *category;
    p.category = c;
  }
  return p;
}

TEST(PosCatalogueFilterTest, SearchIgnoresCaseOnNameAndSkuWhileCategoryAndCodeMatchExactly) {
  // The third product's id begins with the first one's SKU and its category differs from "Robes"
  // only in case, so a loose match on either shows up as an extra id in a result.
  const QList<quelva::Product> products{posSample("p1", "Caftan brodé", "SKU-0001", "Robes"),
                                        posSample("p2", "Babouches", std::nullopt, std::nullopt),
                                        posSample("SKU-0001x", "Sac", "ab-9", "robes")};
  // "sku-00" shows p1 through its SKU but not the third product, although that one's id starts the
  // same way: the search does not look at ids. "bab" with "Robes" shows nothing, because both
  // conditions must hold and Babouches has no category.
  struct Case {
    const char* search;
    const char* category;
    QStringList shown;
  } cases[] = {{"", "", {"p1", "p2", "SKU-0001x"}},
               {"CAFTAN", "", {"p1"}},
               {"sku-00", "", {"p1"}},
               {"AB-9", "", {"SKU-0001x"}},
               {"", "Robes", {"p1"}},  // no category and another spelling are hidden
               {"bab", "Robes", {}}};
  for (const Case& c : cases) {
    QStringList shown;
    for (const auto& p : products)
      if (posProductMatches(p, QString::fromUtf8(c.search), QString::fromUtf8(c.category))) shown << p.id;
    EXPECT_EQ(shown, c.shown) << c.search << " / " << c.category;
  }

  // A code must equal a SKU or an id in full. "sku-0001" differs in case and "SKU-000" is cut
  // short, so neither finds p1; "p2" is found by id as it has no SKU. The empty code finds
  // nothing, not even the product without a SKU.
  struct Code {
    const char* code;
    const char* found;  // "" = none
  } codes[] = {{"SKU-0001", "p1"}, {"sku-0001", ""}, {"SKU-000", ""}, {"p2", "p2"}, {"", ""}, {"SKU-0001x", "SKU-0001x"}};
  for (const Code& c : codes) {
    const quelva::Product* found = posProductForCode(products, QString::fromUtf8(c.code));
    // Qt treats a null QString as equal to an empty one, so a null pointer matches the "" of the
    // table.
    EXPECT_EQ(found ? found->id : QString(), QString::fromUtf8(c.found)) << c.code;
  }
}


// The views get raw pointers to the repositories and to printing_, so a view must be gone before
// the fixture is. The tests keep to this by holding the window that owns the view as a local of
// the test body.
class POSViewTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    // With one printer listed, a checkout that skips the dialog has somewhere to print. The print
    // failure test empties this list to get the opposite case.
    printing_.listed = {TicketPrinting::Printer{QStringLiteral("Counter"), true}};
    http_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    http_->setHeader("Authorization", sampleMerchantBearer());
    orders_ = std::make_unique<quelva::OrderRepository>(*http_);
    products_ = std::make_unique<quelva::ProductRepository>(*http_);
    stores_ = std::make_unique<quelva::StoreRepository>(*http_);
    // The records must carry their new photo addresses before a test shows a view, as the view
    // reads the catalogue at once.
    servePictures();
  }

  // The sample products' photos come from the test double, one colour each;
  // "missing" names answer 404.
  void servePictures() {
    server().addRoute("GET", QStringLiteral("/media/products/:name"),
                      [](const fake_platform::Request& r) {
                        const QString name = r.param(QStringLiteral("name"));
                        // The prefix decides, so a test gets a failing picture just by naming the
                        // photo "missing.png".
                        if (name.startsWith(QLatin1String("missing"))) return fake_platform::Reply::notFound();
                        fake_platform::Reply reply;
                        reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/png")));
                        // The part before the first dot is the product's id: "prd_001.png" gives
                        // "prd_001". The served colour is therefore the one a test computes from
                        // the id.
                        reply.body = test_support::pngBytes(posPictureColour(name.section(u'.', 0, 0)), {48, 48});
                        return reply;
                      },
                      fake_platform::Access::Public);
    // The loop variable is a copy, so the new address reaches the server's record through
    // putRecord. Products whose photoUrl is not a string are left as they are.
    for (auto product : server().collection(QStringLiteral("products"))) {
      if (!product["photoUrl"].is_string()) continue;
      const QString id = QString::fromStdString(product["id"].get<std::string>());
      product["photoUrl"] = (hostUrl() + QStringLiteral("/media/products/") + id + QStringLiteral(".png")).toStdString();
      server().putRecord(QStringLiteral("products"), product);
    }
  }

  // A photo of that name on the test double; none when empty.
  void setPhoto(const QString& productId, const QString& name) {
    auto product = server().record(QStringLiteral("products"), productId);
    // An empty name stores a null value, the form of a product without a photo. Call this before
    // showView, or the view has already read the old record.
    product["photoUrl"] = name.isEmpty() ? fake_platform::Json()
                                         : fake_platform::Json((hostUrl() + QStringLiteral("/media/products/") + name).toStdString());
    server().putRecord(QStringLiteral("products"), product);
  }

  // The colour painted at the middle of a product's picture in the grid.
  static QColor tilePictureColour(POSView* view, const QString& productId) {
    // The model's rows and filteredProducts() run in the same order, so the row found in one
    // serves for the other.
    QListView* grid = view->productGrid();
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
      const QModelIndex index = grid->model()->index(row, 0);
      if (view->filteredProducts()[row].id != productId) continue;
      const QRect tile = grid->visualRect(index);
      // visualRect gives viewport coordinates, so the viewport is what gets grabbed; a grab of the
      // whole list view could be shifted by its frame.
      const QImage painted = grid->viewport()->grab().toImage();
      // A third of the way down lies within the picture: for a tile 240 high that starts at 0, the
      // pixel is at y 80.
      return painted.pixelColor(tile.center().x(), tile.top() + tile.height() / 3);
    }
    // A product that the filter hides gives an invalid colour, which equals none of the picture
    // colours. A wait on the colour then goes on until it times out.
    return {};
  }

  // The layout puts the view under the window, which from then on owns and deletes it. The
  // returned pointer is good for as long as the screen lives.
  POSView* showView(common_views_test::CommonViewsWindow& screen) {
    auto* layout = new QVBoxLayout(&screen.window);
    layout->setContentsMargins(0, 0, 0, 0);
    const quelva::Store store =
        quelva::Store::fromJson(quelva::Json(server().record(QStringLiteral("stores"), kStore)));
    // The getter captures the store by value, because the view may call it after this function has
    // returned and its local is gone.
    auto* view = new POSView(PosServices{products_.get(), orders_.get(), [store] { return store; }, &printing_});
    layout->addWidget(view);
    // Waits for the recent products as well as the store, so a test starts from a loaded counter.
    // A timeout is recorded, but the view is still returned.
    EXPECT_TRUE(waitUntil([&] {
      return view->state().store && !view->state().loading && !view->state().recentProducts.isEmpty();
    }));
    return view;
  }

  // Types like a scanner: the characters, then Return. A code that is found empties the field, so
  // scans can follow one another; an unknown code stays in it, and a further scan would be typed
  // after it. The wait at the end lets the cart be read straight away.
  static void scan(POSView* view, const QString& code) {
    view->barcodeField()->setFocus();
    QTest::keyClicks(view->barcodeField(), code);
    QTest::keyClick(view->barcodeField(), Qt::Key_Return);
    settle(view);
  }

  // The holder has handled every event sent so far.
  static void settle(POSView* view) { ASSERT_TRUE(waitUntil([&] { return !view->bloc().isBusy(); })); }

  // Checks out straight to the printer; the created order, none when the
  // checkout printed nothing.
  std::optional<quelva::Order> checkOutAndPrint(POSView* view) {
    view->findChild<QCheckBox*>(QStringLiteral("posSkipPrintDialog"))->setChecked(true);
    std::optional<quelva::Order> created;
    QObject::connect(view, &POSView::orderCreated, view, [&](const quelva::Order& o) { created = o; });
    // The count is taken before the press and the wait is for one more, so the helper also works
    // in a test that has printed before.
    const int printed = printing_.direct;
    pressOnScreen(view->findChild<QPushButton*>(QStringLiteral("posCheckout")));
    // The wait is for the print and not for the signal, so after a return with an order the
    // recorded page is ready to be read.
    if (!waitUntil([&] { return printing_.direct == printed + 1; })) return std::nullopt;
    return created;
  }

  // The printed page itself, for a person to look at, when screenshots are asked for.
  static void keepTicketPage(const QByteArray& printed, const QString& name) {
    const QString folder = qEnvironmentVariable("QUELVA_SCREENSHOT_DIR");
    // Without the variable the helper leaves no files behind.
    if (folder.isEmpty()) return;
    QFile pdf(folder + u'/' + name + QStringLiteral(".pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write(printed);
    // The file is closed first so that its buffered bytes are on disk when the other process opens
    // it.
    pdf.close();
    // Turns the page into a PNG at 120 dots per inch and waits for the tool to finish. Its result
    // is not looked at, so on a computer without pdftoppm the test goes on with the PDF alone.
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("120"),
                                                   pdf.fileName(), folder + u'/' + name});
  }

  // One text per line in cart order, id and quantity together: two pieces of prd_003 read
  // "prd_003x2".
  [[nodiscard]] static QStringList cartIds(const POSView* view) {
    QStringList ids;
    for (const auto& item : view->state().cart) ids << item.productId + QLatin1Char('x') + item.quantity.toText();
    return ids;
  }

  pos_test::RecordingPrinting printing_;
  // Declared before the repositories that are built on it, so that it is destroyed after them.
  std::unique_ptr<quelva::HttpClient> http_;
  std::unique_ptr<quelva::OrderRepository> orders_;
  std::unique_ptr<quelva::ProductRepository> products_;
  std::unique_ptr<quelva::StoreRepository> stores_;
};

// The counter's holder alone, without its widgets.
class PosBlocTest : public POSViewTest {
 protected:
  // The holder of a counter whose store is known only by its id.
  std::unique_ptr<PosBloc> openedById() {
    // No getter and no printing service: what is left to lead to the store is its id and the
    // repository before it.
    PosServices services{products_.get(), orders_.get(), {}, nullptr, stores_.get(), QStringLiteral("sto_atlas01")};
    auto bloc = std::make_unique<PosBloc>(services);
    // The catalogue can follow only once the store is known, so a filled product list shows that
    // both steps ran.
    EXPECT_TRUE(waitUntil([&] {
      const PosState& s = bloc->state();
      return s.store && !s.loading && !s.products.isEmpty() && !s.recentProducts.isEmpty();
    }));
    return bloc;
  }

  // The id must be among the loaded products, since the result of the search is dereferenced. Copy
  // the product if it is needed after the holder's list changes.
  [[nodiscard]] static const quelva::Product& product(const PosBloc& bloc, const QString& id) {
    const QList<quelva::Product>& products = bloc.state().products;
    return *std::find_if(products.cbegin(), products.cend(), [&](const quelva::Product& p) { return p.id == id; });
  }

};

TEST_F(PosBlocTest, AStoreKnownByItsIdIsFetchedAndItsCatalogueFollows) {
  auto bloc = openedById();
  EXPECT_EQ(bloc->state().store->id, QStringLiteral("sto_atlas01"));
  // Counted after the catalogue has arrived, so a second fetch of the store on the way there would
  // show up here.
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/stores/sto_atlas01")).size(), 1);
  EXPECT_EQ(bloc->state().currencySymbol(), QStringLiteral("DA"));
}

TEST_F(PosBlocTest, ACheckoutSellsTheCartOnceAndWhatIsAddedMeanwhileWaitsForTheNextSale) {
  auto bloc = openedById();
  int sold = 0;
  QObject::connect(bloc.get(), &PosBloc::orderCreated, bloc.get(), [&] { ++sold; });
  bloc->add(pos_event::Add{product(*bloc, QStringLiteral("prd_003"))});
  bloc->add(pos_event::SetCustomer{&PosState::customerName, QStringLiteral("Amina")});
  bloc->add(pos_event::Checkout{});
  bloc->add(pos_event::Checkout{});  // a double press
  // A press and a product while the checkout runs.
  bool pressedWhileRunning = false;
  // Adds the press and the product from inside the notification, so they arrive during the
  // checkout however short it is. A wait from outside could miss the moment.
  QObject::connect(bloc.get(), &BlocBase::stateChanged, bloc.get(), [&] {
    if (!bloc->state().processing || pressedWhileRunning) return;
    // Set before the events are added: later changes, with processing still true, come through
    // this slot again and must not add them a second time.
    pressedWhileRunning = true;
    bloc->add(pos_event::Checkout{});
    bloc->add(pos_event::Add{product(*bloc, QStringLiteral("prd_005"))});
  });
  // The flag proves that the slot found its moment, the count that the sale went through, and the
  // idle holder that the events added meanwhile are handled.
  ASSERT_TRUE(waitUntil([&] { return pressedWhileRunning && sold == 1 && !bloc->isBusy(); }));

  const auto created = server().requests("POST", QStringLiteral("/v1/orders"));
  ASSERT_EQ(created.size(), 1);
  ASSERT_EQ(created.first().json["items"].size(), 1u);
  EXPECT_EQ(created.first().json["items"][0]["productId"], "prd_003");
  EXPECT_EQ(created.first().json["customerName"], "Amina");
  const PosState& after = bloc->state();
  // The product added during the checkout is neither in the order nor lost: it opens the next
  // cart. The customer's name belonged to the sale and is cleared.
  ASSERT_EQ(after.cart.size(), 1);
  EXPECT_EQ(after.cart.first().productId, QStringLiteral("prd_005"));
  EXPECT_TRUE(after.customerName.isEmpty());
  EXPECT_FALSE(after.processing);
}

TEST_F(POSViewTest, TheCatalogueReadsEveryPageOfTheStore) {
  // Ten products at three to a page make pages of 3, 3, 3 and 1, hence the four requests expected
  // below.
  server().setDefaultPageSize(3);
  common_views_test::CommonViewsWindow screen(AppLocale::en, {1200, 760});
  POSView* view = showView(screen);
  // The message is evaluated only when the assertion fails, so the error is dereferenced only when
  // there is one.
  ASSERT_FALSE(view->state().loadError.has_value()) << int(view->state().loadError->kind);
  EXPECT_EQ(view->state().products.size(), 10);
  EXPECT_EQ(view->productGrid()->model()->rowCount(), 10);
  QStringList pages;
  for (const auto& r : server().requests()) {
    // Requests with a limit go to the same path but are not counted as pages.
    if (r.method == "GET" && r.path == QStringLiteral("/v1/products") && !r.rawQuery.contains("limit"))
      pages << QString::fromUtf8(r.rawQuery);
  }
  EXPECT_EQ(pages.size(), 4) << pages.join(u' ').toStdString();
  EXPECT_TRUE(pages.first().contains(QStringLiteral("store_id=sto_atlas01")));
}

TEST_F(POSViewTest, AScannedSkuChecksOutAsADraftCounterOrderOnTheServer) {
  common_views_test::CommonViewsWindow screen(AppLocale::en, {1200, 760});
  POSView* view = showView(screen);
  scan(view, QStringLiteral("SKU-0003"));
  scan(view, QStringLiteral("SKU-0003"));
  scan(view, QStringLiteral("prd_007"));  // an id serves as well
  // The second scan of SKU-0003 raises the quantity of its line instead of adding another, so
  // three scans leave two lines and two cards.
  EXPECT_EQ(cartIds(view), (QStringList{"prd_003x2", "prd_007x1"}));
  EXPECT_TRUE(view->barcodeField()->text().isEmpty());
  EXPECT_EQ(view->findChildren<ModifiableOrderItemCard*>().size(), 2);
  // Two at 9800 and one at 2200 make 21800, the sum the stored order must show as well.
  EXPECT_DOUBLE_EQ(view->state().subtotal(), 2 * 9800 + 2200);
  EXPECT_EQ(view->state().recentProducts.size(), 5);
  // The last product scanned moves to the front of the recent ones, even when it was scanned by
  // its id.
  EXPECT_EQ(view->state().recentProducts.first().id, QStringLiteral("prd_007"));

  view->findChild<QLineEdit*>(QStringLiteral("posCustomerName"))->setText(QStringLiteral("Amina"));
  // The typed name reaches the holder as an event, so it has to be handled before the checkout
  // reads the state.
  settle(view);
  const std::optional<quelva::Order> created = checkOutAndPrint(view);
  ASSERT_TRUE(created.has_value());
  const quelva::Order order = *created;
  EXPECT_EQ(order.id.size(), 24);
  // Reads the server's own record and not the order from the signal, which shows what was really
  // sent and kept.
  const auto stored = server().record(QStringLiteral("orders"), order.id);
  ASSERT_TRUE(stored.is_object());
  EXPECT_EQ(stored["storeId"], "sto_atlas01");
  EXPECT_EQ(stored["status"], "draft");
  EXPECT_EQ(stored["paymentStatus"], "unpaid");
  EXPECT_EQ(stored["deliveryStatus"], "pending");
  EXPECT_EQ(stored["shippingType"], "store");
  EXPECT_EQ(stored["customerName"], "Amina");
  EXPECT_TRUE(stored["customerPhone"].is_null());  // empty fields go as null
  EXPECT_EQ(stored["subtotal"].get<double>(), 21800.0);
  EXPECT_EQ(stored["total"].get<double>(), 21800.0);
  ASSERT_EQ(stored["items"].size(), 2u);
  EXPECT_EQ(stored["items"][0]["productId"], "prd_003");
  EXPECT_EQ(stored["items"][0]["quantity"], 2);
  EXPECT_EQ(stored["items"][1]["productId"], "prd_007");
  // The line carries no SKU to the server although a SKU was scanned to add it.
  EXPECT_TRUE(stored["items"][0]["sku"].is_null());

  EXPECT_TRUE(view->state().cart.isEmpty());
  EXPECT_TRUE(view->findChild<QLineEdit*>(QStringLiteral("posCustomerName"))->text().isEmpty());
  // The choice to skip the dialog outlives the sale, unlike the cart and the customer's fields.
  EXPECT_TRUE(view->findChild<QCheckBox*>(QStringLiteral("posSkipPrintDialog"))->isChecked());
  EXPECT_EQ(printing_.printedOn, QStringLiteral("Counter"));
  EXPECT_TRUE(printing_.printed.startsWith("%PDF"));
  keepTicketPage(printing_.printed, QStringLiteral("pos_ticket"));
}

// The sample caftan (12500) has a gift box add-on priced 500.
TEST_F(POSViewTest, ALineWithAPricedAddonIsSoldAndPrintedAtThePlatformsPrice) {
  // The clock stands still until it is advanced, which lets the test decide when the price request
  // may leave.
  timing::TestClock clock;
  common_views_test::CommonViewsWindow screen(AppLocale::en, {1200, 760});
  POSView* view = showView(screen);
  scan(view, QStringLiteral("SKU-0001"));
  scan(view, QStringLiteral("SKU-0005"));
  auto* card = view->findChildren<ModifiableOrderItemCard*>().first();
  quelva::OrderItem boxed = card->item();
  // The card's signal is sent by hand in place of a merchant's edit, with a copy of its line that
  // has the box added.
  boxed.addons = QMap<QString, quelva::Number>{{QStringLiteral("Boîte cadeau"), quelva::Number(1)}};
  emit card->changed(boxed);
  settle(view);
  clock.advance(500ms);
  ASSERT_TRUE(waitUntil([&] { return view->state().isPriced() && !view->findChildren<ModifiableOrderItemCard*>().isEmpty(); }));
  // The price of the shoes is read from the cart, so the sums below depend on just one fixed
  // figure: 12500 for the caftan plus 500 for the box, 13000.
  const double shoes = view->state().cart[1].price.toDouble();
  EXPECT_DOUBLE_EQ(view->state().subtotal(), 13000 + shoes);
  EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("posSubtotal"))->text(),
            isolatedText(QString::number(std::llround(13000 + shoes)) + QStringLiteral("DA")));
  const auto asked = server().requests("POST", QStringLiteral("/v1/orders/calculate"));
  ASSERT_EQ(asked.size(), 2);
  ASSERT_TRUE(asked.first().json.is_object());
  EXPECT_EQ(asked.first().json["shippingType"], "store");
  // The first request already carries the box, so the two scans sent none of their own before the
  // clock moved.
  EXPECT_EQ(asked.first().json["items"][0]["addons"]["Boîte cadeau"], 1);

  // A line handed back unchanged keeps its price without a new request.
  const qsizetype before = asked.size();
  emit view->findChildren<ModifiableOrderItemCard*>().last()->changed(view->state().cart[1]);
  settle(view);
  // The clock has to move here too. Without it a request still waiting for its time would go
  // unnoticed and the count would match for the wrong reason.
  clock.advance(500ms);
  QCoreApplication::processEvents();
  EXPECT_EQ(server().requests("POST", QStringLiteral("/v1/orders/calculate")).size(), before);

  const std::optional<quelva::Order> created = checkOutAndPrint(view);
  ASSERT_TRUE(created.has_value());
  const auto stored = server().record(QStringLiteral("orders"), created->id);
  ASSERT_TRUE(stored.is_object()) << created->id.toStdString();
  EXPECT_EQ(stored["subtotal"].get<double>(), 13000 + shoes);
  EXPECT_EQ(stored["total"].get<double>(), 13000 + shoes);
  EXPECT_EQ(stored["items"][0]["price"], 12500) << "the line keeps the product's price; the platform adds the box";
  const pos_test::PdfText pdf = pos_test::readPdf(printing_.printed);
  EXPECT_TRUE(pdf.text.contains(QStringLiteral("13000.00"))) << pdf.text.toStdString();
  EXPECT_TRUE(pdf.text.contains(QStringLiteral("+ Boîte cadeau x1"))) << pdf.text.toStdString();
  // The ticket shows the caftan's line at 13000.00 with the box included, so the bare 12500.00 of
  // the stored line must not appear on it.
  EXPECT_FALSE(pdf.text.contains(QStringLiteral("12500.00"))) << pdf.text.toStdString();
  keepTicketPage(printing_.printed, QStringLiteral("pos_ticket_addon"));
}

TEST_F(POSViewTest, AFailedCalculationKeepsTheCartAndSaysSo) {
  timing::TestClock clock;
  common_views_test::CommonViewsWindow screen(AppLocale::fr, {1200, 760});
  POSView* view = showView(screen);
  // No number of replies is given, unlike in the failed checkout below, because both the pricing
  // after the scan and the one at checkout have to fail.
  server().overrideRoute("POST", QStringLiteral("/v1/orders/calculate"),
                         fake_platform::Override::reply(500, QByteArray(R"({"message":"indisponible"})")));
  scan(view, QStringLiteral("SKU-0003"));
  clock.advance(500ms);
  ASSERT_TRUE(waitUntil([&] { return view->state().pricingError.has_value(); }));
  // A server fault's body is its diagnosis: the merchant reads the table's text.
  EXPECT_EQ(posPricingFailureText(*view->state().pricingError),
            QStringLiteral("Impossible de calculer les prix: ") + TranslationsFr().app().failures().serverError());
  const auto* pricingError = view->findChild<QLabel*>(QStringLiteral("posPricingError"));
  EXPECT_TRUE(pricingError->isVisible());
  EXPECT_EQ(pricingError->palette().color(QPalette::WindowText), currentTheme().roles.danger);

  // Snack bars take turns and their time runs on the test clock, which stands still here. Left on
  // screen, the earlier note would keep the message expected below from being shown.
  SnackBarQueue::instance().clear();  // the added-to-cart note
  pressOnScreen(view->findChild<QPushButton*>(QStringLiteral("posCheckout")));
  ASSERT_TRUE(waitUntil([&] { return !view->state().processing; }));
  EXPECT_TRUE(waitUntil([] { return pos_test::shownSnackText().contains(QStringLiteral("Impossible de calculer les prix")); }));
  // The line is still there after the refused checkout, so the merchant can try again without a
  // new scan.
  EXPECT_EQ(cartIds(view), QStringList{"prd_003x1"});
  EXPECT_TRUE(server().requests("POST", QStringLiteral("/v1/orders")).isEmpty()) << "no order without the platform's prices";
}

TEST_F(POSViewTest, ProductPicturesFillTheTilesAndTheCartWhileAFailedOneKeepsThePlaceholder) {
  // One photo that fails to load and one product without a photo: their tiles must look alike.
  // Both are set before the view reads the catalogue.
  setPhoto(QStringLiteral("prd_002"), QStringLiteral("missing.png"));
  setPhoto(QStringLiteral("prd_003"), QString());
  common_views_test::CommonViewsWindow screen(AppLocale::en, {1200, 760});
  POSView* view = showView(screen);
  // A loaded picture is awaited first, which shows that the colour is sampled inside the picture
  // before the placeholders are compared.
  ASSERT_TRUE(waitUntil([&] { return tilePictureColour(view, QStringLiteral("prd_001")) == posPictureColour("prd_001"); }));
  ASSERT_TRUE(waitUntil([&] { return server().requests("GET", QStringLiteral("/media/products/missing.png")).size() == 1; }));
  QCoreApplication::processEvents();
  const QColor placeholder = tilePictureColour(view, QStringLiteral("prd_002"));
  EXPECT_EQ(placeholder, tilePictureColour(view, QStringLiteral("prd_003"))) << "a product without a photo looks the same";
  EXPECT_LE(server().requests("GET", QStringLiteral("/media/products/prd_001.png")).size(), 1) << "fetched once at most";

  // The cart bar: the first three lines' pictures, then "+1".
  screen.window.resize(420, 760);
  // The order counts: SKU-0001 comes first, so its picture is the leftmost one, whose colour is
  // checked next. Four lines are one more than the bar shows as pictures.
  for (const char* sku : {"SKU-0001", "SKU-0003", "SKU-0002", "SKU-0004"}) scan(view, QString::fromLatin1(sku));
  auto* thumbnails = view->findChild<QLabel*>(QStringLiteral("posCartBarThumbnails"));
  ASSERT_TRUE(waitUntil([&] {
    const QImage row = thumbnails->pixmap().toImage();
    // The pictures are as wide as the row is high, so half the height in both directions is the
    // middle of the first one.
    const int side = row.height();
    return !row.isNull() && row.pixelColor(side / 2, side / 2) == posPictureColour("prd_001");
  }));
  const QImage row = thumbnails->pixmap().toImage();
  // The first picture shows in full and each of the three items after it adds two thirds of its
  // width, as they overlap by a third. A row 30 high is 30 + 3 * 20 = 90 wide.
  EXPECT_EQ(row.width(), row.height() + 3 * (row.height() * 2 / 3)) << "three pictures and the badge";
  SnackBarQueue::instance().clear();
  QCoreApplication::processEvents();
  test_support::keepScreenshot(screen.window.grab().toImage(), QString::fromLatin1("pos_cart_bar_pictures"));
}

TEST_F(POSViewTest, AnUnknownCodeWarnsAndKeepsFilteringTheGrid) {
  common_views_test::CommonViewsWindow screen(AppLocale::en, {1200, 760});
  POSView* view = showView(screen);
  // Codes must match exactly, so the lower-case form adds nothing to the cart. The search ignores
  // case, so the text left in the field still narrows the grid to prd_003.
  scan(view, QStringLiteral("sku-0003"));
  EXPECT_TRUE(view->state().cart.isEmpty());
  EXPECT_TRUE(waitUntil([] { return pos_test::shownSnackText().contains(QStringLiteral("No product found with SKU: sku-0003")); }));
  EXPECT_EQ(view->barcodeField()->text(), QStringLiteral("sku-0003"));
  ASSERT_EQ(view->filteredProducts().size(), 1);
  EXPECT_EQ(view->filteredProducts().first().id, QStringLiteral("prd_003"));

  view->barcodeField()->setText(QStringLiteral("zzz"));
  settle(view);
  EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("posEmptyNotice"))->text(), QStringLiteral("No results found"));
  // The field is emptied first, since search and category apply together and "zzz" would go on
  // hiding the whole catalogue.
  view->barcodeField()->clear();
  view->bloc().add(pos_event::SelectCategory{QStringLiteral("Chaussures")});
  settle(view);
  EXPECT_EQ(view->filteredProducts().size(), 3);
}

TEST_F(POSViewTest, AFailedCheckoutKeepsTheSaleReadyForAnotherTry) {
  common_views_test::CommonViewsWindow screen(AppLocale::en, {1200, 760});
  POSView* view = showView(screen);
  scan(view, QStringLiteral("SKU-0001"));
  view->findChild<QLineEdit*>(QStringLiteral("posCustomerPhone"))->setText(QStringLiteral("0550123456"));
  settle(view);
  // The last argument limits the fault to one reply, so just the press below meets it.
  server().overrideRoute("POST", QStringLiteral("/v1/orders"),
                         fake_platform::Override::reply(500, QByteArray(R"({"message":"down"})"), 1));
  auto* checkout = view->findChild<QPushButton*>(QStringLiteral("posCheckout"));
  // How the button looked while the checkout ran.
  std::optional<std::pair<bool, QString>> whileProcessing;
  // The processing state may be over before the test gets to look, so the button is read in the
  // notification. Qt calls slots in the order they were connected, and this one is connected after
  // the view was built. The first reading is kept.
  QObject::connect(&view->bloc(), &BlocBase::stateChanged, checkout, [&] {
    if (view->state().processing && !whileProcessing) whileProcessing = {checkout->isEnabled(), checkout->text()};
  });
  pressOnScreen(checkout);
  // processing is false before the press takes effect too; the recorded reading proves that the
  // checkout has begun and is not just still to come.
  ASSERT_TRUE(waitUntil([&] { return whileProcessing && !view->state().processing; }));
  EXPECT_FALSE(whileProcessing->first);
  EXPECT_EQ(whileProcessing->second, QStringLiteral("Processing..."));
  EXPECT_EQ(cartIds(view), QStringList{"prd_001x1"});
  EXPECT_EQ(view->findChild<QLineEdit*>(QStringLiteral("posCustomerPhone"))->text(), QStringLiteral("0550123456"));
  EXPECT_TRUE(checkout->isEnabled());
  EXPECT_EQ(checkout->text(), QStringLiteral("Checkout"));
}

// A message belongs to the screen that caused it. The counter as a page of
// the window's stack: a ticket that cannot be printed is told on the counter
// next (ahead of what waits, once the sale's "created" on screen has had its
// time), and what the counter still had waiting when the merchant leaves it is not told on the
// next screen.
TEST_F(POSViewTest, APrintFailureIsToldOnTheCounterNextAndNothingOfItFollowsToTheNextScreen) {
  timing::TestClock clock;
  printing_.listed.clear();  // no printer on this computer: the ticket is not printed
  // Looks the texts up anew at each call, so it follows the language of the current round.
  // decltype(auto) hands on a reference as a reference instead of a copy.
  const auto texts = []() -> decltype(auto) { return LocaleSettings::instance().currentTranslations().app().pos(); };
  for (const AppLocale locale : {AppLocale::ar, AppLocale::fr}) {
    // One width on each side of the 500 where the layout changes, so both the cart sheet's case
    // and the visible checkout button are covered.
    for (const int width : {420, 1400}) {
      SCOPED_TRACE((languageCode(locale) + QStringLiteral(" %1").arg(width)).toStdString());
      common_views_test::CommonViewsWindow screen(locale, {width, 760});
      auto* layout = new QVBoxLayout(&screen.window);
      layout->setContentsMargins(0, 0, 0, 0);
      auto* stack = new PageStack;
      stack->setAnimated(false);
      layout->addWidget(stack);
      const quelva::Store store =
          quelva::Store::fromJson(quelva::Json(server().record(QStringLiteral("stores"), kStore)));
      // showView is not used here because the view has to be a page of the stack and not a direct
      // child of the window.
      auto* view = new POSView(PosServices{products_.get(), orders_.get(), [store] { return store; }, &printing_});
      stack->sync(0, {view});
      ASSERT_TRUE(waitUntil([&] {
        return view->state().store && !view->state().loading && !view->state().recentProducts.isEmpty();
      }));
      scan(view, QStringLiteral("SKU-0003"));
      view->findChild<QCheckBox*>(QStringLiteral("posSkipPrintDialog"))->setChecked(true);
      // On a narrow window the cart's checkout lies in its sheet, which sends
      // the same event.
      auto* checkout = view->findChild<QPushButton*>(QStringLiteral("posCheckout"));
      if (checkout && checkout->isVisible()) {
        pressOnScreen(checkout);
      } else {
        view->bloc().add(pos_event::Checkout{});
      }
      const QString notPrinted = texts().ticket().notPrinted();
      // Either sign will do: the failure waits behind the snack bar on screen, or it is shown
      // already. The assertion after the wait then admits only the first of the two.
      ASSERT_TRUE(waitUntil([&] {
        return SnackBarQueue::instance().size() >= 2 || pos_test::shownSnackText().contains(notPrinted);
      }));
      settle(view);
      // The sale's "created" on screen keeps its three seconds (a newer snack
      // bar never shortens it), then leaves, and the failure comes in next.
      ASSERT_FALSE(pos_test::shownSnackText().contains(notPrinted));
      // Passes the three seconds on screen, the way out of the old snack bar and the way in of the
      // next, with 50 ms to spare so that the change is complete.
      clock.advance(3s + SnackBarQueue::kExitDuration + SnackBarQueue::kEnterDuration + 50ms);
      test_support::drainEvents();
      EXPECT_TRUE(pos_test::shownSnackText().contains(notPrinted)) << pos_test::shownSnackText().toStdString();
      test_support::keepScreenshot(screen.window.grab().toImage(),
                                   QStringLiteral("hands151-pos-print-failure-%1-%2").arg(languageCode(locale)).arg(width));

      // The sale's "created" waits behind the failure, and a warning of the
      // counter behind both; the merchant leaves the counter for another
      // screen.
      const qsizetype waiting = SnackBarQueue::instance().size();
      // The sale has emptied the cart, so this checkout sells nothing and queues the "cart is
      // empty" warning, the one entry added to the count.
      view->bloc().add(pos_event::Checkout{});
      settle(view);
      ASSERT_EQ(SnackBarQueue::instance().size(), waiting + 1);
      auto* next = new QWidget;
      next->setObjectName(QStringLiteral("nextScreen"));
      // Replaces the pages from the bottom up, which takes the counter off the stack. From here on
      // the loop must not touch view.
      stack->sync(0, {next});
      test_support::drainEvents();
      // Looks after every second, since a message that came and went between two distant checks
      // would be missed. The failure is not among the texts checked, as it was on screen already
      // when the counter was left.
      for (int i = 0; i < 12; ++i) {
        clock.advance(1s);
        test_support::drainEvents();
        EXPECT_FALSE(pos_test::shownSnackText().contains(texts().cart().cartEmpty())) << i;
        EXPECT_FALSE(pos_test::shownSnackText().contains(
            LocaleSettings::instance().currentTranslations().app().orders().createNewOrder()))
            << i;
      }
      EXPECT_EQ(SnackBarQueue::instance().size(), 0);
      // Empties the queue even if the expectation above failed, so that one round's leftovers do
      // not upset the next.
      SnackBarQueue::instance().clear();
    }
  }
}

TEST_F(POSViewTest, ACheckoutWithThePrintDialogPreviewsAndPrintsAsOftenAsAsked) {
  common_views_test::CommonViewsWindow screen(AppLocale::en, {1200, 760});
  POSView* view = showView(screen);
  view->bloc().add(pos_event::Checkout{});  // as the cart sheet's button does with an emptied cart
  EXPECT_TRUE(waitUntil([] { return pos_test::shownSnackText().contains(QStringLiteral("Cart is empty")); }));
  scan(view, QStringLiteral("SKU-0002"));
  pressOnScreen(view->findChild<QPushButton*>(QStringLiteral("posCheckout")));
  QPushButton* print = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    // Searched from the window, because the preview is not looked for inside the counter's view.
    // The pointer is kept for the presses below.
    print = screen.window.findChild<QPushButton*>(QStringLiteral("posPreviewPrint"));
    return print != nullptr;
  }));
  test_support::keepScreenshot(screen.window.grab().toImage(), QString::fromLatin1("pos_preview"));
  // The ticket keeps a margin inside the preview's frame.
  auto* ticket = screen.window.findChild<OrderTicket*>();
  ASSERT_NE(ticket, nullptr);
  EXPECT_GT(ticket->x(), 0);
  EXPECT_GT(ticket->y(), 0);
  // QRect::right() is the last column inside the rectangle. In a parent 400 wide it must be at
  // most 398, which leaves column 399 free as a margin.
  EXPECT_LT(ticket->geometry().right(), ticket->parentWidget()->width() - 1);
  pressOnScreen(print);
  pressOnScreen(print);
  // Each press opens the dialog once, and the preview is still there afterwards for a further
  // copy. Nothing goes straight to the printer, as the box to skip the dialog was not checked.
  ASSERT_TRUE(waitUntil([&] { return printing_.dialogs == 2; }));
  EXPECT_EQ(printing_.direct, 0);
  EXPECT_NE(screen.window.findChild<QPushButton*>(QStringLiteral("posPreviewPrint")), nullptr);
}

TEST_F(POSViewTest, TheLayoutFollowsTheWidth) {
  // The widths stand in pairs on either side of a limit: 499 and 500 for the change to the wide
  // layout, 1399 and 1400 for the fifth column.
  struct Case {
    int width;
    bool wide;
    int columns;
  } cases[] = {{499, false, 2}, {500, true, 4}, {1399, true, 4}, {1400, true, 5}};
  common_views_test::CommonViewsWindow screen(AppLocale::en, {1200, 760});
  POSView* view = showView(screen);
  for (const Case& c : cases) {
    screen.window.resize(c.width, 700);
    // The resize has to be laid out before the view is asked for its columns and the places of its
    // parts.
    QCoreApplication::processEvents();
    EXPECT_EQ(view->isWide(), c.wide) << c.width;
    EXPECT_EQ(view->gridColumns(), c.columns) << c.width;
    if (c.wide) continue;
    // The cart bar lies below the products, never over the last row.
    auto* bar = view->findChild<QWidget*>(QStringLiteral("posCartBar"));
    // Both rectangles are brought into the view's coordinates; in the coordinates of their own
    // parents the comparison would mean nothing.
    const QRect grid(view->productGrid()->mapTo(view, QPoint(0, 0)), view->productGrid()->size());
    const QRect barArea(bar->mapTo(view, QPoint(0, 0)), bar->size());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(grid.intersects(barArea)) << c.width;
  }
}

// The cart bar and the tiles speak the interface's language.
TEST_F(POSViewTest, TheCartBarAndTheTilesNameTheCartInTheInterfacesLanguage) {
  struct Case {
    AppLocale locale;
    const char* cart;
  } cases[] = {{AppLocale::ar, "السلة"}, {AppLocale::en, "Cart"}, {AppLocale::fr, "Panier"}};
  for (const Case& c : cases) {
    // The window is narrow so that the bar is in use, and the cart stays empty: with products in
    // it the button shows the total instead of the word.
    common_views_test::CommonViewsWindow screen(c.locale, {420, 760});
    POSView* view = showView(screen);
    EXPECT_EQ(view->findChild<QPushButton*>(QStringLiteral("posCartBarButton"))->text(), QString::fromUtf8(c.cart));
  }
}

// Each amount of the counter in its own form, in English where a grouped
// form would show "12,500": prices as received, the checkout's subtotal in
// whole units, the cart bar's and the lines' totals with two decimals, each
// with the symbol straight after it.
TEST_F(POSViewTest, EachAmountOfTheCounterInItsOwnForm) {
  common_views_test::CommonViewsWindow screen(AppLocale::en, {420, 760});
  POSView* view = showView(screen);
  for (const char* sku : {"SKU-0001", "SKU-0001", "SKU-0003"}) scan(view, QString::fromLatin1(sku));
  // Two scans of SKU-0001 share a line, so there are two lines with 2 * 12500 + 9800 = 34800.
  ASSERT_TRUE(waitUntil([&] { return view->state().cart.size() == 2 && view->state().subtotal() == 34800; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("posSubtotal"))->text(), isolatedText(QStringLiteral("34800DA")));
  // The same sum as in the label above, but with two decimals: 34800.00 here, 34800 there.
  EXPECT_EQ(view->findChild<QPushButton*>(QStringLiteral("posCartBarButton"))->text(),
            isolatedText(QStringLiteral("34800.00DA")));
  QStringList recent;
  for (const QToolButton* tile : view->findChildren<QToolButton*>(QStringLiteral("posRecentTile")))
    recent << tile->text();
  EXPECT_TRUE(recent.join(u'|').contains(isolatedText(QStringLiteral("12500DA")))) << recent.join(u'|').toStdString();

  QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("posCartBarButton")), Qt::LeftButton);
  auto* sheet = common_views_test::waitForOpenOverlay<PanelRoute>(screen.window);
  ASSERT_NE(sheet, nullptr);
  QStringList lines;
  for (const QLabel* label : sheet->findChildren<QLabel*>()) lines << label->text();
  // The separator keeps a match within one label, so an amount split over two neighbours does not
  // count as found.
  const QString shown = lines.join(u'|');
  // The line of two shows the price as received, 12500, while its total of 25000 has two decimals.
  // The single piece at 9800 has its total in the same form.
  EXPECT_TRUE(shown.contains(isolatedText(QStringLiteral("2 x 12500DA")))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(isolatedText(QStringLiteral("25000.00DA")))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(isolatedText(QStringLiteral("9800.00DA")))) << shown.toStdString();
}

// The counter built in one language reads the next one after a switch:
// fixed labels, hints, the render's texts and the amounts' form.
TEST_F(POSViewTest, ALanguageSwitchRewritesTheCountersTexts) {
  common_views_test::CommonViewsWindow screen(AppLocale::ar, {1200, 760});
  POSView* view = showView(screen);
  scan(view, QStringLiteral("SKU-0003"));
  // A line edit answers with its hint, since its text is the merchant's and not a translation. A
  // name that finds no widget gives an empty text, which then fails the comparison.
  const auto text = [&](const char* name) {
    QWidget* widget = view->findChild<QWidget*>(QString::fromLatin1(name));
    if (auto* field = qobject_cast<QLineEdit*>(widget)) return field->placeholderText();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    return QString();
  };
  // Starts away from the language the counter was built in and ends with it, so every round is a
  // real switch and the way back is covered too.
  for (const AppLocale locale : {AppLocale::en, AppLocale::fr, AppLocale::ar}) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
    test_support::drainEvents();
    SCOPED_TRACE(languageCode(locale).toStdString());
    // Taken after the switch, so the expected texts are those of the new language.
    const Translations& texts = LocaleSettings::instance().currentTranslations();
    EXPECT_EQ(text("posBarcodeField"), texts.app().pos().scanEnterProductBarcode());
    EXPECT_EQ(text("posCustomerName"), texts.app().orders().fields().customerName().label());
    EXPECT_EQ(text("posCustomerHeader"), texts.app().orders().fields().customerPhone().label());
    EXPECT_EQ(text("posSkipPrintDialog"), texts.app().pos().ticket().skipPrintDialog());
    EXPECT_EQ(text("posCheckout"), texts.app().pos().cart().checkout());
    EXPECT_EQ(text("posScanToAdd"), texts.app().pos().scanAddProducts());
    EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("posClearCart"))->toolTip(), texts.app().pos().cart().clearCart());
    // The cart is kept through the switches, and its subtotal has the same form in the three
    // languages.
    EXPECT_EQ(text("posSubtotal"), isolatedText(QStringLiteral("9800DA")));
  }
}

TEST_F(POSViewTest, ScreenshotsOfACart) {
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    common_views_test::CommonViewsWindow screen(locale, {1280, 760});
    POSView* view = showView(screen);
    scan(view, QStringLiteral("SKU-0001"));
    scan(view, QStringLiteral("SKU-0005"));
    scan(view, QStringLiteral("SKU-0005"));
    scan(view, QStringLiteral("SKU-0003"));
    scan(view, QStringLiteral("SKU-0007"));
    // A picture taken too early would show unfinished prices or placeholders, so both are awaited,
    // with a limit of ten seconds.
    EXPECT_TRUE(waitUntil([&] {
      return view->state().isPriced() && tilePictureColour(view, QStringLiteral("prd_001")) == posPictureColour("prd_001");
    }, 10s));
    QCoreApplication::processEvents();
    test_support::keepScreenshot(screen.window.grab().toImage(), QString::fromLatin1(locale == AppLocale::ar ? "pos_cart_ar" : "pos_cart_en"));
    screen.window.resize(420, 760);
    // The notes from the scans would otherwise cover part of the narrow screen in the picture.
    SnackBarQueue::instance().clear();
    QCoreApplication::processEvents();
    test_support::keepScreenshot(screen.window.grab().toImage(), QString::fromLatin1(locale == AppLocale::ar ? "pos_narrow_ar" : "pos_narrow_en"));
  }
}

}  // namespace
}  // namespace ravureda
