// Ids that carrier operations put into URL paths (store ids, tracking
// numbers) come from records and from carriers' replies: whatever they hold,
// each stays one segment of the path it names. An id that cannot stand as a
// segment at all ("..") is refused before anything is sent.

#include "quelva/core/format_error.h"
#include "quelva/integrations/ecotrack/ecotrack_delivery_service.h"
#include "quelva/integrations/maystro_delivery/maystro_delivery_service.h"
#include "quelva/integrations/yalidine/yalidine_delivery_service.h"
#include "quelva/integrations/zrexpress/zrexpress_delivery_service.h"
#include "tests/quelva/integrations/delivery/carrier_service_fixture.h"

#include <QUrl>

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace quelva;
using test_support::runTask;

// Signs in through the base fixture and adds what the path cases share: orders that look already
// dispatched, and a view of the requests that is limited to carrier routes.
class CarrierPathIds : public test_support::CarrierServiceTest {
 public:
  // The sample order dispatched to `carrier` with `key` = `value` in its payload.
  Order dispatched(const char* carrier, const char* key, const QString& value) {
    // Builds {"delivery": {"service": carrier, "payload": {key: value}}}. sampleOrder puts this in
    // place of the order's whole metadata, so nothing of an earlier dispatch is left when the next
    // id is tried on the same order.
    Json payload = Json::object();
    payload.set(QString::fromLatin1(key), Json(value));
    Json delivery = Json::object();
    delivery.set(QStringLiteral("service"), Json(QString::fromLatin1(carrier)));
    delivery.set(QStringLiteral("payload"), payload);
    Json metadata = Json::object();
    metadata.set(QStringLiteral("delivery"), delivery);
    return sampleOrder(QStringLiteral("ord_0120"), metadata);
  }
  // The requests that reached the carrier operations of the platform.
  QList<fake_platform::Request> carrierRequests() {
    // Detaching also updates the order itself through /orders, and that request must not count, or
    // the check for exactly one request would fail.
    QList<fake_platform::Request> found;
    for (const auto& request : server().requests())
      if (request.rawPath.contains("/integrations/")) found << request;
    return found;
  }
};

// One operation with one place for an id. Segments are numbered from 0: in
// /v1/stores/X/integrations/... the store X is segment 1, and a tracking number at segment 5 of 6
// is the last one.
struct PathCase {
  const char* name;
  // Runs the operation with `id` in the place under test.
  std::function<void(CarrierPathIds&, const QString& id)> run;
  // The segment of the path (counted from the first after "/v1") that holds it.
  int segment;
  // How many segments the path has after "/v1".
  int segments;
};

// The fixture's constant of the same name is protected, so the free lambdas in the table below
// need this one.
const QString kStore = QStringLiteral("sto_atlas01");

