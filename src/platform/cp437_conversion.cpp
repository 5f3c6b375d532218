#include "platform/cp437_conversion.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/terminal/cp437.h"
#include "platform/utf8.h"

namespace platform {

namespace {

using icu::UnicodeString;
using Kind = Cp437Fault::Kind;

// ---- ICU's services, made when first needed ------------------------------

using NormalizerGetter = const icu::Normalizer2* (*)(UErrorCode&);

template <NormalizerGetter get>
const icu::Normalizer2& normalizer() {
  static const icu::Normalizer2* const instance = [] {
    UErrorCode status = U_ZERO_ERROR;
    return get(status);
  }();
  return *instance;
}

const icu::Normalizer2& nfc() { return normalizer<icu::Normalizer2::getNFCInstance>(); }
const icu::Normalizer2& nfd() { return normalizer<icu::Normalizer2::getNFDInstance>(); }
const icu::Normalizer2& nfkc() { return normalizer<icu::Normalizer2::getNFKCInstance>(); }

// A transliterator of ICU's, or none when its rules cannot be had.
const icu::Transliterator* transliterator(const char* id) {
  UErrorCode status = U_ZERO_ERROR;
  icu::Transliterator* made = icu::Transliterator::createInstance(id, UTRANS_FORWARD, status);
  if (U_FAILURE(status)) {
    delete made;
    return nullptr;
  }
  return made;
}

// Other scripts in Latin letters (Петрова→Petrova, 北京→běi jīng); making
// it takes tens of milliseconds, so only text that needs it does.
const icu::Transliterator* toLatin() {
  static const std::unique_ptr<const icu::Transliterator> instance(transliterator("Any-Latin"));
  return instance.get();
}

// Latin letters and signs in ASCII (ł→l, ø→o, ’→', “→").
const icu::Transliterator* toAscii() {
  static const std::unique_ptr<const icu::Transliterator> instance(transliterator("Latin-ASCII"));
  return instance.get();
}

// ---- Single characters ----------------------------------------------------

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

std::optional<std::uint8_t> cardByte(char32_t c) {
  if (isControl(c)) return std::nullopt;
  return terminal::unicodeToCp437(c);
}

// The text in code page 437 onto `out`, when the code page has each of its
// characters.
bool appendCardBytes(const UnicodeString& text, std::string& out) {
  const std::size_t before = out.size();
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    const std::optional<std::uint8_t> byte = cardByte(text.char32At(i));
    if (!byte) {
      out.resize(before);
      return false;
    }
    out += static_cast<char>(*byte);
  }
  return true;
}

struct NearestOf {
  char32_t character;
  const char* form;
};

// Where the rules of ICU give a form further away than the code page has:
// the Hungarian double acute reads as the diaeresis, and the euro sign has
// no letters in ICU's ASCII rules.
constexpr std::array<NearestOf, 5> OwnForms = {{
    {U'\u0151', "\x94"},  // ő ö
    {U'\u0150', "\x99"},  // Ő Ö
    {U'\u0171', "\x81"},  // ű ü
    {U'\u0170', "\x9A"},  // Ű Ü
    {U'\u20AC', "EUR"},
}};

// The letter with fewer of its accents, the most it can keep: ǘ→ü, ễ→ê,
// ř→r.
bool appendWithFewerMarks(char32_t c, std::string& out) {
  UErrorCode status = U_ZERO_ERROR;
  const UnicodeString decomposed = nfd().normalize(UnicodeString(static_cast<UChar32>(c)), status);
  if (U_FAILURE(status) || decomposed.countChar32() < 2) return false;
  const UChar32 base = decomposed.char32At(0);
  std::vector<UChar32> marks;
  for (int32_t i = decomposed.moveIndex32(0, 1); i < decomposed.length(); i = decomposed.moveIndex32(i, 1)) {
    marks.push_back(decomposed.char32At(i));
  }
  const std::size_t count = marks.size();
  // Every subset of the marks, the larger ones first (there are a few at most).
  for (std::size_t keep = count; keep-- > 0;) {
    for (unsigned subset = 0; subset < (1u << count); ++subset) {
      if (static_cast<std::size_t>(__builtin_popcount(subset)) != keep) continue;
      UnicodeString candidate(base);
      for (std::size_t m = 0; m < count; ++m) {
        if (subset & (1u << m)) candidate.append(marks[m]);
      }
      status = U_ZERO_ERROR;
      const UnicodeString composed = nfc().normalize(candidate, status);
      if (U_SUCCESS(status) && appendCardBytes(composed, out)) return true;
    }
  }
  return false;
}

bool appendThrough(const icu::Transliterator* rules, char32_t c, std::string& out) {
  if (rules == nullptr) return false;
  UnicodeString text(static_cast<UChar32>(c));
  rules->transliterate(text);
  if (text == UnicodeString(static_cast<UChar32>(c))) return false;
  if (text.isEmpty()) return u_charType(static_cast<UChar32>(c)) == U_FORMAT_CHAR;  // a soft hyphen, a joiner
  return appendCardBytes(text, out);
}

// The nearest form of a Latin letter or a sign that the code page lacks.
bool appendNearestOfCharacter(char32_t c, std::string& out) {
  for (const NearestOf& own : OwnForms) {
    if (own.character == c) {
      out += own.form;
      return true;
    }
  }
  UErrorCode status = U_ZERO_ERROR;
  const UnicodeString compatible = nfkc().normalize(UnicodeString(static_cast<UChar32>(c)), status);  // ™→TM
  if (U_SUCCESS(status) && compatible != UnicodeString(static_cast<UChar32>(c)) && appendCardBytes(compatible, out)) {
    return true;
  }
  return appendWithFewerMarks(c, out) || appendThrough(toAscii(), c, out);
}

// Each character of `text` as the code page has it, or its nearest form.
bool appendNearest(const UnicodeString& text, std::string& out) {
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    const UChar32 c = text.char32At(i);
    if (const std::optional<std::uint8_t> byte = cardByte(static_cast<char32_t>(c))) {
      out += static_cast<char>(*byte);
    } else if (isControl(static_cast<char32_t>(c)) || !appendNearestOfCharacter(static_cast<char32_t>(c), out)) {
      return false;
    }
  }
  return true;
}

