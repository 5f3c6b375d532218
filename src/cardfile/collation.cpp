#include "cardfile/collation.h"

#include <algorithm>

#include "cardfile/outline.h"

namespace cardfile {

namespace {

// A line of at most 50 characters splits into at most 26 words: every word
// after the first is started by a blank or comma with a word character
// before it, except that the line may begin with a comma.
constexpr int MaxWords = MaxKeyLength / 2 + 1;

enum class CharacterClass : std::uint8_t { Word, Dropped, Blank, Comma };

// Dropped characters are taken out of a word and separate nothing.
constexpr std::array<CharacterClass, 256> CharacterClasses = [] {
  std::array<CharacterClass, 256> classes{};
  for (char c : std::string_view("!\"'()./:;?[]{}")) {
    classes[static_cast<std::uint8_t>(c)] = CharacterClass::Dropped;
  }
  classes[' '] = CharacterClass::Blank;
  classes[','] = CharacterClass::Comma;
  return classes;
}();

constexpr std::string_view ArticleWords[] = {"the", "a", "an"};
constexpr std::string_view LeadingNameWords[] = {"dr",    "mrs",  "ms",  "mr",  "miss",
                                                 "the",   "rev",  "fr",  "rabbi", "prof",
                                                 "hon",   "mme",  "mlle", "sen", "gov"};
constexpr std::string_view CompanySuffixWords[] = {"co",  "company",      "corp", "corporation",
                                                   "inc", "incorporated", "ltd",  "limited"};

CharacterClass classOf(char c) { return CharacterClasses[static_cast<std::uint8_t>(c)]; }

std::uint8_t folded(char c) {
  const auto byte = static_cast<std::uint8_t>(c);
  return byte >= 'a' && byte <= 'z' ? static_cast<std::uint8_t>(byte - 'a' + 'A') : byte;
}

bool sameWord(std::string_view word, std::string_view tableWord) {
  return word.size() == tableWord.size() && compareFolded(word, tableWord) == 0;
}

template <std::size_t N>
bool isOneOf(std::string_view word, const std::string_view (&table)[N]) {
  return std::any_of(std::begin(table), std::end(table),
                     [&](std::string_view entry) { return sameWord(word, entry); });
}

bool isJoiner(std::string_view word) {
  return (!word.empty() && word.front() == '&') || sameWord(word, "and");
}

// The words of a line, their characters kept in one buffer.
class Words {
 public:
  // Splits `line`, which holds a non-blank character; empty words are kept.
  explicit Words(std::string_view line) {
    words_[0] = {0, 0, false, 0, 0};
    const std::size_t first = line.find_first_not_of(' ');
    const std::size_t last = line.find_last_not_of(' ');
    bool skipping = false;  // right after a blank or a comma
    for (std::size_t i = first; i <= last; ++i) {
      const char c = line[i];
      const CharacterClass type = classOf(c);
      if (skipping && type != CharacterClass::Word) continue;  // the 16 separators
      skipping = false;
      Word& word = words_[count_ - 1];
      if (type == CharacterClass::Dropped) {
        if (c == '.' && word.length > 0) word.spelledEnd = static_cast<std::uint8_t>(i + 1);
        continue;
      }
      if (type == CharacterClass::Word) {
        if (word.length == 0) word.spelledStart = static_cast<std::uint8_t>(i);
        word.spelledEnd = static_cast<std::uint8_t>(i + 1);
        characters_[length_++] = c;
        ++word.length;
        continue;
      }
      startWord(type == CharacterClass::Comma);
      skipping = true;
    }
  }

  int count() const { return count_; }
  std::string_view operator[](int i) const {
    return {characters_.data() + words_[i].start, words_[i].length};
  }
  bool commaLed(int i) const { return words_[i].commaLed; }
  // Word i as the line spells it, from its first word character to its
  // last one or a full stop after it ("O'Brien", "Jr.").
  std::string_view spelled(std::string_view line, int i) const {
    return line.substr(words_[i].spelledStart, words_[i].spelledEnd - words_[i].spelledStart);
  }

