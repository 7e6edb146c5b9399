#pragma once
// A local stand-in for the online-store platform: its REST API under "/v1",
// its realtime event stream under "/__transmit" and a test-side control
// surface. It speaks HTTP/1.1 itself on a raw QTcpServer so that tests keep
// byte-exact control over what goes on the wire: streaming, chunked writes,
// delays and dropped connections.
//
// Routing: a request is first checked against the overrides, then against
// the route table; among the routes, the one added last that matches wins,
// so specific routes (and routes a test adds) take precedence over the
// generic resource routes added at start.

#include "testing/fake_platform/http_message.h"
#include "timing/clock.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace fake_platform {

using Handler = std::function<Reply(const Request&)>;

enum class Access {
  // Needs "Authorization: Bearer <token>" with a token from issueToken().
  Protected,
  Public,
};

// What a route answers instead of its handler. Without a status (and without
// dropConnection) the route's own handler answers, after the delay.
struct Override {
  std::optional<int> status;
  QByteArray body;
  HeaderList headers;
  std::chrono::milliseconds delay{0};
  // Close the connection without any reply (after the delay). Qt sends an
  // idempotent request again once when a reused connection closes that way,
  // so a client test usually wants `times` of 2 or more (or no limit).
  bool dropConnection = false;
  // Held until releaseHeldReplies() (the delay counts from then): a test
  // keeps the client waiting for as long as it needs, on no clock.
  bool held = false;
  // Held like `held`, but answered as the data stands when the request
  // came: the route runs at once and only its answer waits for
  // releaseHeldReplies(), as when a change made meanwhile reaches the
  // client (by realtime) before a reply made without it.
  bool answeredHeld = false;
  // The route runs as usual (what it changes is changed) and its answer
  // never goes out: the connection stays open, as when a program is ended
  // while the platform does what it asked.
  bool unanswered = false;
  // How many requests it applies to; negative means until cleared.
  int times = -1;

  static Override reply(int status, const Json& body, int times = -1);
  static Override reply(int status, const QByteArray& body, int times = -1);
  static Override validation(const Json& errors, int times = -1);
  static Override delayed(std::chrono::milliseconds delay, int times = -1);
  static Override hold(int times = -1);
  static Override holdAnswered(int times = -1);
  static Override drop(int times = -1);
  static Override applyUnanswered(int times = -1);
};

struct Account {
  QString userId;
  QString email;
  QString password;
};

class FakePlatform : public QObject {
  Q_OBJECT

 public:
  explicit FakePlatform(QObject* parent = nullptr);
  ~FakePlatform() override;

  // Loads the sample data of `dataDir` (defaultDataDir() when empty) and
  // listens on 127.0.0.1:`port`; port 0 picks a free one. False when the
  // port cannot be bound or the data cannot be read (errorString() tells).
  bool start(quint16 port = 0, const QString& dataDir = {});
  void stop();
  [[nodiscard]] bool isListening() const;
  [[nodiscard]] QString errorString() const { return errorString_; }

  [[nodiscard]] quint16 port() const;
  // "http://127.0.0.1:N"
  [[nodiscard]] QString hostUrl() const;
  // hostUrl() + "/v1"
  [[nodiscard]] QString apiBaseUrl() const;

  // The clock of the double's own waits: keep-alives, raw chunk gaps and
  // delayed replies. The machine's clock unless a test sets its TestClock, so
  // that a client under a test clock still meets a double in real time. Timers
  // under way stay on the clock they started on, except the keep-alives.
  void setClock(timing::Clock& clock);
  // Runs `callback` after `delay` on the double's clock while the double
  // listens (stop() drops what is still to come).
  void later(std::chrono::milliseconds delay, std::function<void()> callback);

  // ---- routes --------------------------------------------------------------
  // `pattern` is a path such as "/v1/stores/:storeId/summary"; ":name"
  // segments match one path segment each and land in Request::pathParams; a
  // last segment "**" matches the rest of the path (one segment or more),
  // which lands under "**".
  // Method "*" matches every method.
  void addRoute(const QByteArray& method, const QString& pattern, Handler handler,
                Access access = Access::Protected);