// ---- Segments of text -----------------------------------------------------

// A character that NFC never joins to the one before it. Below U+0300
// (ASCII, Latin-1, most of Latin) every character is one.
bool startsSegment(char32_t c) { return c < 0x300 || nfc().hasBoundaryBefore(static_cast<UChar32>(c)); }

// A run of text that normalises on its own: a character and the marks
// that join it, in NFC.
struct Segment {
  std::size_t start = 0;
  std::size_t end = 0;
  UnicodeString text;  // in NFC
  std::optional<std::size_t> invalidAt;  // no UTF-8 there
};

Segment segmentAt(std::string_view utf8, std::size_t at) {
  Segment segment{at, at, {}, {}};
  while (segment.end < utf8.size()) {
    const Utf8Character character = decodeUtf8(utf8.substr(segment.end));
    if (character.length == 0) {
      segment.invalidAt = segment.end;
      break;
    }
    if (segment.end > at && startsSegment(character.codePoint)) break;
    segment.text.append(static_cast<UChar32>(character.codePoint));
    segment.end += character.length;
  }
  if (segment.text.length() > 1) {
    UErrorCode status = U_ZERO_ERROR;
    UnicodeString normalised = nfc().normalize(segment.text, status);
    if (U_SUCCESS(status)) segment.text = std::move(normalised);
  }
  return segment;
}

UScriptCode scriptOf(const UnicodeString& text) {
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(text.char32At(0), &status);
  return U_SUCCESS(status) ? script : USCRIPT_COMMON;
}

// A script whose words go to Latin letters as a whole: not Latin itself,
// and not the signs and marks that every script shares.
bool isOtherScript(UScriptCode script) {
  return script != USCRIPT_LATIN && script != USCRIPT_COMMON && script != USCRIPT_INHERITED;
}

bool isLetter(const UnicodeString& text) { return u_isalpha(text.char32At(0)) != 0; }

// Converts the text, segment by segment, keeping note of where the
// current word of another script began: a word of which a letter needs
// its nearest form is given Latin letters as a whole ("Θεσσαλονίκη" to
// "Thessaloníki", not "Θessaloníki" though the code page has a "Θ").
class Converter {
 public:
  Converter(std::string_view utf8, LackedCharacters lacked, std::string& out) : utf8_(utf8), lacked_(lacked), out_(out) {}

  Cp437Text run() {
    out_.clear();
    std::size_t at = 0;
    while (at < utf8_.size() && !result_.fault) at = step(at);
    return result_;
  }

 private:
  // Printable ASCII that no combining mark follows (a mark starts with a
  // byte of 0xCC or more) is itself.
  bool isPlainAt(std::size_t at) const {
    const auto c = static_cast<std::uint8_t>(utf8_[at]);
    return c >= 0x20 && c < 0x7F && (at + 1 == utf8_.size() || static_cast<std::uint8_t>(utf8_[at + 1]) < 0xCC);
  }

  std::size_t step(std::size_t at) {
    if (isPlainAt(at)) {
      out_ += utf8_[at];
      wordScript_ = USCRIPT_INVALID_CODE;
      return at + 1;
    }
    const Segment segment = segmentAt(utf8_, at);
    if (segment.text.isEmpty()) {
      fault(Kind::InvalidUtf8, *segment.invalidAt, 0);
      return at;
    }
    const char32_t first = static_cast<char32_t>(segment.text.char32At(0));
    if (isControl(first)) {
      fault(Kind::ControlCharacter, at, first);
      return at;
    }
    noteWord(segment, at);
    if (appendCardBytes(segment.text, out_)) return afterSegment(segment);
    if (lacked_ == LackedCharacters::Refuse) {
      fault(Kind::NotInCodePage, at, firstLacking(segment.text));
      return at;
    }
    return nearestRun(segment);
  }

