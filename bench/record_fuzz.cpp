// Feeds mutated replies to the record readers (orders, stores, products,
// users, the remote configuration and list replies) and stops at the first
// reply that a reader answers with anything but its own errors: a crash, a
// hang, or an exception other than the format, type and argument errors.
//
// As a plain program (the default build) the mutations are deterministic,
// from the sample data of the platform test double:
//
//   build/bench/record_fuzz [--seed N] [--iterations N] [--save-to DIR]
//
// The same seed and count give the same replies, so a finding can be
// replayed. With --save-to, the reply being read is kept in
// DIR/last-reply.json (a crash leaves it behind) and a finding is written
// there under its seed and iteration. Built
// with -DQUELVA_LIBFUZZER=ON (clang), LLVMFuzzerTestOneInput is libFuzzer's
// entry point: its first byte picks the reader, the rest is the reply.
// Built with the project, never run as a test.

#include "quelva/configs/app_config.h"
#include "quelva/core/format_error.h"
#include "quelva/core/json_raw.h"
#include "quelva/core/list_response.h"
#include "quelva/orders/order.h"
#include "quelva/products/product.h"
#include "quelva/stores/store.h"
#include "quelva/users/user.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using quelva::Json;

struct Reader {
  const char* name;
  std::function<void(const Json&)> read;
};

// A list is read from a reply's body, as the repositories read it.
template <typename Record>
void readList(const Json& json) {
  quelva::HttpResponse reply("GET", QUrl(QStringLiteral("http://fuzz.test/v1/list")), 200, {}, json.dump(),
                             Json::kMaxNestingDepth, false);
  (void)quelva::ListResponse<Record>::fromReply(reply, [](const Json& element) { return Record::fromJson(element); });
}

const std::vector<Reader>& readers() {
  static const std::vector<Reader> all{
      {"order", [](const Json& j) { (void)quelva::Order::fromJson(j); }},
      {"store", [](const Json& j) { (void)quelva::Store::fromJson(j); }},
      {"product", [](const Json& j) { (void)quelva::Product::fromJson(j); }},
      {"user", [](const Json& j) { (void)quelva::User::fromJson(j); }},
      {"configuration", [](const Json& j) { (void)quelva::AppConfig::fromJson(j); }},
      {"order list", readList<quelva::Order>},
      {"store list", readList<quelva::Store>},
      {"product list", readList<quelva::Product>},
      {"user list", readList<quelva::User>},
  };
  return all;
}

// The reply through Json::parse and the reader. True when every failure was
// one the readers are meant to give; false (with `why`) for anything else.
bool readsCleanly(const Reader& reader, const QByteArray& reply, std::string* why) {
  try {
    const Json json = Json::parse(reply);
    reader.read(json);
  } catch (const quelva::FormatException&) {
  } catch (const quelva::ArgumentError&) {
  } catch (const std::exception& e) {
    *why = std::string("unexpected exception: ") + e.what();
    return false;
  } catch (...) {
    *why = "unexpected exception of no std type";
    return false;
  }
  return true;
}

}  // namespace

#ifdef QUELVA_LIBFUZZER

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Reader& reader = readers()[data[0] % readers().size()];
  std::string why;
  if (!readsCleanly(reader, QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)),
                    &why)) {
    std::fprintf(stderr, "%s reader: %s\n", reader.name, why.c_str());
    std::abort();
  }
  return 0;
}

#else

namespace {

struct Sample {
  std::size_t reader;
  Json::Raw json;
};

Json::Raw readSampleFile(const char* name) {
  QFile file(QStringLiteral(FAKE_PLATFORM_DATA_DIR "/") + QString::fromLatin1(name));
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error(std::string("sample data not found: ") + FAKE_PLATFORM_DATA_DIR + "/" + name);
  return Json::parse(file.readAll()).raw();
}

// Every sample record alone, the first records of each collection as a bare
// list and as a {"data","meta"} page, and the configuration.
std::vector<Sample> loadSamples() {
  std::vector<Sample> samples;
  const struct {
    const char* file;
    std::size_t record;
    std::size_t list;
  } collections[] = {{"orders.json", 0, 5}, {"stores.json", 1, 6}, {"products.json", 2, 7}, {"users.json", 3, 8}};
  for (const auto& c : collections) {
    const Json::Raw all = readSampleFile(c.file);
    for (const auto& record : all) samples.push_back({c.record, record});
    // Lists of a few records: what breaks a page breaks it at any length.
    Json::Raw records = Json::Raw::array();
    for (std::size_t i = 0; i < all.size() && i < 8; ++i) records.push_back(all[i]);
    samples.push_back({c.list, records});
    Json::Raw page = {{"data", records},
                      {"meta", {{"total", records.size()}, {"currentPage", 1}, {"perPage", records.size()}}}};
    samples.push_back({c.list, std::move(page)});
  }
  samples.push_back({4, readSampleFile("configs.json")});
  return samples;
}

class Mutator {
 public:
  explicit Mutator(std::uint64_t seed) : random_(seed) {}