  // ---- generic resources (one JSON array per resource word) ----------------
  // The resource word of the stores, which several route groups read.
  static inline const QString kStores = QStringLiteral("stores");
  [[nodiscard]] bool hasCollection(const QString& resource) const;
  [[nodiscard]] Json collection(const QString& resource) const;
  // The same records read in place (an empty array when there are none):
  // a route that only reads them copies no store's thousands of records.
  [[nodiscard]] const Json& records(const QString& resource) const;
  void setCollection(const QString& resource, Json records);
  // The record with that id, or null.
  [[nodiscard]] Json record(const QString& resource, const QString& id) const;
  // Adds (or replaces, by id) one record; gives it an id and timestamps when
  // it has none. Returns the stored record.
  Json putRecord(const QString& resource, Json record);
  // Direct access for routes that change records in place.
  Json& mutableCollection(const QString& resource);
  [[nodiscard]] QString newId();
  // ISO 8601 UTC text with milliseconds and "Z" for now, always a
  // millisecond at least after the one it gave before (so that a change made
  // right after another is dated after it).
  [[nodiscard]] static QString nowText();
  // The list reply of `resource` filtered and paged by the request's query:
  // "page" and "limit" page it; "filterator" (a JSON filtering group) and
  // every other key that some record has filter it ("store_id" matches
  // "storeId"; a repeated key matches any of its values); other keys are
  // ignored.
  [[nodiscard]] Reply listReply(const QString& resource, const Request& request, const Json& records) const;
  // The same over records read in place, which live through the call: only
  // those the reply carries are copied.
  [[nodiscard]] Reply listReply(const QString& resource, const Request& request,
                                const std::vector<const Json*>& records) const;
  // Lists of `resource` answer a bare JSON array instead of {"data","meta"}.
  void setBareList(const QString& resource, bool bare = true);
  // Page size when a list request names none. The reference tables
  // (countries, states, cities, currencies) come whole unless a limit is
  // asked for, since their clients ask for no page.
  void setDefaultPageSize(int size) { defaultPageSize_ = size; }

  // ---- updates ---------------------------------------------------------------
  // How a PUT changes a stored product. By default every member sent replaces
  // that member and the others stay. With whole replacement the body becomes
  // the record and only the members the platform owns stay (its id, store,
  // creation date, counters, review dates and joined category), as a platform
  // that does not merge would store it: what a client leaves out of its body
  // is gone.
  void setUpdatesReplaceWhole(bool whole) { updatesReplaceWhole_ = whole; }
  [[nodiscard]] bool updatesReplaceWhole() const { return updatesReplaceWhole_; }

  // ---- configuration -------------------------------------------------------
  [[nodiscard]] Json configs() const { return configs_; }
  void setConfigs(Json configs) { configs_ = std::move(configs); }

  // ---- auth ----------------------------------------------------------------
  [[nodiscard]] QList<Account> accounts() const { return accounts_; }
  // The account with that e-mail (case-insensitive) and password, if any.
  [[nodiscard]] std::optional<Account> findAccount(const QString& email, const QString& password) const;
  // Adds the account or changes its password (a sign-up, a password change).
  void setAccount(const Account& account);
  // A bearer token that protected routes accept for that user.
  QString issueToken(const QString& userId);
  void revokeToken(const QString& token);
  // The user id of a valid "Authorization" header of the request, if any.
  [[nodiscard]] std::optional<QString> authenticatedUser(const Request& request) const;
  // Off: protected routes answer without checking the token.
  void setAuthRequired(bool required) { authRequired_ = required; }
  [[nodiscard]] bool authRequired() const { return authRequired_; }

  // ---- request log ---------------------------------------------------------
  // Every request in arrival order, realtime ones included.
  [[nodiscard]] QList<Request> requests() const { return log_; }
  // Requests with that method ("*" for all) and exact path (no query).
  [[nodiscard]] QList<Request> requests(const QByteArray& method, const QString& path) const;
  [[nodiscard]] std::optional<Request> lastRequest(const QByteArray& method = "*", const QString& path = {}) const;
  void clearRequests() { log_.clear(); }

  // ---- overrides -----------------------------------------------------------
  // Applies to requests with that method ("*" for all) whose path matches
  // `pattern` (":name" segments allowed). A later override of the same method
  // and pattern replaces the earlier one.
  void overrideRoute(const QByteArray& method, const QString& pattern, Override override);
  void clearOverride(const QByteArray& method, const QString& pattern);
  void clearOverrides();
  // Answers every request a held override holds back, in the order they came.
  void releaseHeldReplies();

