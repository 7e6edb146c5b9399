// The AI image generations: starting one (a multipart form), following one,
// publishing, the caller's own pages and the public gallery of published
// generations; and the prompt templates the studio offers. A generation is seen by its owner, or by anyone once
// published.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/image_generation_control.h"
#include "testing/fake_platform/route_registry.h"
#include "testing/fake_platform/store_access.h"

#include <algorithm>

namespace fake_platform {

namespace {

// Keeps image generations as records and plays the service that finishes them. The generate route
// stores a pending record and passes its id to endAiRunAsPlanned, which schedules the ending that
// setAiRunEnding has chosen. That ending goes through finishImageGeneration, which also pushes an
// event to the owner, or through setImageGenerationOutcome, which only changes the record. Each
// run has its own runId, by which a scheduled ending recognizes the run it was meant for. The plan
// and the paging setting are records of the platform too.
const QString kGenerations = QStringLiteral("image_generations");
// Holds a single record with the id "plan", written by setAiRunEnding.
const QString kAiRunPlan = QStringLiteral("__ai_run_plan");

// Returns a copy, so callers may loop over it while records change; a collection not yet created
// reads as empty.
Json generationsOf(const FakePlatform& p) { return p.hasCollection(kGenerations) ? p.collection(kGenerations) : Json::array(); }

// {"data", "meta"} with the paging numbers the gallery reads.
Reply generationsPage(const Request& r, const Json& records, int defaultLimit) {
  const int limit = std::max(1, r.queryValue(QStringLiteral("limit")).value_or(QString::number(defaultLimit)).toInt());
  const int page = std::max(1, r.queryValue(QStringLiteral("page")).value_or(QStringLiteral("1")).toInt());
  const int total = int(records.size());
  const int last = std::max(1, (total + limit - 1) / limit);
  Json data = Json::array();
  for (int i = (page - 1) * limit; i < total && i < page * limit; ++i) data.push_back(records[size_t(i)]);
  return Reply::json(Json{{"data", data},
                          {"meta", Json{{"total", total}, {"per_page", limit}, {"current_page", page}, {"last_page", last}}}});
}

std::string callerOf(const FakePlatform& p, const Request& r) {
  return p.authenticatedUser(r).value_or(QString()).toStdString();
}

// A record without a userId counts as owned by the empty id, which is also what callerOf gives for
// a request without a user. A run started without a user can thus be followed by such requests.
bool ownedBy(const Json& generation, const std::string& userId) { return generation.value("userId", "") == userId; }

}  // namespace

// Stores a setting that the list route reads at each request. With a promised total, the pages
// from 2 on come back empty yet still report that total; a setting without one leaves the paging
// as it is.
void setImageGenerationsEmptyAfterFirstPage(FakePlatform& platform, std::optional<int> promisedTotal) {
  Json paging{{"id", "paging"}};
  if (promisedTotal) paging["promisedTotal"] = *promisedTotal;
  platform.putRecord(QStringLiteral("__image_generation_paging"), paging);
}

QString userImageGenerationsChannelOf(const QString& userId) {
  return QStringLiteral("users/") + userId + QStringLiteral("/image_generations");
}

// Ends a run and tells the owner's channel. An unknown id returns null, with nothing stored or
// pushed. The changes are made on a copy that putRecord stores before the push, so a client that
// reads the record on the event finds the new state.
Json finishImageGeneration(FakePlatform& platform, const QString& id, const QString& status,
                           const std::optional<QString>& imageUrl, const std::optional<QString>& error) {
  Json g = platform.record(kGenerations, id);
  if (g.is_null()) return g;
  g["status"] = status.toStdString();
  // A missing member becomes null by being indexed here and then an object, which the value calls
  // below need, since they throw on other types.
  if (!g["configs"].is_object()) g["configs"] = Json::object();
  if (error) g["configs"]["error"] = error->toStdString();
  // A copy: adding members to the generation moves its members in memory.
  const Json configs = g["configs"];
  if (imageUrl) {
    g["generatedImageUrl"] = imageUrl->toStdString();
    // Every picture adds a result with the settings of its own run. A continued conversation
    // overwrites configs, so this list is where the earlier runs' settings remain.
    Json result = Json::object();
    result["id"] = "res_" + platform.newId().toStdString();
    result["generatedImageUrl"] = imageUrl->toStdString();
    // A prompt on the generation wins even when it is null; configs is asked only when the member
    // is absent.
    result["configs"] = Json{{"prompt", g.contains("prompt") ? g["prompt"] : configs.value("prompt", Json())},
                             {"model", configs.value("model", Json())},
                             {"aspectRatio", configs.value("aspectRatio", Json())},
                             {"resolution", configs.value("resolution", Json())},
                             {"runId", configs.value("runId", Json())}};
    if (!g["generations"].is_array()) g["generations"] = Json::array();
    g["generations"].push_back(std::move(result));
  }
  g["updatedAt"] = FakePlatform::nowText().toStdString();
  Json stored = platform.putRecord(kGenerations, std::move(g));
  // The owner is read from the stored record because g has been moved from.
  platform.push(userImageGenerationsChannelOf(QString::fromStdString(stored.value("userId", ""))),
                Json{{"event", "updated"}, {"data", stored}});
  return stored;
}

// Changes the record without pushing an event itself, so a client has to ask again to notice.
// Unlike finishImageGeneration it writes the error on the generation and not in configs, and it
// replaces the list of results where the other appends. Members the outcome leaves unset keep
// their stored values.
Json setImageGenerationOutcome(FakePlatform& platform, const QString& id, const ImageGenerationOutcome& outcome) {
  Json g = platform.record(kGenerations, id);
  if (g.is_null()) return g;
  g["status"] = outcome.status.toStdString();
  if (outcome.generatedImageUrl) g["generatedImageUrl"] = outcome.generatedImageUrl->toStdString();
  if (outcome.generations) g["generations"] = *outcome.generations;
  if (outcome.error) g["error"] = outcome.error->toStdString();
  g["updatedAt"] = FakePlatform::nowText().toStdString();
  return platform.putRecord(kGenerations, std::move(g));
}

// Affects only endings scheduled after this call; one already waiting keeps the ending and delay
// it was scheduled with.
void setAiRunEnding(FakePlatform& platform, AiRunEnding ending, std::chrono::milliseconds after) {
  const char* name = ending == AiRunEnding::finished ? "finished" : ending == AiRunEnding::failed ? "failed" : "held";
  platform.putRecord(kAiRunPlan, Json{{"id", "plan"}, {"ending", name}, {"afterMs", after.count()}});
}

// A missing plan or an unknown word reads as held, so without a plan runs stay pending until
// something else ends them.
AiRunEnding aiRunEnding(const FakePlatform& platform) {
  const Json plan = platform.record(kAiRunPlan, QStringLiteral("plan"));
  const std::string ending = plan.is_object() ? plan.value("ending", "") : std::string();
  if (ending == "finished") return AiRunEnding::finished;
  if (ending == "failed") return AiRunEnding::failed;
  return AiRunEnding::held;
}

// Schedules the planned ending of the run that the record holds now. With pushed the owner's
// channel gets an event; without it only the record changes.
void endAiRunAsPlanned(FakePlatform& platform, const QString& id, bool pushed) {
  const AiRunEnding ending = aiRunEnding(platform);
  // This also guards the lines below: any other ending means that the plan exists and is an
  // object, as plan.value requires.
  if (ending == AiRunEnding::held) return;
  const Json plan = platform.record(kAiRunPlan, QStringLiteral("plan"));
  const std::chrono::milliseconds after{plan.value("afterMs", 3000)};
  // Gives null when there is no runId. Two nulls compare equal, so a record without one still gets
  // its ending.
  const auto runOf = [](const Json& generation) {
    if (!generation.is_object() || !generation.contains("configs") || !generation.at("configs").is_object())
      return Json();
    return generation.at("configs").value("runId", Json());
  };
  const Json run = runOf(platform.record(kGenerations, id));
  // The platform is held by reference and must outlive the delay; the rest is copied, as the
  // arguments and locals are gone when this runs. The record is read again because it may have
  // changed by then.
  platform.later(after, [&platform, id, pushed, ending, run, runOf] {
    const Json generation = platform.record(kGenerations, id);
    // Ended meanwhile by a test, or a newer run of the same conversation
    // took its place (that run ends on its own).
    const std::string status = generation.is_null() ? std::string() : generation.value("status", "");
    // If run_1 is waiting to end and the conversation continues as run_2, the status is pending
    // again, so the status alone would let the first callback end the second run too early. A
    // record that no longer exists has an empty status and is left alone as well.
    if ((status != "pending" && status != "processing") || runOf(generation) != run) return;
    const QString failure = QStringLiteral("The image service could not finish this run");
    if (ending == AiRunEnding::finished) {
      const QString picture = platform.hostUrl() + QStringLiteral("/storage/ai/") + id + u'-' + platform.newId() +
                              QStringLiteral(".png");
      if (pushed) {
        finishImageGeneration(platform, id, QStringLiteral("completed"), picture);
      } else {
        // The braces give status, picture, results and error in that order; an empty pair leaves
        // the member unset.
        setImageGenerationOutcome(platform, id, ImageGenerationOutcome{QStringLiteral("completed"), picture, {}, {}});
      }
    } else if (pushed) {
      finishImageGeneration(platform, id, QStringLiteral("failed"), std::nullopt, failure);
    } else {
      setImageGenerationOutcome(platform, id, ImageGenerationOutcome{QStringLiteral("failed"), {}, {}, failure});
    }
  });
}

// Applies the plan to runs that are already in the records. Calling it twice schedules two endings
// for a run, but the first changes the status and the second then does nothing.
void endRunningGenerationsAsPlanned(FakePlatform& platform) {
  if (!platform.hasCollection(kGenerations)) return;
  for (const Json& generation : platform.collection(kGenerations)) {
    const std::string status = generation.value("status", "");
    if (status == "pending" || status == "processing")
      endAiRunAsPlanned(platform, QString::fromStdString(generation.value("id", "")), true);
  }
}

FAKE_PLATFORM_ROUTES(image_generations) {
  FakePlatform* p = &platform;

  p->addRoute("POST", QStringLiteral("/v1/image_generations/generate"), [p](const Request& r) {
    const auto parts = parseMultipart(r);
    if (!parts) return Reply::error(400, QStringLiteral("The body must be multipart/form-data"));
    Json fields = Json::object();
    bool hasImage = false;
    // File parts never become fields; they matter only as proof that an image was sent. Of several
    // fields with the same name the last one wins.
    for (const FormPart& part : *parts) {
      if (part.fileName) {
        hasImage = hasImage || (part.name == u"imageFile" && !part.body.isEmpty());
        continue;
      }
      fields[part.name.toStdString()] = part.body.toStdString();
    }
    // Missing and empty values are refused alike, and only the first of them is named.
    for (const char* required : {"aspectRatio", "resolution"})
      if (fields.value(required, "").empty())
        return Reply::validation(Json::array({violation(QStringLiteral("This field is required"),
                                                        QStringLiteral("required"), QString::fromLatin1(required))}));
    Json attachments = Json::array();
    if (fields.contains("attachments")) {
      // Parsing without exceptions turns broken text into a value that is not an array, so bad
      // JSON and a wrong type get the same refusal.
      attachments = Json::parse(fields["attachments"].get<std::string>(), nullptr, false);
      if (!attachments.is_array())
        return Reply::validation(Json::array({violation(QStringLiteral("The attachments must be a JSON list"),
                                                        QStringLiteral("array"), QStringLiteral("attachments"))}));
    }
    // The store is only checked here; it is not written to the generation.
    if (fields.contains("storeId"))
      if (auto refused = refuseStoreAccess(*p, r, QString::fromStdString(fields["storeId"].get<std::string>())))
        return *refused;
    // An id is enough by itself, since a conversation can be continued without a new prompt.
    if (!fields.contains("prompt") && !hasImage && !fields.contains("id") && attachments.empty())
      return Reply::validation(Json::array({violation(QStringLiteral("A prompt or an image is required"),
                                                      QStringLiteral("required"), QStringLiteral("prompt"))}));
    Json configs = Json{{"runId", "run_" + p->newId().toStdString()},
                        {"aspectRatio", fields["aspectRatio"]},
                        {"resolution", fields["resolution"]},
                        {"imageSize", fields.value("imageSize", Json())},
                        {"model", fields.value("model", Json())},
                        {"prompt", fields.value("prompt", Json())},
                        {"attachments", attachments}};
    // An id continues the caller's own conversation: a new run of it.
    if (fields.contains("id")) {
      Json earlier = p->record(kGenerations, QString::fromStdString(fields["id"].get<std::string>()));
      if (earlier.is_null() || !ownedBy(earlier, callerOf(*p, r))) return Reply::notFound();
      // Replacing configs whole brings in the new runId, which makes an ending still waiting for
      // the earlier run lapse, and drops an error kept there. The earlier results and picture
      // stay.
      earlier["status"] = "pending";
      earlier["prompt"] = fields.value("prompt", Json());
      earlier["configs"] = configs;
      const Json continued = p->putRecord(kGenerations, std::move(earlier));
      endAiRunAsPlanned(*p, QString::fromStdString(continued["id"].get<std::string>()), true);
      return Reply::json(continued, 201);
    }
    Json generation = Json::object();
    generation["userId"] = callerOf(*p, r);
    generation["type"] = "image";
    generation["status"] = "pending";
    generation["prompt"] = fields.value("prompt", Json());
    generation["parentId"] = nullptr;
    generation["configs"] = configs;
    generation["tags"] = Json::array();
    generation["output"] = nullptr;
    generation["generatedImageUrl"] = nullptr;
    generation["generations"] = Json::array();
    // The record has to be stored before the ending is scheduled, because endAiRunAsPlanned reads
    // the runId from it.
    const Json started = p->putRecord(kGenerations, std::move(generation));
    endAiRunAsPlanned(*p, QString::fromStdString(started["id"].get<std::string>()), true);
    return Reply::json(started, 201);
  });

  p->addRoute("GET", QStringLiteral("/v1/image_generations"), [p](const Request& r) {
    const QStringList tags = r.queryValues(QStringLiteral("tags"));
    Json own = Json::array();
    for (const Json& g : generationsOf(*p)) {
      if (!ownedBy(g, callerOf(*p, r))) continue;
      // Several tags are alternatives: one exact match is enough, and without any tag every own
      // generation is kept.
      bool tagged = tags.isEmpty();
      for (const QString& tag : tags)
        for (const Json& t : g.value("tags", Json::array()))
          tagged = tagged || (t.is_string() && t.get<std::string>() == tag.toStdString());
      if (tagged) own.push_back(g);
    }
    const Json paging = p->record(QStringLiteral("__image_generation_paging"), QStringLiteral("paging"));
    const int page = r.queryValue(QStringLiteral("page")).value_or(QStringLiteral("1")).toInt();
    // The first page still goes through generationsPage and reports the real total.
    if (paging.is_object() && paging.contains("promisedTotal") && page >= 2)
      return Reply::json(Json{{"data", Json::array()}, {"meta", Json{{"total", paging["promisedTotal"]}, {"current_page", page}}}});
    return generationsPage(r, own, 20);
  });

  p->addRoute("GET", QStringLiteral("/v1/image_generations/:id"), [p](const Request& r) {
    const Json g = p->record(kGenerations, r.param(QStringLiteral("id")));
    // A generation of someone else that is not published answers like one that does not exist.
    if (g.is_null() || (!ownedBy(g, callerOf(*p, r)) && g.value("status", "") != "published")) return Reply::notFound();
    return Reply::json(g);
  });

  p->addRoute("PATCH", QStringLiteral("/v1/image_generations/:id"), [p](const Request& r) {
    if (auto refused = refuseNonJsonObject(r)) return *refused;
    Json g = p->record(kGenerations, r.param(QStringLiteral("id")));
    if (g.is_null() || !ownedBy(g, callerOf(*p, r))) return Reply::notFound();
    const std::string status = r.json.value("status", "");
    // Setting completed takes a published generation back out of the gallery. Other members of the
    // body are ignored.
    if (status != "published" && status != "completed")
      return Reply::validation(Json::array({violation(QStringLiteral("The status must be published or completed"),
                                                      QStringLiteral("enum"), QStringLiteral("status"))}));
    g["status"] = status;
    g["updatedAt"] = FakePlatform::nowText().toStdString();
    return Reply::json(p->putRecord(kGenerations, std::move(g)));
  });

  // The prompt templates, page by page; "tags" keeps the templates that
  // carry that tag exactly (a template's tags are a list).
  p->addRoute("GET", QStringLiteral("/v1/image_prompt_templates"), [p](const Request& r) {
    const QStringList tags = r.queryValues(QStringLiteral("tags"));
    const Json all = p->hasCollection(QStringLiteral("image_prompt_templates"))
                         ? p->collection(QStringLiteral("image_prompt_templates"))
                         : Json::array();
    Json kept = Json::array();
    for (const Json& t : all) {
      bool tagged = tags.isEmpty();
      for (const QString& tag : tags)
        for (const Json& own : t.value("tags", Json::array()))
          tagged = tagged || (own.is_string() && own.get<std::string>() == tag.toStdString());
      if (tagged) kept.push_back(t);
    }
    // The generic list's shape: "data" and "meta" with total, currentPage
    // and perPage.
    const int limit = std::max(1, r.queryValue(QStringLiteral("limit")).value_or(QStringLiteral("10")).toInt());
    const int page = std::max(1, r.queryValue(QStringLiteral("page")).value_or(QStringLiteral("1")).toInt());
    Json data = Json::array();
    // With a limit of 10, page 2 covers the indexes 10 to 19; a page past the end is empty and
    // keeps the same total.
    for (int i = (page - 1) * limit; i < int(kept.size()) && i < page * limit; ++i) data.push_back(kept[size_t(i)]);
    return Reply::json(Json{{"data", data},
                            {"meta", Json{{"total", kept.size()}, {"currentPage", page}, {"perPage", limit}}}});
  });

  // After ":id", so that the last added, this one, wins for "gallery".
  p->addRoute("GET", QStringLiteral("/v1/image_generations/gallery"), [p](const Request& r) {
    // Each post names its author ("user": name and photo) when the author
    // is a known user and the post does not carry one already.
    Json published = Json::array();
    // Each generation is a copy, so the author added below appears in the answer and never in the
    // stored record.
    for (Json g : generationsOf(*p)) {
      if (g.value("status", "") != "published") continue;
      if (!g.contains("user") && g.contains("userId") && g["userId"].is_string()) {
        const Json author = p->record(QStringLiteral("users"), QString::fromStdString(g["userId"].get<std::string>()));
        // Only these three members of the user's record go into the post; a missing photo is given
        // as null.
        if (author.is_object())
          g["user"] = Json{{"id", author.value("id", "")}, {"name", author.value("name", "")},
                           {"photoUrl", author.contains("photoUrl") ? author["photoUrl"] : Json()}};
      }
      published.push_back(std::move(g));
    }
    return generationsPage(r, published, 24);
  });
}

}  // namespace fake_platform
