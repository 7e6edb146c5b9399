#pragma once
// What a test can tell the carriers' stand-ins (the store-scoped carrier
// routes of the platform and Noest's own host) about the sends that create
// parcels. The parcels are always created; only the answer changes:
// - another success status than the carrier's usual one (201 for a bulk
//   send that answers 200, 200 for a send that answers 201...);
// - a held answer: the head and the start of the body go out, the rest
//   never does, so the client's time-out passes while the carrier holds the
//   parcels (a late answer, as a slow carrier gives one);
// - a fault of a real network or a careless carrier (CarrierFault).
// A fault before the request is read (no parcel made) is an override of the
// route that drops the connection (Override::drop).
// The controls of a host are its "carrier_controls" collection
// {carrier, status, hold, fault}; the carrier names are those of the parcels'
// "carrier" ("ecotrack", "yalidine", "zrexpress", "maystroDelivery",
// "zimou", "procolis", "orderdz", "ecomanager", "noest").

#include <QString>

namespace fake_platform {

class FakePlatform;
struct Reply;

// Created parcels of `carrier` are answered with `status` from now on.
void answerCarrierSendsWith(FakePlatform& host, const QString& carrier, int status);
// Created parcels of `carrier` are answered late from now on: never whole.
void holdCarrierReplies(FakePlatform& host, const QString& carrier);
enum class CarrierFault {
  // 204 without a body.
  noContent,
  // 200 with an empty body.
  emptyBody,
  // The carrier's usual status with a JSON body of another shape.
  otherShape,
  // No answer at all: the connection closes once the parcels exist.
  closeUnanswered,
  // No answer at all, and the connection stays open: the client's own
  // time-out ends the wait.
  silent,
  // A server error of the carrier or the platform once the parcels exist:
  // 500 with {"message": "Server Error"}.
  serverError,
  // A gateway's own page: 502 with an HTML body.
  gatewayPage,
  // A redirect elsewhere: 302 with a Location and no body.
  redirect,
};
// Created parcels of `carrier` are answered with `fault` from now on.
void answerCarrierSendsWith(FakePlatform& host, const QString& carrier, CarrierFault fault);
// Back to the carrier's usual answers.
void clearCarrierControls(FakePlatform& host);

// The answer of a send of `carrier` that created parcels, with the host's
// controls applied to `reply`.
[[nodiscard]] Reply controlledCarrierReply(const FakePlatform& host, const QString& carrier, Reply reply);

}  // namespace fake_platform
