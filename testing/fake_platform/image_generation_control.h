#pragma once
// The test side of the AI image generations: what the image service does
// when a run ends, done on demand.

#include "testing/fake_platform/http_message.h"

#include <QString>

#include <chrono>
#include <optional>

namespace fake_platform {

class FakePlatform;

// The realtime channel of a user's generations.
[[nodiscard]] QString userImageGenerationsChannelOf(const QString& userId);

// Ends the current run of generation `id`: its status becomes `status`;
// with an image address, that address becomes its "generatedImageUrl" and a
// new result (its own id, the address and the run's settings) is appended to
// its "generations"; with `error`, the run's "configs"."error" is set. The
// changed generation is then pushed as an "updated" message on its owner's
// channel. Gives the generation, or null for an unknown id.
Json finishImageGeneration(FakePlatform& platform, const QString& id, const QString& status,
                           const std::optional<QString>& imageUrl, const std::optional<QString>& error = std::nullopt);

// What a generation reads as when it is next asked for by its id, for
// screens that poll rather than listen: each member that is set replaces
// the generation's own ("error" at the top level, as the logo pipeline
// reports it). No realtime message goes out.
struct ImageGenerationOutcome {
  QString status;
  std::optional<QString> generatedImageUrl;
  std::optional<Json> generations;
  std::optional<QString> error;
};
// Gives the changed generation, or null for an unknown id.
Json setImageGenerationOutcome(FakePlatform& platform, const QString& id, const ImageGenerationOutcome& outcome);

// From now on the merchant's list of generations answers its first page as
// usual and every later page empty, while its total still says
// `promisedTotal` (a platform whose count runs ahead of its pages); none
// puts the list back.
void setImageGenerationsEmptyAfterFirstPage(FakePlatform& platform, std::optional<int> promisedTotal);

// How the AI runs end that no test ends (image studio, landing-page image
// and logo generations, voice-overs, AI landing-page jobs). `held`, the
// double's default, leaves every generation running until a test ends it;
// `finished` ends each generation started from now on `after` its start,
// "completed" with a drawn picture of this double; `failed` ends each
// "failed" with a failure text after the same pause, and makes voice-overs
// and AI landing-page jobs fail too.
enum class AiRunEnding { held, finished, failed };
void setAiRunEnding(FakePlatform& platform, AiRunEnding ending,
                    std::chrono::milliseconds after = std::chrono::seconds(3));
[[nodiscard]] AiRunEnding aiRunEnding(const FakePlatform& platform);

// For the routes that start a generation: ends generation `id` as the run
// ending says. A `pushed` generation is announced on its owner's channel
// (the studios listen), another one is only read again (the logo studio
// polls).
void endAiRunAsPlanned(FakePlatform& platform, const QString& id, bool pushed);

// Ends the generations the data holds still running ("pending" or
// "processing") as the run ending says, announced on their owners' channels:
// the sample platform's, so that none stays running for ever.
void endRunningGenerationsAsPlanned(FakePlatform& platform);

}  // namespace fake_platform
