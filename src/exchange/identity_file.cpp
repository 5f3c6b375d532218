/*
 * Reads and writes the tab-separated text that ties cards to their UIDs, and works out the UIDs of
 * a set of cards from it. Loading takes the whole file into memory and parses it line by line,
 * keeping the lines it can read and marking the result damaged for the others. identityText and
 * storeIdentityFile are the way back; the order of fields written there must stay the one that
 * readDirectory and readCard expect.
 */
#include "exchange/identity_file.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "cardfile/commit.h"
#include "console/notices.h"
#include "platform/dos.h"
#include "platform/dos/replace.h"
#include "platform/utility_files.h"

namespace exchange {

namespace {

namespace dos = platform::dos;

constexpr std::string_view FirstLine = "Everdeck identities 1";
constexpr std::string_view DirectoryTag = "directory";
constexpr std::string_view CardTag = "card";
// Both counts include the tag, which is field 0.
constexpr std::size_t CardFields = 11;
constexpr std::size_t DirectoryFields = 4;

// The name the identity file's utility file asks for.
std::string identityUtilityFileName(const std::string& cardFileName) {
  return dos::withExtension(cardFileName, ".U$$");
}

// Takes an unsigned char because a plain char may be signed: the bytes of UTF-8 letters would then
// be negative, pass as below 0x20 and be escaped.
bool needsEscape(unsigned char c) { return c < 0x20 || c == 0x7F || c == '%'; }

void appendField(std::string& line, std::string_view field) {
  // The tab goes before the field, so a line starts with its bare tag and ends without a tab.
  line += '\t';
  for (const char c : field) {
    if (!needsEscape(static_cast<unsigned char>(c))) {
      line += c;
      continue;
    }
    line += '%';
    // Always two digits, as unescaped expects: a tab becomes %09, a percent sign %25.
    line += "0123456789ABCDEF"[static_cast<unsigned char>(c) >> 4];
    line += "0123456789ABCDEF"[static_cast<unsigned char>(c) & 0xF];
  }
}

std::optional<std::string> unescaped(std::string_view field) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '%') {
      text += field[i];
      continue;
    }
    unsigned value = 0;
    // Both digits must be there: in "ab%4" i is 2 and the size 4, and 5 > 4 refuses the field.
    if (i + 3 > field.size()) return std::nullopt;
    const auto [end, error] = std::from_chars(field.data() + i + 1, field.data() + i + 3, value, 16);
    if (error != std::errc() || end != field.data() + i + 3) return std::nullopt;
    text += static_cast<char>(value);
    // The loop's own step passes over the third character of the escape.
    i += 2;
  }
  return text;
}

template <typename Number>
std::optional<Number> numberOf(std::string_view field) {
  Number value{};
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The whole field must be the number: an empty field, trailing characters or a value out of the
  // type's range give nothing.
  if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return value;
}

std::vector<std::string_view> fieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t tab = line.find('\t');
    // An empty line still gives one empty field, so fields[0] exists for every line. Empty fields
    // are kept: "card", two tabs and "x" give three fields, the middle one empty.
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

bool readDirectory(const std::vector<std::string_view>& fields, IdentityFile& into) {
  if (fields.size() != DirectoryFields) return false;
  const auto directory = unescaped(fields[1]);
  const auto device = numberOf<std::uint64_t>(fields[2]);
  const auto inode = numberOf<std::uint64_t>(fields[3]);
  // All three values are checked before the first is stored, so a bad line leaves `into` as it
  // was.
  if (!directory || !device || !inode) return false;
  into.directory = *directory;
  into.directoryDevice = *device;
  into.directoryInode = *inode;
  return true;
}

std::optional<KnownCard> readCard(const std::vector<std::string_view>& fields) {
  if (fields.size() != CardFields) return std::nullopt;
  const auto uid = unescaped(fields[1]);
  const auto file = unescaped(fields[2]);
  const auto record = fingerprintFromHex(fields[3]);
  const auto key = fingerprintFromHex(fields[4]);
  const auto rest = fingerprintFromHex(fields[5]);
  const auto vcard = fingerprintFromHex(fields[6]);
  const auto size = numberOf<std::int64_t>(fields[7]);
  const auto modified = numberOf<std::int64_t>(fields[8]);
  const auto changed = numberOf<std::int64_t>(fields[9]);
  const auto inode = numberOf<std::uint64_t>(fields[10]);
  // A card without a UID or a file name is refused, but a print of all zeros, the empty one, is
  // taken.
  if (!uid || uid->empty() || !file || file->empty() || !record || !key || !rest || !vcard || !size ||
      !modified || !changed || !inode) {
    return std::nullopt;
  }
  return KnownCard{*uid, {*record, *key, *rest}, *file, *vcard, {*size, *modified, *changed, *inode}};
}

