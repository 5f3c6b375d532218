// One session per card file: this session's claim on the loaded card file
// (cardFile.claim, see platform/file_claim.h) is on the file itself, so it
// holds under every name of the file, and it moves to each new version of
// the card file before that version takes the file's name.
#pragma once

#include <string>

#include "platform/dos.h"
#include "platform/file_claim.h"

namespace cardfile {

enum class ClaimOutcome {
  Kept,     // the session held the file already (or the system cannot tell files apart)
  Taken,    // the claim moved to the open file from the file held before
  Refused,  // another session holds it; the claim stayed where it was
};

// Claims the open card file (cardFile.handle).
ClaimOutcome claimOpenCardFile();

// The claim of a new version of the card file, open as `newVersion`, taken
// before it replaces the card file under its name, so that there is no
// moment in which another session could load it. Ends the program ("Cannot
// open utility file") when another session holds the new file.
platform::FileClaim claimNewVersion(platform::dos::Handle newVersion);

// True when another session holds the file under the DOS name `name`, by
// any of its names, so that it must not be written over under it.
bool isHeldByAnotherSession(const std::string& name);

// What every refusal of a file another session holds says:
// "C:\PHONE.EDK is open in another Everdeck."
std::string heldElsewhereText(const std::string& name);

}  // namespace cardfile
