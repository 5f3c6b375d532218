// The contacts of vCards (vcard_reader.h): FN, or else N, the name; TEL,
// EMAIL and ADR with their types, an X-ABLabel of their group their label;
// ORG, TITLE, ROLE, BDAY, ANNIVERSARY, URL, NICKNAME and IMPP details; NOTE
// notes. Every other property (PHOTO, UID, REV, X-...) is passed over.
#pragma once

#include <string_view>
#include <vector>

#include "exchange/contact.h"
#include "exchange/text_conversion.h"
#include "exchange/vcard_reader.h"

namespace exchange {

// Each text is made card text as it is taken, its faults noted by
// `conversion`; the cards must outlast the contacts.
std::vector<Contact> vcardContacts(const std::vector<VCard>& cards, std::string_view input, TextConversion& conversion,
                                   TextStore& store);

}  // namespace exchange