void parseIdentities(std::string_view text, LoadedIdentities& loaded) {
  const std::size_t end = text.find('\n');
  // Must match exactly; under another first line nothing is parsed, as the fields could mean
  // something else.
  if (text.substr(0, end) != FirstLine) {
    loaded.damaged = true;
    return;
  }
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  while (!text.empty()) {
    const std::size_t lineEnd = text.find('\n');
    const std::string_view line = text.substr(0, lineEnd);
    text.remove_prefix(lineEnd == std::string_view::npos ? text.size() : lineEnd + 1);
    const std::vector<std::string_view> fields = fieldsOf(line);
    bool read = false;
    if (fields[0] == DirectoryTag) {
      read = readDirectory(fields, loaded.identities);
    } else if (fields[0] == CardTag) {
      if (std::optional<KnownCard> card = readCard(fields)) {
        loaded.identities.cards.push_back(std::move(*card));
        read = true;
      }
    }
    // Once set, the mark stays. An unknown tag, a malformed line or an empty one sets it, and
    // reading goes on with the next line.
    loaded.damaged = loaded.damaged || !read;
  }
}

std::optional<std::string> readWhole(const std::string& name) {
  const dos::Handle handle = dos::openRead(name);
  if (handle == 0) return std::nullopt;
  const std::int32_t length = dos::fileLength(handle);
  std::string text(length < 0 ? 0 : static_cast<std::size_t>(length), '\0');
  // A short read counts as a failure. The result is judged only after the handle is closed, so
  // that no path leaves it open.
  const bool read = length >= 0 && dos::readBytes(handle, text.data(), length) == length;
  dos::closeFile(handle);
  if (!read) return std::nullopt;
  return text;
}

void writeOrFail(dos::Handle handle, std::string_view text) {
  // writeUtilityOrFail takes its size as an int, so the text goes out in pieces of 1 MiB: 2.5 MiB
  // takes three calls.
  constexpr std::size_t Piece = 1 << 20;
  for (std::size_t at = 0; at < text.size(); at += Piece) {
    const std::string_view piece = text.substr(at, Piece);
    cardfile::writeUtilityOrFail(handle, reinterpret_cast<const std::uint8_t*>(piece.data()),
                                 static_cast<int>(piece.size()));
  }
}

}  // namespace

std::string identityFileName(const std::string& cardFileName) { return dos::withExtension(cardFileName, ".UID"); }

LoadedIdentities loadIdentityFile(const std::string& cardFileName) {
  LoadedIdentities loaded;
  const std::string name = identityFileName(cardFileName);
  std::optional<std::string> text = readWhole(name);
  if (!text) {
    // No file is the normal state before a first sync; one that exists but cannot be read counts
    // as damaged.
    loaded.damaged = dos::nameStatus(name) != dos::NameStatus::Missing;
    return loaded;
  }
  loaded.text = std::move(*text);
  parseIdentities(loaded.text, loaded);
  return loaded;
}

std::vector<std::string> uidsOfCards(const std::string& cardFileName, std::span<const CardPrint> cards,
                                     const IdentityFile& identities) {
  // The two lists run in step: entry i of each belongs to the same known card.
  std::vector<CardPrint> knownPrints;
  std::vector<std::string> knownUids;
  for (const KnownCard& known : identities.cards) {
    knownPrints.push_back(known.card);
    knownUids.push_back(known.uid);
  }
  return cardUids(dos::splitPath(cardFileName).base, cards, matchCards(cards, knownPrints), knownUids);
}

std::string identityText(const IdentityFile& identities) {
  std::string text(FirstLine);
  text += '\n';
  text += DirectoryTag;
  appendField(text, identities.directory);
  text += '\t' + std::to_string(identities.directoryDevice) + '\t' + std::to_string(identities.directoryInode) + '\n';
  for (const KnownCard& card : identities.cards) {
    text += CardTag;
    appendField(text, card.uid);
    appendField(text, card.file);
    // Together with the tag, UID and file name before them, these four prints, three stamp numbers
    // and the inode make the 11 fields of CardFields.
    for (const Fingerprint* print : {&card.card.record, &card.card.key, &card.card.rest, &card.vcard}) {
      text += '\t' + hexText(*print);
    }
    for (const std::int64_t number : {card.stamp.size, card.stamp.modifiedNs, card.stamp.changedNs}) {
      text += '\t' + std::to_string(number);
    }
    text += '\t' + std::to_string(card.stamp.inode) + '\n';
  }
  return text;
}

void storeIdentityFile(const std::string& cardFileName, const std::string& text) {
  const dos::NewUtilityFile utility = cardfile::createUtilityOrFail(identityUtilityFileName(cardFileName));
  writeOrFail(utility.handle, text);
  // Flushed before the rename, so that the final name never stands for contents not yet on disk.
  if (!dos::flushToDisk(utility.handle)) console::fatalError(console::CannotWriteUtilityFile);
  dos::closeFile(utility.handle);
  // Takes the name the utility file really got, which need not be the one asked for.
  if (!dos::replaceAtomically(utility.name, identityFileName(cardFileName))) {
    console::fatalError(console::CannotWriteUtilityFile);
  }
}

}  // namespace exchange
