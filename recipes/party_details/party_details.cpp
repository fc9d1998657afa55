#include "recipes/party_details/party_details.h"

#include "runtime/fill_operations.h"
#include "runtime/message_text.h"
#include "messages/translation.h"

#include <climits>
#include <string>
#include <string_view>

namespace fill::party_details {

namespace {

// Whether the data file carries the lot lines (fill-party-details-lot) or not.
enum class LotLines { Present, Absent };

// Every line is read as the current line: the search for section "10" starts with the last
// value line, which may itself be that section's header.
const std::string& ReadLine(FillJob& job) { return job.Data().ReadCurrent(); }

void SkipLine(FillJob& job) { ReadLine(job); }

// Reads the next line and writes it after its bookmark; a missing bookmark is skipped.
void ValueLine(FillJob& job, std::string_view bookmark)
{
    const std::string value = ReadLine(job);
    job.Pump();
    job.InsertIntoBookmarkName(bookmark, value);
}

// The party kind line as a whole integer. Accepted: an optional "+" or "-" followed by one or
// more decimal digits, within the 32-bit range, and nothing else: no blanks, no hexadecimal
// "$"/"0x" forms. The surveying application writes a bare 1 or 2 here; anything else means the
// lines are out of place, and choosing a branch from it would put every later line at the
// wrong bookmark. Throws DataError for any other line, the empty line included.
int PartyKind(const DataFile& data, std::string_view line)
{
    std::string_view digits = line;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        digits.remove_prefix(1);
    long long value = 0;
    bool valid = !digits.empty();
    for (char c : digits) {
        if (c < '0' || c > '9' || value > INT_MAX) {
            valid = false;
            break;
        }
        value = value * 10 + (c - '0');
    }
    if (negative)
        value = -value;
    if (!valid || value > INT_MAX || value < INT_MIN)
        throw DataError(data.Name(), data.LineNumber(),
                        messages::Tr("party kind line \"{1}\" is not an integer", EscapeControlCharacters(line)));
    return static_cast<int>(value);
}

// An individual: the name, then A and B. An empty B (no characters at all) makes A a SNILS;
// otherwise A is an identity document and B an address. The three are written after B is read.
void Individual(FillJob& job)
{
    ValueLine(job, "KadUses");
    const std::string a = ReadLine(job);
    const int a_line = job.Data().LineNumber();
    job.Pump();
    const std::string b = ReadLine(job);
    const int b_line = job.Data().LineNumber();
    job.Pump();
    const bool by_snils = b.empty();
    job.InsertIntoBookmarkName("SNILS", by_snils ? a : "-", a_line);
    job.InsertIntoBookmarkName("UsesDoc", by_snils ? "-" : a, a_line);
    job.InsertIntoBookmarkName("UsesAdr", by_snils ? "-" : b, b_line);
}

// An organisation: its name, INN and OGRN.
void Organisation(FillJob& job)
{
    ValueLine(job, "Uses");
    ValueLine(job, "UsesINN");
    ValueLine(job, "UsesOGRN");
}

// The party kind line chooses the branch; both read three lines, so later lines keep their places.
void Party(FillJob& job)
{
    const std::string line = ReadLine(job);
    job.Pump();
    if (PartyKind(job.Data(), line) == 1)
        Individual(job);
    else
        Organisation(job);
}

void CadastralEngineer(FillJob& job)
{
    for (std::string_view bookmark : {"UsesPod", "KadInName", "KadInAtestat", "KadInTel", "KadInAdres",
                                      "KadInNameS", "KadInFIO", "KadInNReg", "KadInSNILS", "KadInSRO"})
        ValueLine(job, bookmark);
}

void Survey(FillJob& job)
{
    for (std::string_view bookmark : {"Post", "KadPla", "TopPlan", "CK"})
        ValueLine(job, bookmark);
}

void LotArea(FillJob& job)
{
    SkipLine(job);
    job.Pump();
    ValueLine(job, "AreaLot_");
}

// Each section is sought from the current line, so the end marker of one section may open the next.
void RecordSection(FillJob& job, std::string_view code, int table, int columns, int cleared)
{
    job.Data().SeekSection(code);
    FillRecordRows(job, table, columns, cleared);
}

void Run(FillJob& job, LotLines lot_lines)
{
    SkipLine(job);
    if (lot_lines == LotLines::Present)
        ValueLine(job, "KadNumLot5");
    ValueLine(job, "ViewWorkText");
    ValueLine(job, "AddressLot");
    Party(job);
    CadastralEngineer(job);
    SkipLine(job);
    Survey(job);
    if (lot_lines == LotLines::Present)
        LotArea(job);
    RecordSection(job, "10", 2, 6, 7);
    RecordSection(job, "11", 3, 9, 9);
    RecordSection(job, "12", 4, 4, 4);
}

Recipe MakeRecipe(std::string_view program, LotLines lot_lines)
{
    Recipe recipe;
    recipe.program = program;
    recipe.summary = lot_lines == LotLines::Present
                         ? messages::TrNoop("Fills the party's details (an individual or an organisation), the lot lines, "
                                            "the cadastral engineer's details and three record tables.")
                         : messages::TrNoop("Fills the party's details (an individual or an organisation), the cadastral "
                                            "engineer's details and three record tables.");
    recipe.open_form = OpenForm::TwelveArguments;
    recipe.bookmarks = BookmarkVariant::InsertAfter;
    recipe.start = RecipeStart::NothingRead;
    recipe.guard = RecipeGuard::WholeRecipe;
    recipe.field_capacity = 9;
    recipe.run = [lot_lines](FillJob& job) { Run(job, lot_lines); };
    return recipe;
}

} // namespace

const Recipe kLotRecipe = MakeRecipe("fill-party-details-lot", LotLines::Present);
const Recipe kRecipe = MakeRecipe("fill-party-details", LotLines::Absent);

} // namespace fill::party_details
