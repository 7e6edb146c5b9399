/*
 * Holds the rules behind the studio's state: the voice table and its sample addresses, the texts
 * shown for labels and times, and the reading and writing of the voice-over history. A history is
 * read from one JSON array, then the journal's lines are merged into it, and the result is both a
 * list of entries and the array's new text. Damaged input is reported in the result and its text
 * kept, so one bad entry does not cost the others. Nothing here touches storage; the callers read
 * and write the texts.
 */
#include "quelva_ravureda/src/tools/ai/voice_gen_state.h"

#include <QMultiHash>
#include <QStringList>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace ravureda {

namespace {

// Counted in UTF-16 units, without the three dots added to a cut label.
constexpr int kVoiceGenLabelLength = 50;

// Shared by the whole program and replaced through setVoiceSamplesHost. It must not end in a
// slash, as voiceGenDemoUrl appends a path that begins with one.
QString voiceGenSamplesHostValue = QStringLiteral("https://cloud.google.com");

// The columns are the name, the gender, the Arabic name and the stem of the sample's file. The
// first row is also the fallback for an unknown name, so the order matters. The gender must be
// spelled exactly "Male" for isMale to hold.
const std::array<VoiceGenVoice, 30> kVoiceGenVoiceTable{{
    {"Achernar", "Female", "أحلام", "achernar"},
    {"Achird", "Male", "أشرف", "achird"},
    {"Algenib", "Male", "علي", "algenib"},
    {"Algieba", "Male", "عبد الله", "algieba"},
    {"Alnilam", "Male", "نور الدين", "alnilam"},
    // The service names Aoede's clip after another spelling.
    {"Aoede", "Female", "عائشة", "aoeda"},
    {"Autonoe", "Female", "أمينة", "autonoe"},
    {"Callirrhoe", "Female", "خديجة", "callirrhoe"},
    {"Charon", "Male", "شريف", "charon"},
    {"Despina", "Female", "دعاء", "despina"},
    {"Enceladus", "Male", "أنس", "enceladus"},
    {"Erinome", "Female", "لينا", "erinome"},
    {"Fenrir", "Male", "فارس", "fenrir"},
    {"Gacrux", "Female", "جمانة", "gacrux"},
    {"Iapetus", "Male", "يوسف", "iapetus"},
    {"Kore", "Female", "كريمة", "kore"},
    {"Laomedeia", "Female", "ليلى", "laomedeia"},
    {"Leda", "Female", "ليلى", "leda"},
    {"Orus", "Male", "عمر", "orus"},
    {"Pulcherrima", "Female", "جميلة", "pulcherrima"},
    {"Puck", "Male", "بكر", "puck"},
    {"Rasalgethi", "Male", "راشد", "rasalgethi"},
    {"Sadachbia", "Male", "سعد", "sadachbia"},
    {"Sadaltager", "Male", "سامي", "sadaltager"},
    {"Schedar", "Male", "شهاب", "schedar"},
    {"Sulafat", "Female", "سلمى", "sulafat"},
    {"Umbriel", "Male", "عبد الرحمن", "umbriel"},
    {"Vindemiatrix", "Female", "وفاء", "vindemiatrix"},
    {"Zephyr", "Female", "زينب", "zephyr"},
    {"Zubenelgenubi", "Male", "زياد", "zubenelgenubi"},
}};

// Throws for null and for a value of another type; the message names the key and ends up in the
// errors of the history being read.
QString voiceHistoryRequiredText(const quelva::Json& element, const char* key) {
  const quelva::Json value = element.value(QString::fromLatin1(key));
  if (!value.isString()) throw std::runtime_error(std::string("\"") + key + "\" must be a string");
  return value.toString();
}

std::optional<QString> voiceHistoryOptionalText(const quelva::Json& element, const char* key) {
  const quelva::Json value = element.value(QString::fromLatin1(key));
  if (value.isNull()) return std::nullopt;
  if (!value.isString()) throw std::runtime_error(std::string("\"") + key + "\" must be a string or null");
  return value.toString();
}

// Compares whole entries, not just the address. Elements that could not be read hold no entry and
// match nothing.
bool voiceHistoryHolds(const StoredVoiceHistory& stored, const AiVoiceHistoryEntry& entry) {
  return std::any_of(stored.entries.cbegin(), stored.entries.cend(),
                     [&](const std::optional<AiVoiceHistoryEntry>& held) { return held && *held == entry; });
}

// The stored array's text extended by `elements` (JSON texts): the array
// less its closing bracket, or a fresh one. The text is a megabyte after a
// few thousand voice-overs: it is looked at in place and copied once, into
// the result.
QString extendedVoiceHistoryText(const StoredVoiceHistory& stored, const QStringList& elements) {
  // Reuses the stored text as it stands, so elements that could not be read as entries stay in it.
  // [a,b] with c is cut to [a,b and becomes [a,b,c]. An unreadable or missing array starts afresh
  // from the opening bracket.
  QStringView base = stored.unreadable ? QStringView() : QStringView(stored.text).trimmed();
  if (base.endsWith(u']')) {
    base.chop(1);
    base = base.trimmed();
  } else {
    base = u"[";
  }
  // Room for the closing bracket and a comma before each element: an upper bound, so the text is
  // not allocated a second time.
  qsizetype length = base.size() + 2;
  for (const QString& element : elements) length += element.size() + 1;
  QString text;
  text.reserve(length);
  text.append(base);
  for (const QString& element : elements) {
    // The text ends in an opening bracket only while the array is empty, and then the first
    // element takes no comma.
    if (!text.endsWith(u'[')) text.append(u',');
    text.append(element);
  }
  text.append(u']');
  return text;
}

}  // namespace