 private:
  struct Word {
    std::uint8_t start;
    std::uint8_t length;
    bool commaLed;
    std::uint8_t spelledStart;  // in the line
    std::uint8_t spelledEnd;
  };

  void startWord(bool commaLed) {
    words_[count_++] = {static_cast<std::uint8_t>(length_), 0, commaLed, 0, 0};
  }

  // Filled as the line is split; nothing past length_ and count_ is read.
  std::array<char, MaxKeyLength> characters_;
  std::size_t length_ = 0;
  std::array<Word, MaxWords> words_;
  int count_ = 1;
};

// The words still in play while the Name rules set some of them aside.
class WordRun {
 public:
  explicit WordRun(const Words& words) : words_(words), count_(words.count()) {
    for (int i = 0; i < count_; ++i) kept_[i] = static_cast<std::uint8_t>(i);
  }
  int count() const { return count_; }
  std::string_view operator[](int i) const { return words_[kept_[i]]; }
  int indexOf(int i) const { return kept_[i]; }
  // Sets word i aside; gives its index among all the words.
  int take(int i) {
    const int index = kept_[i];
    std::copy(kept_.begin() + i + 1, kept_.begin() + count_, kept_.begin() + i);
    --count_;
    return index;
  }

 private:
  const Words& words_;
  std::array<std::uint8_t, MaxWords> kept_;  // indices into words_, in line order
  int count_;
};

template <typename WordList>
void appendWords(KeyText& key, const WordList& words, int from, int to) {
  for (int i = from; i <= to; ++i) key.append(words[i]);
}

SortKey subjectKey(const Words& words) {
  SortKey key;
  appendWords(key.primary, words, 0, words.count() - 1);
  return key;
}

SortKey modifiedSubjectKey(const Words& words) {
  if (!isOneOf(words[0], ArticleWords)) return subjectKey(words);
  SortKey key;
  appendWords(key.primary, words, 1, words.count() - 1);
  key.secondary.append(words[0]);
  return key;
}

// The part each word plays under the Name rules, as indices into the words.
struct NameRoles {
  int family = -1;  // the word the card sorts by
  std::array<std::uint8_t, MaxWords> given{};  // the other words it keeps, in line order
  int givenCount = 0;
  int leading = -1;  // a title set aside ("Dr", "The")
  int joiner = -1;   // "&" or "and" in a company's name
  int suffix = -1;   // a company suffix or a word after a last comma

