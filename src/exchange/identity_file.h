// The identity file: what a card file's cards are known as outside the
// program, kept beside the card file (NAME.UID), since the card file's own
// bytes hold no identity. It says, for each card of the last sync, its UID,
// its fingerprints as it was then, and its vCard in the directory it was
// synced with (the file's name, its contents' fingerprint and the file's
// stamp, which tells an unchanged file without reading it). An export
// takes the UIDs from it; the sync reads and writes it.
//
// The text: a first line "Everdeck identities 1", a line "directory",
// then a line "card" per card, fields separated by tabs, a field's %, tab,
// line breaks and other control characters written as %XX.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "exchange/card_identity.h"
#include "platform/host_directory.h"

namespace exchange {

struct KnownCard {
  std::string uid;
  CardPrint card;       // the card as it was at the last sync
  std::string file;     // its vCard's file name in the directory
  Fingerprint vcard;    // that file's contents then
  platform::FileStamp stamp;  // and its stamp
};

struct IdentityFile {
  std::string directory;  // the host directory synced with
  std::uint64_t directoryDevice = 0;
  std::uint64_t directoryInode = 0;
  std::vector<KnownCard> cards;
};

struct LoadedIdentities {
  IdentityFile identities;
  std::string text;      // the file as read, so that an unchanged one is not written again
  bool damaged = false;  // something in it could not be read and was left out
};

// NAME.UID beside the card file NAME.EDK (DOS names).
std::string identityFileName(const std::string& cardFileName);

// The identity file of a card file; none known when there is none.
LoadedIdentities loadIdentityFile(const std::string& cardFileName);

// The UIDs of the cards whose prints are `cards` (in file order), as the
// identity file knows them or derived (cardUids).
std::vector<std::string> uidsOfCards(const std::string& cardFileName, std::span<const CardPrint> cards,
                                     const IdentityFile& identities);

std::string identityText(const IdentityFile& identities);

// Writes the identity file as the card file is written: into a utility
// file of this run (NAME.U$$ when that name is free), flushed to disk, then
// renamed over NAME.UID in one step. Failures to write end the program as
// for the card file's utility file.
void storeIdentityFile(const std::string& cardFileName, const std::string& text);

}  // namespace exchange
