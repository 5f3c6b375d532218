// Writes the bundled sample card files into a directory:
//   make_samples DIRECTORY
// PHONE.EDK is a Name file with the sixteen-line outline of a new file;
// BOOKS.EDK is a Subject file with a narrower, shorter card. The cards of
// each stand in the order of the file's type.
//   make_samples --names COUNT DIRECTORY
// writes NAMES.EDK instead, a Name file of COUNT made-up people for tests
// on large files: "Ann Aaaa", "Ann Aaap", ... by last name, in file order.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "cardfile/collation.h"
#include "cardfile/outline.h"

namespace {

using Lines = std::vector<std::string>;

// Each inner list gives the texts of one card from its top line down, so a text's position picks
// its line. The empty strings hold places: Siobhan Gallagher has no first number, and without the
// "" before it her second number would move up a line. The list itself need not be in file order
// (Alvarez stands near the end), because writeFile sorts the built records.
const std::vector<Lines> PhoneCards = {
    {"Dr. Amelia Hartwell", "14 Larkspur Lane", "Bristol BS8 1QU", "", "", "", "0117 496 0021", "0117 496 0188", "Cardiologist; prefers calls after 4"},
    {"Benjamin O'Rourke", "7 Quayside", "Cork", "Ireland", "", "", "+353 21 490 1122", "", "Sailing club treasurer"},
    {"The Blue Heron Inn", "Riverside Road", "Henley-on-Thames", "", "", "", "01491 570 334", "", "Booked for the spring reunion"},
    {"Carla Mendes", "Rua das Flores 88", "Porto", "Portugal", "", "", "+351 22 339 4410", "+351 91 555 0193", "Translator (Portuguese, Spanish)"},
    {"Chen, Wei", "Flat 3, 22 Albion Street", "Leeds LS1 6AG", "", "", "", "0113 243 7781", "", "Accountant - tax return in March"},
    {"Mr. Daniel Abernathy", "901 Elm Street", "Springfield, IL 62704", "", "", "", "217 555 0142", "217 555 0177", "Cousin; birthday 12 June"},
    {"Eastgate Garage Ltd", "Unit 4, Eastgate Trading Estate", "Norwich NR3 1XL", "", "", "", "01603 611 209", "", "MOT due every October"},
    {"Fatima Zahra El Idrissi", "12 Boulevard Anfa", "Casablanca", "Morocco", "", "", "+212 522 26 14 30", "", "Met at the Lyon conference"},
    {"Gallagher, Siobhan", "3 Harbour View", "Galway", "", "", "", "", "+353 91 562 880", "Piano teacher for the children"},
    {"Hans-Peter Vogel", "Lindenstrasse 5", "80331 Munich", "Germany", "", "", "+49 89 2180 3344", "", "Supplier of clock parts"},
    {"Ingrid Solberg", "Storgata 17", "0155 Oslo", "Norway", "", "", "", "+47 22 41 75 90", "Old school friend"},
    {"Jacobs & Partners Inc.", "200 Market Street, Suite 14", "Philadelphia, PA 19106", "", "", "", "215 555 0110", "", "Solicitors for the house sale"},
    {"Prof. Kenji Watanabe", "Dept. of Botany", "Kyoto University", "Japan", "", "", "+81 75 753 4111", "", "Seed exchange every autumn"},
    {"Laura Bianchi", "Via Garibaldi 41", "10122 Turin", "Italy", "", "", "", "+39 011 561 2203", "Sister-in-law"},
    {"McAllister, Fiona", "The Old Rectory", "Pitlochry PH16 5AB", "", "", "", "01796 472 116", "01796 473 020", "Holiday cottage owner"},
    {"Nadia Petrova", "ul. Tverskaya 9, kv. 40", "Moscow 125009", "Russia", "", "", "", "+7 495 629 1183", "Chess correspondence"},
    {"Olumide Adeyemi", "5 Marina Road", "Lagos", "Nigeria", "", "", "+234 1 263 0094", "", "Export agent"},
    {"Mrs. Patricia Quinlan", "28 Rowan Crescent", "Canterbury CT1 3JQ", "", "", "", "", "01227 452 981", "Neighbour at the old house"},
    {"Quentin Harcourt", "Harcourt Antiques", "Bath BA1 2QH", "", "", "", "01225 310 447", "", "Restores longcase clocks"},
    {"Rosa Delgado", "Calle Mayor 12", "28013 Madrid", "Spain", "", "", "+34 91 366 4012", "+34 91 548 0026", "Flamenco school"},
    {"Samuel Okafor", "44 Grove Park", "London SE5 8LE", "", "", "", "020 7946 0318", "020 7946 0775", "Football on Sundays"},
    {"The Tidewater Trust", "Harbour Office", "Whitby YO21 3PU", "", "", "", "01947 602 674", "", "Volunteer rota - first Saturday"},
    {"Ursula Brandt", "Am Markt 3", "04109 Leipzig", "Germany", "", "", "", "+49 341 960 5521", "Choir director"},
    {"Victor Lindqvist", "Drottninggatan 71", "111 36 Stockholm", "Sweden", "", "", "+46 8 411 2290", "", "Printer and bookbinder"},
    {"Dr. Wendy Ashcombe", "Park Lane Surgery", "Exeter EX4 6PX", "", "", "", "01392 271 300", "", "Family doctor"},
    {"Xavier Dupont", "14 rue de la Paix", "75002 Paris", "France", "", "", "+33 1 42 61 55 20", "", "Wine merchant"},
    {"Yasmin Farouk", "9 Nile Corniche", "Cairo", "Egypt", "", "", "", "+20 2 2579 6612", "Egyptology society"},
    {"Zimmermann, Otto", "Bahnhofstrasse 22", "8001 Zurich", "Switzerland", "", "", "+41 44 211 4877", "", "Watchmaker"},
    {"Alvarez Brothers Co.", "310 Harbor Blvd", "San Diego, CA 92101", "", "", "", "619 555 0134", "", "Boat repairs"},
    {"Eleanor Whitfield", "Flat 9, Mill House", "Cambridge CB2 1RT", "", "", "", "", "01223 350 672", "Book club, second Tuesday"},
    {"George Papadopoulos", "Odos Ermou 56", "Athens 105 63", "Greece", "", "", "+30 21 0322 4478", "", "Olive oil by the case"},
    {"Helen Strickland", "12 Orchard Close", "York YO24 1DQ", "", "", "", "01904 625 118", "01904 628 904", "Garden club secretary"},
};

// The texts follow the order of the labels set in main: title, author, year, shelf, notes. A card
// without a note simply stops after the shelf, since nothing follows that would need its place
// held.
const std::vector<Lines> BookCards = {
    {"The Art of Clockmaking", "H. Redfern", "1961", "Workshop shelf", "Lent to Quentin"},
    {"Birds of the Estuary", "M. Corrigan", "1979", "Hall bookcase"},
    {"A Concise History of Portugal", "J. Almeida", "1984", "Study, top shelf"},
    {"Gardening on Chalk", "P. Whitcombe", "1972", "Shed"},
    {"An Introduction to Botany", "K. Watanabe", "1980", "Study", "Signed copy"},
    {"Knots for Sailors", "B. Tremlett", "1968", "Boat locker"},
    {"The Lighthouse Keepers", "E. Marlow", "1955", "Bedroom"},
    {"Maps and Mapmakers", "R. Ashdown", "1977", "Hall bookcase"},
    {"Night Skies of the North", "I. Solheim", "1983", "Study"},
    {"Old Roads of England", "T. Banbury", "1963", "Hall bookcase"},
    {"Piano Pieces for Beginners", "S. Gallagher", "1986", "Music room"},
    {"The Quiet Harbour", "F. McAllister", "1981", "Bedroom", "Gift from Fiona"},
    {"Recipes from the Riviera", "L. Bianchi", "1985", "Kitchen"},
    {"Stars, Tides and Time", "A. Penhallow", "1970", "Study"},
    {"Twelve Winter Walks", "H. Strickland", "1987", "Hall bookcase"},
    {"Understanding Wine", "X. Dupont", "1982", "Dining room"},
    {"Voyages of the Spice Ships", "C. Mendes", "1976", "Study, top shelf"},
    {"Woodwork for the Home", "D. Abernathy", "1974", "Workshop shelf"},
};

// The records in the order of the file's type, placed one at a time as
// saving places them: each in front of the first card that sorts after it.
// (The byte-wrapping comparison is no strict ordering for every text, so it
// is not handed to std::sort.)
std::vector<std::vector<std::uint8_t>> inFileOrder(std::vector<std::vector<std::uint8_t>> records,
                                                   int lineBytes, std::uint8_t fileType) {
  // The result stays ordered after every pass, which is what lets the search stop at the first
  // larger card.
  std::vector<std::vector<std::uint8_t>> ordered;
  for (auto& record : records) {
    // With cards A and C already placed, B passes A, stops at C and goes between them. If no
    // stored card sorts after the new one, the search returns the end and the card is appended.
    // The strict "< 0" also passes over equal cards, so duplicates keep the order they came in.
    const auto place = std::find_if(ordered.begin(), ordered.end(), [&](const auto& stored) {
      return cardfile::compareCards(record, stored, lineBytes, fileType) < 0;
    });
    // The move must wait until the search is over, because the comparison reads the record through
    // a reference.
    ordered.insert(place, std::move(record));
  }
  return ordered;
}

// AsGiven skips the sort, so the caller must hand over cards that already stand in the order of
// the file's type.
enum class Order { SortNow, AsGiven };

// Builds the header and then all records end to end in one buffer, and writes it in a single call.
// The same design shapes the header and sizes the records, so the two agree. An existing file is
// replaced; if the file can't be opened, the write does nothing and the result is false.
bool writeFile(const std::filesystem::path& path, const cardfile::HeaderDesign& design,
               const std::vector<Lines>& cards, Order order = Order::SortNow) {
  std::vector<std::uint8_t> bytes = cardfile::buildHeader(design);
  const int dividers = static_cast<int>(design.dividerRows.size());
  // Both end rows count, hence the + 1. Divider rows lie inside that span but carry no card text,
  // so they are taken off: for BOOKS.EDK, with last row 9 and two dividers, this gives 8 -
  // DesignFirstRow.
  const int lineCount = design.lastRow - cardfile::DesignFirstRow + 1 - dividers;
  // Counting both end columns would need + 1; the other one makes each line a byte longer than its
  // column span. The records are built and compared with this same width, so it has to be worked
  // out once for both.
  const int lineBytes = design.rightColumn - cardfile::DesignLeftColumn + 2;
  std::vector<std::vector<std::uint8_t>> records;
  for (const Lines& card : cards) records.push_back(cardfile::buildRecord(lineCount, lineBytes, card));
  // Sorting works on finished records rather than on the texts, because compareCards reads the
  // stored bytes.
  if (order == Order::SortNow) records = inFileOrder(std::move(records), lineBytes, design.fileType);
  for (const auto& record : records) bytes.insert(bytes.end(), record.begin(), record.end());
  // Binary mode keeps bytes that happen to equal a newline from being translated on platforms that
  // do so, which would shift everything after them.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Last names of four letters that run through the alphabet in steps of 15
// ("Aaaa", "Aaap", "Aabe", ...), so the cards come out in file order.
std::vector<Lines> madeUpPeople(int count) {
  std::vector<Lines> cards;
  for (int i = 0; i < count; ++i) {
    std::string last(4, 'a');
    // Writes i * 15 as a four-digit number in base 26, last digit first, with 'a' as zero. For i =
    // 2, 30 is 1 * 26 + 4, which gives "aabe". Four digits hold values below 26^4 = 456976; above
    // that the names would start again from "aaaa" and break the order, so the caller has to limit
    // the count.
    for (int place = 3, n = i * 15; place >= 0; --place, n /= 26) last[place] = static_cast<char>('a' + n % 26);
    last[0] = static_cast<char>(last[0] - 'a' + 'A');
    // House numbers run from 1 to 997 and then repeat: i = 996 gives 997 and i = 997 gives 1
    // again.
    cards.push_back({"Ann " + last, std::to_string(i % 997 + 1) + " High Street", "Springfield"});
  }
  return cards;
}

// Returns the exit code for main: 2 for a count out of range, 1 if the file could not be written,
// 0 on success.
int writeMadeUpPeople(const std::string& count, const std::filesystem::path& directory) {
  const int cards = std::stoi(count);
  if (cards < 1 || cards > 26 * 26 * 26 * 26 / 15) {
    std::cerr << "make_samples: the count runs from 1 to 30464\n";
    return 2;
  }
  // Comes after the range check, so a refused count leaves no directory behind. A directory that
  // already exists is no error.
  std::filesystem::create_directories(directory);
  // The names are made in ascending order, the slowest case for inFileOrder, as each card would be
  // compared with all before it: about 450 million comparisons for 30000 cards. AsGiven avoids
  // that.
  return writeFile(directory / "NAMES.EDK", cardfile::defaultDesign(), madeUpPeople(cards), Order::AsGiven) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Has to come before the next test, which refuses a first argument that starts with a dash.
  if (argc == 4 && std::string(argv[1]) == "--names") return writeMadeUpPeople(argv[2], argv[3]);
  // The count is tested first, so argv[1] is read only when it exists. Refusing a leading dash
  // keeps a mistyped option from becoming a directory name.
  if (argc != 2 || argv[1][0] == '-') {
    std::cerr << "usage: make_samples DIRECTORY | make_samples --names COUNT DIRECTORY\n";
    return 2;
  }
  const std::filesystem::path directory = argv[1];
  std::filesystem::create_directories(directory);

  const cardfile::HeaderDesign phone = cardfile::defaultDesign();

  // Members not set here keep the defaults of HeaderDesign. The last row, right column and
  // dividers also fix the record size in writeFile, so changing one changes the layout of every
  // card in the file.
  cardfile::HeaderDesign books;
  books.fileType = static_cast<std::uint8_t>(cardfile::FileType::Subject);
  books.lastRow = 9;
  books.rightColumn = 60;
  books.dividerRows = {4, 7};
  // The order must match the texts in BookCards, as nothing else ties a text to its label.
  books.labels = {"    Title", "   Author", "    Year", "   Shelf", "    Notes"};

  // If the first file fails, the second is not attempted; if only the second fails, PHONE.EDK
  // stays in place and the exit code is still 1.
  const bool ok = writeFile(directory / "PHONE.EDK", phone, PhoneCards) &&
                  writeFile(directory / "BOOKS.EDK", books, BookCards);
  return ok ? 0 : 1;
}