  // ---- realtime ------------------------------------------------------------
  // Sends {"channel","payload"} as one event to every open stream whose uid
  // subscribed `channel`; returns how many streams it reached.
  int push(const QString& channel, const Json& payload);
  // The same for each of `payloads`, all written as one chunk: the client
  // reads them in one go, as a burst of changes comes.
  int pushAll(const QString& channel, const QList<Json>& payloads);
  // Writes `chunks` to every open stream of `uid`, each flushed on its own
  // and `gap` apart on the double's clock (the first on the next event-loop
  // turn), so that the client reads them separately.
  void sendRaw(const QString& uid, const QList<QByteArray>& chunks,
               std::chrono::milliseconds gap = std::chrono::milliseconds(5));
  // Ends the response of every stream of `uid` (the connection closes).
  void closeStream(const QString& uid);
  // A stalled stream stays open but gets no keep-alive comments until
  // un-stalled, so the client's heartbeat runs out; pushes still go through.
  void stallStream(const QString& uid, bool stalled = true);
  // Subscribe requests for `channel` answer `status` from now on.
  void refuseSubscriptions(const QString& channel, int status = 403);
  void acceptSubscriptions(const QString& channel);
  [[nodiscard]] QStringList subscriptions(const QString& uid) const;
  [[nodiscard]] int openStreamCount() const;
  [[nodiscard]] int openStreamCount(const QString& uid) const;
  // Interval of the ":" keep-alive comment lines on open streams, on the
  // double's clock.
  void setKeepAliveInterval(std::chrono::milliseconds interval);

 signals:
  void streamOpened(const QString& uid);
  void streamClosed(const QString& uid);
  void requestLogged(const fake_platform::Request& request);

 private:
  struct Route {
    QByteArray method;
    QString pattern;
    QStringList segments;
    Handler handler;
    Access access;
  };
  struct OverrideEntry {
    QByteArray method;
    QString pattern;
    QStringList segments;
    Override value;
  };
  struct Connection {
    QPointer<QTcpSocket> socket;
    QByteArray buffer;
    // A reply is still owed (delayed); later pipelined requests wait for it.
    bool busy = false;
    // The connection carries an event stream; no more requests are read.
    bool streaming = false;
  };
  struct Stream {
    QPointer<QTcpSocket> socket;
    QString uid;
    bool stalled = false;
  };

  void onNewConnection();
  void onReadyRead(QTcpSocket* socket);
  void processBuffered(Connection& connection);
  void dispatch(Connection& connection, Request request, bool keepAlive);
  void sendReply(QTcpSocket* socket, const Reply& reply, bool keepAlive);
  void finishRequest(QTcpSocket* socket, bool keepAlive);
  std::optional<Override> takeOverride(const Request& request);
  std::optional<Reply> routeRequest(Request& request);
  void openStream(QTcpSocket* socket, const QString& uid);
  void writeToStreams(const QString& uid, const QByteArray& bytes, bool evenStalled);
  void sendKeepAlives();
  void startKeepAlives();
  void installBuiltInRoutes();
  bool loadData(const QString& dir);
  void placeHost();
  Reply handleSubscribe(const Request& request, bool subscribe);

  std::unique_ptr<QTcpServer> server_;
  QString errorString_;
  std::vector<Route> routes_;
  std::vector<OverrideEntry> overrides_;
  QHash<QTcpSocket*, std::shared_ptr<Connection>> connections_;
  std::vector<std::shared_ptr<Stream>> streams_;
  QMap<QString, QStringList> subscriptions_;
  QHash<QString, int> refusedChannels_;
  timing::Clock* clock_ = &timing::systemClock();
  std::chrono::milliseconds keepAliveInterval_{std::chrono::seconds(10)};
  timing::Timer keepAliveTimer_;
  std::vector<timing::Timer> laterTimers_;
  std::vector<std::function<void()>> heldAnswers_;

  QMap<QString, Json> collections_;
  QSet<QString> bareLists_;
  int defaultPageSize_ = 20;
  Json configs_ = Json::object();
  QList<Account> accounts_;
  QHash<QString, QString> tokens_;
  bool authRequired_ = true;
  bool updatesReplaceWhole_ = false;
  QList<Request> log_;
  quint64 idCounter_ = 0;
};

}  // namespace fake_platform
