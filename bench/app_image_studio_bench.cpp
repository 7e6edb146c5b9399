// The image studio's state steps at the size of a long session, each with a
// goal under 1 ms:
// - one realtime message of a finished run on a screen holding 1,000 tasks
//   and 500 history entries (the message carries the conversation's 500
//   results, all merged before, and the state is compared as the holder
//   does before it emits); the floor: the same state copied and compared;
// - the merge of a conversation of 500 results into an empty history.

#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_state.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ravureda;

quelva::Json studioBenchGenerations(int count) {
  quelva::Json list = quelva::Json::array();
  for (int i = 0; i < count; ++i) {
    quelva::Json configs = quelva::Json::object();
    configs.set(QStringLiteral("prompt"), QStringLiteral("A caftan on a wooden chair, soft light %1").arg(i));
    configs.set(QStringLiteral("model"), QStringLiteral("gemini-3.1-flash-image-preview"));
    configs.set(QStringLiteral("aspectRatio"), QStringLiteral("4:5"));
    configs.set(QStringLiteral("resolution"), QStringLiteral("MEDIA_RESOLUTION_MEDIUM"));
    quelva::Json references = quelva::Json::array();
    references.append(QStringLiteral("https://storage.example/ai/refs/ref_%1.png").arg(i));
    configs.set(QStringLiteral("referenceImageUrls"), references);
    quelva::Json entry = quelva::Json::object();
    entry.set(QStringLiteral("id"), QStringLiteral("res_%1").arg(i));
    entry.set(QStringLiteral("generatedImageUrl"), QStringLiteral("https://storage.example/ai/out/res_%1.png").arg(i));
    entry.set(QStringLiteral("configs"), configs);
    list.append(entry);
  }
  return list;
}

ImageStudioState studioBenchState() {
  ImageStudioState state;
  for (int i = 0; i < 1000; ++i) {
    state.tasks.append(ImageGenerationTask{QString::number(1718000000000000LL + i), QStringLiteral("gen_%1").arg(i / 2),
                                           QStringLiteral("run_%1").arg(i), ImageGenerationTaskStatus::completed});
  }
  mergePersistedGenerations(state, studioBenchGenerations(500), QStringLiteral("Generate"));
  state.generationId = QStringLiteral("gen_499");
  state.runId = QStringLiteral("run_999");
  state.tasks.last().status = ImageGenerationTaskStatus::pending;
  state.isProcessing = true;
  return state;
}

quelva::Json studioBenchMessage() {
  quelva::Json configs = quelva::Json::object();
  configs.set(QStringLiteral("runId"), QStringLiteral("run_999"));
  quelva::Json message = quelva::Json::object();
  message.set(QStringLiteral("id"), QStringLiteral("gen_499"));
  message.set(QStringLiteral("status"), QStringLiteral("completed"));
  message.set(QStringLiteral("generatedImageUrl"), QStringLiteral("https://storage.example/ai/out/res_499.png"));
  message.set(QStringLiteral("configs"), configs);
  message.set(QStringLiteral("generations"), studioBenchGenerations(500));
  return message;
}

void BM_ImageStudio_RealtimeMessage(benchmark::State& bench) {
  const ImageStudioState start = studioBenchState();
  const quelva::Json message = studioBenchMessage();
  for (auto _ : bench) {
    ImageStudioState next = start;
    const ImageStudioRealtimeOutcome outcome = applyImageGenerationRealtime(next, message, QStringLiteral("Generate"));
    const bool changed = !(next == start);
    benchmark::DoNotOptimize(outcome);
    benchmark::DoNotOptimize(changed);
  }
}
BENCHMARK(BM_ImageStudio_RealtimeMessage)->Unit(benchmark::kMicrosecond);

void BM_ImageStudio_RealtimeMessageFloor(benchmark::State& bench) {
  const ImageStudioState start = studioBenchState();
  for (auto _ : bench) {
    ImageStudioState next = start;
    next.tasks.last().status = ImageGenerationTaskStatus::completed;
    const bool changed = !(next == start);
    benchmark::DoNotOptimize(changed);
  }
}
BENCHMARK(BM_ImageStudio_RealtimeMessageFloor)->Unit(benchmark::kMicrosecond);

void BM_ImageStudio_Merge500(benchmark::State& bench) {
  const quelva::Json generations = studioBenchGenerations(500);
  for (auto _ : bench) {
    ImageStudioState state;
    const bool appended = mergePersistedGenerations(state, generations, QStringLiteral("Generate"));
    benchmark::DoNotOptimize(appended);
  }
}
BENCHMARK(BM_ImageStudio_Merge500)->Unit(benchmark::kMicrosecond);

}  // namespace