// Each case puts the id under test in one place and keeps the other ids plain, so a wrong segment
// points to that place alone. The payload key follows the carrier: tracking, parcelId or orderId.
const PathCase kPathCases[] = {
    {"YalidineDetachTracking",
     [](CarrierPathIds& t, const QString& id) {
       YalidineDeliveryService service(YalidineDeliveryIntegration{}, qv().client());
       runTask(service.detach(t.dispatched("yalidine", "tracking", id)));
     },
     5, 6},
    {"YalidineDetachStore",
     [](CarrierPathIds& t, const QString& id) {
       // This service gets no store when it is built; the store in its path comes from the order.
       // Only the local copy is changed, after the order was read from the double.
       Order order = t.dispatched("yalidine", "tracking", QStringLiteral("YAL-1"));
       order.storeId = id;
       YalidineDeliveryService service(YalidineDeliveryIntegration{}, qv().client());
       runTask(service.detach(order));
     },
     1, 6},
    {"EcotrackDetachTracking",
     [](CarrierPathIds& t, const QString& id) {
       EcotrackDeliveryService service(EcotrackDeliveryIntegration{}, qv().client(), kStore);
       runTask(service.detach(t.dispatched("ecotrack", "tracking", id)));
     },
     5, 6},
    {"EcotrackLabelTracking",
     [](CarrierPathIds& t, const QString& id) {
       EcotrackDeliveryService service(EcotrackDeliveryIntegration{}, qv().client(), kStore);
       (void)runTask(service.downloadLabelUri(t.dispatched("ecotrack", "tracking", id)));
     },
     5, 7},
    {"EcotrackDetachStore",
     [](CarrierPathIds& t, const QString& id) {
       EcotrackDeliveryService service(EcotrackDeliveryIntegration{}, qv().client(), id);
       runTask(service.detach(t.dispatched("ecotrack", "tracking", QStringLiteral("ECO-1"))));
     },
     1, 6},
    {"EcotrackLabelStore",
     [](CarrierPathIds& t, const QString& id) {
       EcotrackDeliveryService service(EcotrackDeliveryIntegration{}, qv().client(), id);
       (void)runTask(service.downloadLabelUri(t.dispatched("ecotrack", "tracking", QStringLiteral("ECO-1"))));
     },
     1, 7},
    {"ZrexpressDetachStore",
     [](CarrierPathIds& t, const QString& id) {
       ZrexpressDeliveryService service(ZrexpressDeliveryIntegration{}, qv().client(), id);
       runTask(service.detach(t.dispatched("zrexpress", "parcelId", QStringLiteral("ZR-1"))));
     },
     1, 5},
    {"ZrexpressLabelsStore",
     [](CarrierPathIds&, const QString& id) {
       // The service is built with kStore but the id is passed to the call. As segment 1 must
       // equal the id, the case also shows that the argument decides the path and not the
       // service's own store.
       ZrexpressDeliveryService service(ZrexpressDeliveryIntegration{}, qv().client(), kStore);
       (void)runTask(service.getLabels(id, {QStringLiteral("T1")}));
     },
     1, 5},
    {"ZrexpressIndividualLabelsStore",
     [](CarrierPathIds&, const QString& id) {
       ZrexpressDeliveryService service(ZrexpressDeliveryIntegration{}, qv().client(), kStore);
       (void)runTask(service.getIndividualLabels(id, {QStringLiteral("T1")}));
     },
     1, 5},
    {"MaystroDetachStore",
     [](CarrierPathIds& t, const QString& id) {
       MaystroDeliveryService service(MaystroDeliveryIntegration{}, qv().client(), id);
       runTask(service.detach(t.dispatched("maystroDelivery", "orderId", QStringLiteral("M-1"))));
     },
     1, 5},
    {"MaystroIndividualLabelsStore",
     [](CarrierPathIds&, const QString& id) {
       MaystroDeliveryService service(MaystroDeliveryIntegration{}, qv().client(), kStore);
       (void)runTask(service.getIndividualLabels(id, {QStringLiteral("M1")}));
     },
     1, 5},
};

// CarrierPathIds is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second ::testing::Test base.
class CarrierPathIdCase : public CarrierPathIds, public ::testing::WithParamInterface<PathCase> {};

TEST_P(CarrierPathIdCase, AnIdWithPathSyntaxStaysOneEncodedSegment) {
  const PathCase& c = GetParam();
  for (const QString& id : {QStringLiteral("a/b"), QStringLiteral("a?b=1"), QStringLiteral("a#b"),
                           QStringLiteral("../orders")}) {
    // The server outlives the loop step, so without this the requests of the previous id would be
    // counted again.
    server().clearRequests();
    try {
      c.run(*this, id);
    } catch (const std::exception&) {
      // The double knows no such parcel or store: only the request counts.
    }
    const auto sent = carrierRequests();
    // This also catches an operation that threw before it sent anything, since the handler above
    // swallows the exception.
    ASSERT_EQ(sent.size(), 1) << id.toStdString();
    const fake_platform::Request& request = sent.first();
    // An unencoded "a?b=1" would end the path at "a" and leave "b=1" here.
    EXPECT_TRUE(request.rawQuery.isEmpty()) << request.rawPath.constData();
    ASSERT_TRUE(request.rawPath.startsWith("/v1/")) << request.rawPath.constData();
    // Drops the four characters of "/v1/" and splits while the path is still encoded. With the id
    // "a/b" the segment reads a%2Fb and stays one part; decoding first would cut it in two.
    const QList<QByteArray> parts = request.rawPath.mid(4).split('/');
    // The count has to be asserted before at() is used, which needs an index within the list. A
    // raw slash in the id would make a path of 6 segments one of 7.
    ASSERT_EQ(parts.size(), c.segments) << request.rawPath.constData();
    EXPECT_EQ(QUrl::fromPercentEncoding(parts.at(c.segment)), id) << request.rawPath.constData();
  }
}

// Encoding can't protect these ids: a dot is an unreserved character, and URL handling treats
// %2E%2E like "..", which would remove the segment before it. So they must fail as ArgumentError,
// and an error from the server's answer would come too late.
TEST_P(CarrierPathIdCase, ADotSegmentIdIsRefusedBeforeAnythingIsSent) {
  const PathCase& c = GetParam();
  for (const QString& id : {QStringLiteral(".."), QStringLiteral(".")}) {
    server().clearRequests();
    EXPECT_THROW(c.run(*this, id), ArgumentError) << id.toStdString();
    EXPECT_TRUE(carrierRequests().isEmpty()) << id.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Carriers, CarrierPathIdCase, ::testing::ValuesIn(kPathCases),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

}  // namespace