QString voiceGenShortLabel(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return QStringLiteral("Voice");
  if (trimmed.size() <= kVoiceGenLabelLength) return trimmed;
  return trimmed.left(kVoiceGenLabelLength) + QStringLiteral("...");
}

// An estimate from time alone, not reported by the service: it rises evenly over 40 whole seconds
// to 0.95 and stays there, so the ring does not close before the request ends. 20 seconds give
// 0.475.
double voiceGenProgressPercentage(std::chrono::milliseconds elapsed) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
  return std::clamp(double(seconds) / 40.0 * 0.95, 0.0, 0.95);
}

// Drops the part of a second: 59999 ms read "59s" and 75000 ms "1m 15s". Minutes are not turned
// into hours, so an hour reads "60m 0s".
QString voiceGenFormatDuration(std::chrono::milliseconds elapsed) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
  if (seconds < 60) return QString::number(seconds) + u's';
  return QString::number(seconds / 60) + QStringLiteral("m ") + QString::number(seconds % 60) + u's';
}

// Writes all six keys, with null for an absent model or voice. voiceHistoryEntryFromJson reads the
// same names, so both must change together.
quelva::Json voiceHistoryEntryJson(const AiVoiceHistoryEntry& entry) {
  quelva::Json json = quelva::Json::object();
  json.set(QStringLiteral("audioUrl"), entry.audioUrl);
  json.set(QStringLiteral("text"), entry.text);
  json.set(QStringLiteral("modelId"), entry.modelId ? quelva::Json(*entry.modelId) : quelva::Json());
  json.set(QStringLiteral("voiceName"), entry.voiceName ? quelva::Json(*entry.voiceName) : quelva::Json());
  json.set(QStringLiteral("enhancedScript"), entry.enhancedScript);
  json.set(QStringLiteral("createdAt"), entry.createdAt.toLocal().toIso8601());
  return json;
}

// Throws at the first value that does not fit. The callers catch it for each element, so one bad
// entry does not stop the rest.
AiVoiceHistoryEntry voiceHistoryEntryFromJson(const quelva::Json& element) {
  if (!element.isObject()) throw std::runtime_error("an entry must be an object");
  AiVoiceHistoryEntry entry;
  entry.audioUrl = voiceHistoryRequiredText(element, "audioUrl");
  entry.text = voiceHistoryRequiredText(element, "text");
  entry.modelId = voiceHistoryOptionalText(element, "modelId");
  entry.voiceName = voiceHistoryOptionalText(element, "voiceName");
  const quelva::Json enhanced = element.value(QStringLiteral("enhancedScript"));
  if (!enhanced.isNull() && !enhanced.isBool()) throw std::runtime_error("\"enhancedScript\" must be a bool or null");
  // A null counts as not enhanced.
  entry.enhancedScript = enhanced.isBool() && enhanced.toBool();
  // A text with a zone reads as that instant; the screen shows local time.
  entry.createdAt = quelva::DateTime::parse(voiceHistoryRequiredText(element, "createdAt")).toLocal();
  return entry;
}