  // One to four changes, each to the value tree or to the text.
  QByteArray mutate(Json::Raw json) {
    const int changes = 1 + pick(4);
    bool asText = false;
    QByteArray text;
    for (int i = 0; i < changes; ++i) {
      if (!asText && pick(3) > 0) {
        changeValue(json);
        continue;
      }
      if (!asText) {
        text = Json(json).dump();
        asText = true;
      }
      changeText(text);
    }
    return asText ? text : Json(json).dump();
  }

 private:
  int pick(int bound) { return static_cast<int>(std::uniform_int_distribution<int>(0, bound - 1)(random_)); }

  // A node anywhere in the tree, the root included.
  Json::Raw* anyNode(Json::Raw& root) {
    std::vector<Json::Raw*> nodes;
    std::vector<Json::Raw*> pending{&root};
    while (!pending.empty()) {
      Json::Raw* node = pending.back();
      pending.pop_back();
      nodes.push_back(node);
      if (node->is_structured())
        for (auto& child : *node) pending.push_back(&child);
    }
    return nodes[static_cast<std::size_t>(pick(static_cast<int>(nodes.size())))];
  }

  Json::Raw randomScalar() {
    static const char* const texts[] = {"",       "0",           "-1",        "1e400",   "null",       "true",
                                        "pending", "confirmed",  "home",      "office",  "dz",         "DZ",
                                        "2026-13-45T25:61:61Z", "2026-12-01T10:00:00.000Z", "2026-12-01",
                                        "\xd8\xa7\xd9\x84\xd8\xac\xd8\xb2\xd8\xa7\xd8\xa6\xd8\xb1", "id/../x"};
    switch (pick(9)) {
      case 0: return nullptr;
      case 1: return pick(2) == 0;
      case 2: return std::int64_t{pick(2001) - 1000};
      case 3: return std::numeric_limits<std::int64_t>::max();
      case 4: return std::numeric_limits<std::uint64_t>::max();
      case 5: return pick(2) == 0 ? -0.5 : 1e308;
      case 6: return std::string(static_cast<std::size_t>(pick(300)), 'x');
      default: return std::string(texts[pick(static_cast<int>(std::size(texts)))]);
    }
  }

  Json::Raw randomValue(int depth = 0) {
    if (depth > 3 || pick(3) > 0) return randomScalar();
    if (pick(2) == 0) {
      Json::Raw list = Json::Raw::array();
      for (int i = pick(4); i > 0; --i) list.push_back(randomValue(depth + 1));
      return list;
    }
    Json::Raw object = Json::Raw::object();
    for (int i = pick(4); i > 0; --i) object["k" + std::to_string(pick(5))] = randomValue(depth + 1);
    return object;
  }

  void changeValue(Json::Raw& root) {
    Json::Raw* node = anyNode(root);
    switch (pick(5)) {
      case 0:  // another value, often of another kind
        *node = randomValue();
        break;
      case 1:  // a member or element gone
        if (node->is_object() && !node->empty()) {
          auto it = node->begin();
          std::advance(it, pick(static_cast<int>(node->size())));
          node->erase(it.key());
        } else if (node->is_array() && !node->empty()) {
          node->erase(node->begin() + pick(static_cast<int>(node->size())));
        }
        break;
      case 2:  // the value wrapped in a list or an object
        *node = pick(2) == 0 ? Json::Raw::array({*node}) : Json::Raw{{"data", *node}};
        break;
      case 3:  // a member of another's value
        if (node->is_object() && node->size() > 1) {
          auto first = node->begin();
          auto second = std::next(node->begin(), 1 + pick(static_cast<int>(node->size()) - 1));
          std::swap(first.value(), second.value());
        }
        break;
      default:  // an element repeated or a member added
        if (node->is_array() && !node->empty())
          node->push_back((*node)[static_cast<std::size_t>(pick(static_cast<int>(node->size())))]);
        else if (node->is_object())
          (*node)["extra" + std::to_string(pick(3))] = randomValue();
        break;
    }
  }

