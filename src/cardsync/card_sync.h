// everdeck sync: the current card file and a directory of vCards made the
// same on both sides (sync_plan.h says what changes). The steps, in their
// order: the directory's files (new ones first), flushed to disk; the
// card file, through the merge's crash-safe commit; the identity file.
// A sync that ends between any two of them (a kill) leaves each file whole,
// and the next sync finds what was done and finishes the rest without a
// card lost or doubled.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/host_directory.h"
#include "cardsync/sync_plan.h"
#include "cardsync/vcard_cards.h"

namespace cardsync {

enum class SyncStep { VCardWritten, DirectoryWritten, CardFileWritten, IdentityFileWritten };

// For tests only: called after each step (VCardWritten after each file),
// so that a test can stop the sync between any two. Empty in the program.
extern std::function<void(SyncStep)> afterSyncStep;

struct SyncOutcome {
  SyncPlan plan;
  // Set when the sync changed nothing: why.
  std::optional<std::string> refusal;
  std::vector<std::string> notes;     // files left as they are, a damaged identity file
  std::vector<std::string> failures;  // changes to the directory that could not be made
};

// Syncs the current card file (open, its header loaded and its lines in
// `layout`, claimed by the caller) with `directory` (claimed as well).
SyncOutcome syncCardFile(const platform::HostDirectory& directory, const VCardLayout& layout, bool forceDelete);

}  // namespace cardsync