// No stored text gives an empty, readable history. A text that is no JSON, or no array, is marked
// unreadable and handed back in unreadableText so that the caller can keep it. Otherwise elements
// and entries run in parallel: an array of three with a bad second one gives three elements, an
// empty second entry and one error, "entry 1: ...".
StoredVoiceHistory readVoiceHistory(const std::optional<QString>& text) {
  StoredVoiceHistory stored;
  if (!text) return stored;
  quelva::Json array;
  try {
    array = quelva::Json::parse(*text);
  } catch (const std::exception& error) {
    stored.errors.append(QString::fromUtf8(error.what()));
  }
  if (!stored.errors.isEmpty() || !array.isArray()) {
    if (stored.errors.isEmpty()) stored.errors.append(QStringLiteral("the stored history is not a list"));
    stored.unreadable = true;
    stored.unreadableText = *text;
    return stored;
  }
  // The raw text is kept beside the parsed values because new entries are later appended to it
  // without writing the old ones anew.
  stored.text = *text;
  const qsizetype count = array.size();
  stored.elements.reserve(count);
  stored.entries.reserve(count);
  for (qsizetype i = 0; i < count; ++i) {
    quelva::Json element = array.at(i);
    try {
      stored.entries.append(voiceHistoryEntryFromJson(element));
    } catch (const std::exception& error) {
      // The empty entry holds the place, so that an index means the same element in both lists.
      stored.entries.append(std::nullopt);
      stored.errors.append(QStringLiteral("entry %1: %2").arg(i).arg(QString::fromUtf8(error.what())));
    }
    stored.elements.append(std::move(element));
  }
  return stored;
}

// The stored entries come first, then those of the visit that the stored history does not hold
// yet. An entry that was written before the read ended is in both lists and is shown once.
QList<AiVoiceHistoryEntry> visibleVoiceHistory(const StoredVoiceHistory& stored,
                                               const QList<AiVoiceHistoryEntry>& visit) {
  QList<AiVoiceHistoryEntry> shown;
  shown.reserve(stored.entries.size() + visit.size());
  for (const std::optional<AiVoiceHistoryEntry>& entry : stored.entries)
    if (entry) shown.append(*entry);
  for (const AiVoiceHistoryEntry& entry : visit)
    if (!voiceHistoryHolds(stored, entry)) shown.append(entry);
  return shown;
}

QByteArray voiceHistoryJournalLines(const QList<AiVoiceHistoryEntry>& entries) {
  QByteArray lines;
  for (const AiVoiceHistoryEntry& entry : entries) {
    // The break goes before the entry, not after it: when the last line of the journal was cut
    // short, the lines added next still begin on a line of their own.
    lines.append('\n');
    lines.append(voiceHistoryEntryJson(entry).dumpString().toUtf8());
  }
  return lines;
}

VoiceHistoryJournal readVoiceHistoryJournal(const QByteArray& bytes) {
  VoiceHistoryJournal journal;
  for (const QByteArray& line : bytes.split('\n')) {
    // The leading break of each entry makes an empty first line.
    if (line.trimmed().isEmpty()) continue;
    try {
      // Checks only that the line is JSON. Whether it is an entry is found out in
      // addVoiceHistoryJournal.
      journal.elements.append(quelva::Json::parse(line));
    } catch (const std::exception&) {
      // Collected in the journal's own form, a break before each line, so the lines can be written
      // back as they were.
      journal.unreadableLines.append('\n');
      journal.unreadableLines.append(line);
    }
  }
  return journal;
}

// Merges the journal into the history and returns whether anything was added; on false the history
// is untouched. What it already holds is skipped, so merging the same journal a second time adds
// nothing. Elements that are no valid entry are added too, with an error, rather than lost.
bool addVoiceHistoryJournal(StoredVoiceHistory& stored, const VoiceHistoryJournal& journal) {
  QList<quelva::Json> added;
  QList<std::optional<AiVoiceHistoryEntry>> addedEntries;
  QStringList errors;
  // The entries compared only where the addresses agree: a journal of
  // hundreds against a history of thousands.
  QMultiHash<QString, const AiVoiceHistoryEntry*> byAddress;
  // The hash points into stored.entries, so that list must not change until the loop over the
  // journal is done; new entries wait in lists of their own.
  byAddress.reserve(stored.entries.size());
  for (const std::optional<AiVoiceHistoryEntry>& entry : stored.entries)
    if (entry) byAddress.insert(entry->audioUrl, &*entry);
  const auto held = [&](const quelva::Json& element, const std::optional<AiVoiceHistoryEntry>& entry) {
    if (entry) {
      for (auto it = byAddress.constFind(entry->audioUrl); it != byAddress.cend() && it.key() == entry->audioUrl; ++it)
        if (**it == *entry) return true;
      // Catches an entry that stands twice in the journal itself.
      return std::find(addedEntries.cbegin(), addedEntries.cend(), entry) != addedEntries.cend();
    }
    // Without an entry to compare, the JSON values are compared as a whole.
    return stored.elements.contains(element) || added.contains(element);
  };
  for (const quelva::Json& element : journal.elements) {
    std::optional<AiVoiceHistoryEntry> entry;
    QString error;
    try {
      entry = voiceHistoryEntryFromJson(element);
    } catch (const std::exception& failure) {
      error = QString::fromUtf8(failure.what());
    }
    if (held(element, entry)) continue;
    // The number is the place the element will have in the merged array: with 5 stored and 2 added
    // before it, "entry 7".
    if (!entry) errors.append(QStringLiteral("entry %1: %2").arg(stored.elements.size() + added.size()).arg(error));
    added.append(element);
    addedEntries.append(std::move(entry));
  }
  if (added.isEmpty()) return false;
  // The reset comes before the new text is built, and it drops unreadableText and the old errors
  // as well. A caller that wants to keep them has to take them before this call.
  if (stored.unreadable) stored = StoredVoiceHistory{};
  QStringList texts;
  texts.reserve(added.size());
  for (const quelva::Json& element : added) texts.append(element.dumpString());
  stored.text = extendedVoiceHistoryText(stored, texts);
  stored.elements.append(added);
  stored.entries.append(addedEntries);
  stored.errors.append(errors);
  return true;
}

