// Export: every card of the loaded card file in UTF-8, as CSV, JSON,
// vCard or text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "exchange/card_writer.h"
#include <string_view>

namespace exchange {

enum class ExportFormat { Csv, Json, VCard, Text };

// The layout of the loaded card file, and a writer of a format for it
// (which keeps a reference to the layout).
ExportLayout loadedLayout();
std::unique_ptr<CardWriter> makeWriter(ExportFormat format, const ExportLayout& layout);

// Which cards a writer gets: a record of the loaded file.
using CardFilter = std::function<bool(std::span<const std::uint8_t> record)>;

// Writes the cards of cardfile::cardFile, whose header is loaded, that
// `filter` takes (every card without one) through `writer` to `out`, in
// the file's order, card N with uids[N] when `uids` is not empty. The
// number of cards written, or nothing when a write failed (errno says
// why); a read that fails ends the program with "Cannot read data file".
std::optional<std::int32_t> writeCards(CardWriter& writer, std::FILE* out, const CardFilter& filter = {},
                                       std::span<const std::string> uids = {});

// Writes the cards of cardfile::cardFile, whose header is loaded, to `out`,
// in the file's order. False when a write failed (errno says why); a read
// that fails ends the program with "Cannot read data file".
bool exportCards(ExportFormat format, std::FILE* out);

// A line of a record as export takes it: its character slots up to a NUL,
// without the blanks at its end.
std::string_view lineText(const std::uint8_t* line, int lineBytes);

}  // namespace exchange