  void addGiven(int index) { given[givenCount++] = static_cast<std::uint8_t>(index); }
};

// Nothing when the line names no one: only a leading word, a joiner and a
// suffix ("The Company", "Mr Inc").
std::optional<NameRoles> nameRoles(const Words& words) {
  NameRoles roles;
  if (words.commaLed(1)) {  // "Fairfax, Martha"
    roles.family = 0;
    for (int i = 1; i < words.count(); ++i) roles.addGiven(i);
    return roles;
  }
  const int last = words.count() - 1;
  const bool companySuffix = !words.commaLed(last) && isOneOf(words[last], CompanySuffixWords);
  WordRun run(words);
  if (companySuffix) {
    for (int i = 0; i < run.count(); ++i) {
      if (isJoiner(run[i])) {
        roles.joiner = run.take(i);
        break;
      }
    }
  }
  if (companySuffix || words.commaLed(last)) roles.suffix = run.take(run.count() - 1);
  if (run.count() > 0 && isOneOf(run[0], LeadingNameWords)) roles.leading = run.take(0);
  if (run.count() == 0) return std::nullopt;
  roles.family = run.indexOf(run.count() - 1);
  for (int i = 0; i < run.count() - 1; ++i) roles.addGiven(run.indexOf(i));
  return roles;
}

void appendWord(KeyText& key, const Words& words, int index) {
  if (index >= 0) key.append(words[index]);
}

// The primary key is the family word; the secondary key holds the given
// words, then the leading word, the joiner and the suffix.
SortKey nameKey(const Words& words) {
  const std::optional<NameRoles> roles = nameRoles(words);
  if (!roles) return subjectKey(words);  // sorts by all its words, as in a Subject file
  SortKey key;
  key.primary.append(words[roles->family]);
  for (int i = 0; i < roles->givenCount; ++i) key.secondary.append(words[roles->given[i]]);
  appendWord(key.secondary, words, roles->leading);
  appendWord(key.secondary, words, roles->joiner);
  appendWord(key.secondary, words, roles->suffix);
  return key;
}

// The line up to its NUL, at most MaxKeyLength characters.
std::string_view keyedPart(std::string_view line) {
  return line.substr(0, std::min(line.find('\0'), static_cast<std::size_t>(MaxKeyLength)));
}

bool isBlankLine(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

void KeyText::append(std::string_view text) {
  const std::size_t count = std::min(text.size(), bytes_.size() - length_);
  std::copy_n(text.data(), count, bytes_.data() + length_);
  length_ += count;
}

std::optional<SortKey> buildSortKey(std::string_view line, std::uint8_t fileType) {
  line = keyedPart(line);
  if (isBlankLine(line)) return std::nullopt;
  const Words words(line);
  if (words.count() == 1) return subjectKey(words);
  switch (static_cast<FileType>(fileType)) {
    case FileType::Subject:
      return subjectKey(words);
    case FileType::ModifiedSubject:
      return modifiedSubjectKey(words);
    default:  // Name, and Basic and unknown type bytes alike
      return nameKey(words);
  }
}

std::optional<NameParts> nameParts(std::string_view line) {
  line = keyedPart(line);
  if (isBlankLine(line)) return std::nullopt;
  const Words words(line);
  if (words.count() == 1) return NameParts{words.spelled(line, 0), {}, {}, {}};
  const std::optional<NameRoles> roles = nameRoles(words);
  if (!roles) return std::nullopt;
  const auto spelled = [&](int index) { return index >= 0 ? words.spelled(line, index) : std::string_view(); };
  NameParts parts{spelled(roles->family), {}, spelled(roles->leading), spelled(roles->suffix)};
  for (int i = 0; i < roles->givenCount; ++i) parts.given.push_back(spelled(roles->given[i]));
  return parts;
}

int compareFolded(std::string_view first, std::string_view second) {
  const std::size_t length = std::max(first.size(), second.size());
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint8_t a = i < first.size() ? folded(first[i]) : 0;
    const std::uint8_t b = i < second.size() ? folded(second[i]) : 0;
    if (a != b) return static_cast<std::int8_t>(static_cast<std::uint8_t>(a - b));
  }
  return 0;
}

int compareSortKeys(const SortKey& first, const SortKey& second) {
  const int primary = compareFolded(first.primary.view(), second.primary.view());
  return primary != 0 ? primary : compareFolded(first.secondary.view(), second.secondary.view());
}

int compareCardKeys(const std::optional<SortKey>& first, const std::optional<SortKey>& second) {
  if (first && second) return compareSortKeys(*first, *second);
  if (first) return -1;
  if (second) return 1;
  return 0;
}

std::string_view firstLine(std::span<const std::uint8_t> record, int lineBytes) {
  return storedLine(record, 0, lineBytes);
}

std::optional<SortKey> cardSortKey(std::span<const std::uint8_t> record, int lineBytes, std::uint8_t fileType) {
  return buildSortKey(firstLine(record, lineBytes), fileType);
}

int compareCards(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second,
                 int lineBytes, std::uint8_t fileType) {
  return compareCardKeys(cardSortKey(first, lineBytes, fileType), cardSortKey(second, lineBytes, fileType));
}

}  // namespace cardfile