// Both parts have at least two digits: 65 seconds read "01:05" and 100 minutes "100:00". A
// negative position reads "00:00".
QString voiceGenFormatPosition(std::chrono::milliseconds position) {
  const qint64 seconds = std::max<qint64>(0, std::chrono::duration_cast<std::chrono::seconds>(position).count());
  return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Builds a file name without an ending from the first 30 characters of the script: "Hello, world!"
// becomes "Hello world". A blank script, or one with no character to keep, such as a purely Arabic
// one, takes the name made from nowMs.
QString voiceFileBaseName(const QString& text, qint64 nowMs) {
  const QString fallback = QStringLiteral("quelva_voice_") + QString::number(nowMs);
  const QString base = text.trimmed().left(30);
  if (base.isEmpty()) return fallback;
  QString kept;
  for (const QChar c : base) {
    const char16_t u = c.unicode();
    // Spelled out as ranges because QChar's own letter test also accepts letters outside ASCII.
    const bool ascii = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
    if (ascii || u == '_' || u == '-' || c.isSpace()) kept.append(c);
  }
  kept = kept.trimmed();
  return kept.isEmpty() ? fallback : kept;
}

bool VoiceGenVoice::isMale() const { return qstrcmp(gender, "Male") == 0; }

std::span<const VoiceGenVoice> voiceGenVoices() { return kVoiceGenVoiceTable; }

// Matches the exact spelling, case included. An unknown name gives the table's first voice, so
// there is always a voice to show; the reference stays valid for the whole run.
const VoiceGenVoice& voiceGenVoiceNamed(const QString& name) {
  for (const VoiceGenVoice& voice : kVoiceGenVoiceTable)
    if (name == QLatin1String(voice.name)) return voice;
  return kVoiceGenVoiceTable.front();
}

QString voiceGenShownName(const VoiceGenVoice& voice, bool arabic) {
  const QString arabicName = QString::fromUtf8(voice.arabicName);
  return arabic && !arabicName.isEmpty() ? arabicName : voice.nameText();
}

QString voiceGenDemoUrl(const QString& voiceName) {
  // A name outside the table falls back to its lower-case form; a known one takes the table's
  // stem, which differs for Aoede.
  QString stem = voiceName.toLower();
  for (const VoiceGenVoice& voice : kVoiceGenVoiceTable)
    if (voiceName == QLatin1String(voice.name)) stem = QString::fromLatin1(voice.sampleStem);
  return voiceSamplesHost() + QStringLiteral("/static/text-to-speech/docs/audio/chirp3-hd-") + stem +
         QStringLiteral(".wav");
}

QString voiceSamplesHost() { return voiceGenSamplesHostValue; }

// Takes effect with the next address built; those already handed out do not change.
void setVoiceSamplesHost(const QString& host) {
  QString value = host.trimmed();
  while (value.endsWith(u'/')) value.chop(1);
  voiceGenSamplesHostValue = value;
}

bool VoiceGenState::hasActiveTasks() const {
  return std::any_of(tasks.cbegin(), tasks.cend(),
                     [](const AiVoiceGenerationTaskEntry& task) { return task.status == VoiceGenerationTaskStatus::sending; });
}

// Walks the tasks from the last to the first, so the one appended last comes first, and leaves out
// those no longer sending.
QList<AiVoiceGenerationTaskEntry> VoiceGenState::activeTasksNewestFirst() const {
  QList<AiVoiceGenerationTaskEntry> active;
  for (auto it = tasks.crbegin(); it != tasks.crend(); ++it)
    if (it->status == VoiceGenerationTaskStatus::sending) active.append(*it);
  return active;
}

}  // namespace ravureda