  void changeText(QByteArray& text) {
    if (text.isEmpty()) {
      text = "{";
      return;
    }
    const auto at = static_cast<qsizetype>(pick(static_cast<int>(text.size())));
    switch (pick(6)) {
      case 0: text[at] = static_cast<char>(pick(256)); break;
      case 1: text.remove(at, 1 + pick(8)); break;
      case 2: text.truncate(at); break;
      case 3: text.insert(at, text.mid(pick(static_cast<int>(text.size())), 1 + pick(32))); break;
      case 4: {
        // Deep nesting, past the reader's limit now and then.
        const int depth = pick(2) == 0 ? pick(64) : Json::kMaxNestingDepth + pick(4);
        text.insert(at, QByteArray(depth, '[') + "1" + QByteArray(depth, ']'));
        break;
      }
      default: {
        static const char* const pieces[] = {"\"", "\\", "\\u0000", "\\ud800", ",", ":", "}", "]", "null", "-", "1e",
                                             "\xff", "\xc0\xaf"};
        text.insert(at, pieces[pick(static_cast<int>(std::size(pieces)))]);
        break;
      }
    }
  }

  std::mt19937_64 random_;
};

int usage(const char* program) {
  std::fprintf(stderr, "usage: %s [--seed N] [--iterations N] [--save-to DIR]\n", program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t seed = 1;
  long long iterations = 140'000;
  QString saveTo;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return usage(argv[0]);
    if (arg == "--seed")
      seed = std::strtoull(argv[++i], nullptr, 10);
    else if (arg == "--iterations")
      iterations = std::strtoll(argv[++i], nullptr, 10);
    else if (arg == "--save-to")
      saveTo = QString::fromLocal8Bit(argv[++i]);
    else
      return usage(argv[0]);
  }

  const std::vector<Sample> samples = loadSamples();
  Mutator mutator(seed);
  std::mt19937_64 choice(seed ^ 0x5eedULL);
  std::vector<long long> perReader(readers().size(), 0);
  QFile lastReply;
  if (!saveTo.isEmpty()) {
    QDir().mkpath(saveTo);
    lastReply.setFileName(QDir(saveTo).filePath(QStringLiteral("last-reply.json")));
    if (!lastReply.open(QIODevice::WriteOnly)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(lastReply.fileName()));
      return 2;
    }
  }
  for (long long n = 0; n < iterations; ++n) {
    // Each reader gets its share, however many samples it has.
    const std::size_t wanted = choice() % readers().size();
    std::vector<const Sample*> ofReader;
    for (const Sample& candidate : samples)
      if (candidate.reader == wanted) ofReader.push_back(&candidate);
    const Sample& sample = *ofReader[choice() % ofReader.size()];
    const QByteArray reply = mutator.mutate(sample.json);
    const Reader& reader = readers()[sample.reader];
    ++perReader[sample.reader];
    if (lastReply.isOpen()) {
      lastReply.resize(0);
      lastReply.seek(0);
      lastReply.write(reply);
      lastReply.flush();
    }
    std::string why;
    if (readsCleanly(reader, reply, &why)) continue;
    std::fprintf(stderr, "finding at iteration %lld (seed %llu), %s reader: %s\n", n,
                 static_cast<unsigned long long>(seed), reader.name, why.c_str());
    if (!saveTo.isEmpty()) {
      QFile out(QDir(saveTo).filePath(QStringLiteral("finding-%1-%2.json").arg(seed).arg(n)));
      if (out.open(QIODevice::WriteOnly)) out.write(reply);
    }
    return 1;
  }
  std::printf("%lld replies (seed %llu), no finding:", iterations, static_cast<unsigned long long>(seed));
  for (std::size_t i = 0; i < readers().size(); ++i) std::printf(" %s %lld;", readers()[i].name, perReader[i]);
  std::printf("\n");
  return 0;
}

#endif