  std::size_t afterSegment(const Segment& segment) {
    if (segment.invalidAt) fault(Kind::InvalidUtf8, *segment.invalidAt, 0);
    return segment.end;
  }

  void noteWord(const Segment& segment, std::size_t at) {
    const UScriptCode script = scriptOf(segment.text);
    if (!isOtherScript(script) || !isLetter(segment.text)) {
      if (script != USCRIPT_INHERITED) wordScript_ = USCRIPT_INVALID_CODE;
      return;
    }
    if (script == wordScript_) return;
    wordScript_ = script;
    wordAt_ = at;
    wordOut_ = out_.size();
  }

  static char32_t firstLacking(const UnicodeString& text) {
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
      if (!cardByte(static_cast<char32_t>(text.char32At(i)))) return static_cast<char32_t>(text.char32At(i));
    }
    return static_cast<char32_t>(text.char32At(0));
  }

  // The segments from the start of the word (or `lacking` itself) as long
  // as each lacks its byte or is a letter of the word's script, given their
  // nearest forms together, so that a transliteration sees whole words.
  std::size_t nearestRun(const Segment& lacking) {
    const bool inWord = wordScript_ != USCRIPT_INVALID_CODE && isOtherScript(scriptOf(lacking.text));
    const std::size_t start = inWord ? wordAt_ : lacking.start;
    if (inWord) out_.resize(wordOut_);
    std::vector<Segment> run;
    bool otherScript = false;
    std::size_t at = start;
    while (at < utf8_.size()) {
      if (isPlainAt(at)) break;
      Segment segment = segmentAt(utf8_, at);
      if (segment.text.isEmpty() || isControl(static_cast<char32_t>(segment.text.char32At(0)))) break;
      const UScriptCode script = scriptOf(segment.text);
      std::string ignored;
      const bool lacks = !appendCardBytes(segment.text, ignored);
      const bool sameWord = inWord && script == wordScript_ && isLetter(segment.text);
      if (!lacks && !sameWord && at > lacking.start) break;
      otherScript = otherScript || isOtherScript(script);
      at = segment.end;
      const bool invalidAfter = segment.invalidAt.has_value();
      run.push_back(std::move(segment));
      if (invalidAfter) break;
    }
    wordScript_ = USCRIPT_INVALID_CODE;
    result_.nearestForms = true;
    if (!(otherScript && appendInLatin(run))) appendEachNearest(run);
    return result_.fault ? at : afterSegment(run.back());
  }

  // The run through the transliteration to Latin letters as a whole.
  bool appendInLatin(const std::vector<Segment>& run) {
    const icu::Transliterator* rules = toLatin();
    if (rules == nullptr) return false;
    UnicodeString text;
    for (const Segment& segment : run) text.append(segment.text);
    rules->transliterate(text);
    const std::size_t before = out_.size();
    if (appendNearest(text, out_)) return true;
    out_.resize(before);
    return false;
  }

  // Each segment on its own; the first that has no nearest form is the
  // fault.
  void appendEachNearest(const std::vector<Segment>& run) {
    for (const Segment& segment : run) {
      if (appendNearest(segment.text, out_)) continue;
      UnicodeString latin = segment.text;
      if (const icu::Transliterator* rules = toLatin()) rules->transliterate(latin);
      if (latin != segment.text && appendNearest(latin, out_)) continue;
      fault(Kind::NoNearestForm, segment.start, firstWithoutNearestForm(segment.text));
      return;
    }
  }

  static char32_t firstWithoutNearestForm(const UnicodeString& text) {
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
      std::string ignored;
      if (!appendNearest(UnicodeString(text.char32At(i)), ignored)) return static_cast<char32_t>(text.char32At(i));
    }
    return static_cast<char32_t>(text.char32At(0));
  }

  void fault(Kind kind, std::size_t at, char32_t character) {
    if (!result_.fault) result_.fault = Cp437Fault{kind, at, character};
  }

  std::string_view utf8_;
  LackedCharacters lacked_;
  std::string& out_;
  Cp437Text result_;
  UScriptCode wordScript_ = USCRIPT_INVALID_CODE;
  std::size_t wordAt_ = 0;
  std::size_t wordOut_ = 0;
};

}  // namespace

Cp437Text toCp437(std::string_view utf8, LackedCharacters lacked, std::string& out) {
  return Converter(utf8, lacked, out).run();
}

}  // namespace platform
