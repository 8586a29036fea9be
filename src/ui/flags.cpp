/*
 * Turns country codes into translated names and into 16x16 flag pictures. The names come from a
 * table in this file and are copied, translated, into a map on the first lookup; the flags come
 * from kFlags, whose row positions serve as flag indexes. A caller normally turns a code into a
 * position with GetFlagIndex, rules out -1, and then asks for the picture with GetFlagBitmap or
 * offsets into an image list. The two lookups share no data, so a code may have a name and no
 * flag, or the reverse.
 */
#include "ui/flags.h"

#include "ui/flagdata.h"

#include <wx/bitmap.h>
#include <wx/imaglist.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <map>
#include <vector>

namespace {

// A row of plain pointers to literals, so the table needs no construction at run time. The
// conversion to wxString is left to FillCountryNames.
struct CountryName {
    const char* code;
    const char* name; // also the translation key
};

// wxTRANSLATE only marks a literal for the message catalogue and leaves it unchanged; the real
// translation happens in FillCountryNames. Changing a name here therefore changes its key, and
// existing catalogues no longer match it. The order of the rows does not matter to the lookup,
// which goes through a map.
const CountryName kCountryNames[] = {
    {"AD", wxTRANSLATE(" Andorra")},
    {"AE", wxTRANSLATE("United Arab Emirates")},
    {"AF", wxTRANSLATE("Afghanistan")},
    {"AG", wxTRANSLATE("Antigua and Barbuda")},
    {"AI", wxTRANSLATE("Anguilla")},
    {"AL", wxTRANSLATE("Albania")},
    {"AM", wxTRANSLATE("Armenia")},
    {"AN", wxTRANSLATE("Netherlands Antilles")},
    {"AO", wxTRANSLATE("Angola")},
    {"AQ", wxTRANSLATE("Antarctica")},
    {"AR", wxTRANSLATE("Argentina")},
    {"AS", wxTRANSLATE("American Samoa")},
    {"AT", wxTRANSLATE("Austria")},
    {"AU", wxTRANSLATE("Australia")},
    {"AW", wxTRANSLATE("Aruba")},
    {"AZ", wxTRANSLATE("Azerbaijan")},
    {"BA", wxTRANSLATE("Bosnia and Herzegovina")},
    {"BB", wxTRANSLATE("Barbados")},
    {"BD", wxTRANSLATE("Bangladesh")},
    {"BE", wxTRANSLATE("Belgium")},
    {"BF", wxTRANSLATE("Burkina Faso")},
    {"BG", wxTRANSLATE("Bulgaria")},
    {"BH", wxTRANSLATE("Bahrain")},
    {"BI", wxTRANSLATE("Burundi")},
    {"BJ", wxTRANSLATE("Benin")},
    {"BM", wxTRANSLATE("Bermuda")},
    {"BN", wxTRANSLATE("Brunei Darussalam")},
    {"BO", wxTRANSLATE("Bolivia")},
    {"BR", wxTRANSLATE("Brazil")},
    {"BS", wxTRANSLATE("Bahamas")},
    {"BT", wxTRANSLATE("Bhutan")},
    {"BV", wxTRANSLATE("Bouvet Island")},
    {"BW", wxTRANSLATE("Botswana")},
    {"BY", wxTRANSLATE("Belarus")},
    {"BZ", wxTRANSLATE("Belize")},
    {"CA", wxTRANSLATE("Canada")},
    {"CC", wxTRANSLATE("Cocos (Keeling Islands)")},
    {"CF", wxTRANSLATE("Central African Republic")},
    {"CG", wxTRANSLATE("Congo")},
    {"CH", wxTRANSLATE("Switzerland")},
    {"CI", wxTRANSLATE("Cote D'Ivoire (Ivory Coast)")},
    {"CK", wxTRANSLATE("Cook Islands")},
    {"CL", wxTRANSLATE("Chile")},
    {"CM", wxTRANSLATE("Cameroon")},
    {"CN", wxTRANSLATE("China")},
    {"CO", wxTRANSLATE("Colombia")},
    {"CR", wxTRANSLATE("Costa Rica")},
    {"CU", wxTRANSLATE("Cuba")},
    {"CV", wxTRANSLATE("Cape Verde")},
    {"CX", wxTRANSLATE("Christmas Island")},
    {"CY", wxTRANSLATE("Cyprus")},
    {"CZ", wxTRANSLATE("Czech Republic")},
    {"DE", wxTRANSLATE("Germany")},
    {"DJ", wxTRANSLATE("Djibouti")},
    {"DK", wxTRANSLATE("Denmark")},
    {"DM", wxTRANSLATE("Dominica")},
    {"DO", wxTRANSLATE("Dominican Republic")},
    {"DZ", wxTRANSLATE("Algeria")},
    {"EC", wxTRANSLATE("Ecuador")},
    {"EE", wxTRANSLATE("Estonia")},
    {"EG", wxTRANSLATE("Egypt")},
    {"EH", wxTRANSLATE("Western Sahara")},
    {"ER", wxTRANSLATE("Eritrea")},
    {"ES", wxTRANSLATE("Spain")},
    {"ET", wxTRANSLATE("Ethiopia")},
    {"FI", wxTRANSLATE("Finland")},
    {"FJ", wxTRANSLATE("Fiji")},
    {"FK", wxTRANSLATE("Falkland Islands (Malvinas)")},
    {"FM", wxTRANSLATE("Micronesia")},
    {"FO", wxTRANSLATE("Faroe Islands")},
    {"FR", wxTRANSLATE("France")},
    {"FX", wxTRANSLATE("France, Metropolitan")},
    {"GA", wxTRANSLATE("Gabon")},
    {"GB", wxTRANSLATE("United Kingdom (Great Britain)")},
    {"GD", wxTRANSLATE("Grenada")},
    {"GE", wxTRANSLATE("Georgia")},
    {"GF", wxTRANSLATE("French Guiana")},
    {"GH", wxTRANSLATE("Ghana")},
    {"GI", wxTRANSLATE("Gibraltar")},
    {"GL", wxTRANSLATE("Greenland")},
    {"GM", wxTRANSLATE("Gambia")},
    {"GN", wxTRANSLATE("Guinea")},
    {"GP", wxTRANSLATE("Guadeloupe")},
    {"GQ", wxTRANSLATE("Equatorial Guinea")},
    {"GR", wxTRANSLATE("Greece")},
    {"GS", wxTRANSLATE("S. Georgia and S. Sandwich Isls.")},
    {"GT", wxTRANSLATE("Guatemala")},
    {"GU", wxTRANSLATE("Guam")},
    {"GW", wxTRANSLATE("Guinea-Bissau")},
    {"GY", wxTRANSLATE("Guyana")},
    {"HK", wxTRANSLATE("Hong Kong")},
    {"HM", wxTRANSLATE("Heard and McDonald Islands")},
    {"HN", wxTRANSLATE("Honduras")},
    {"HR", wxTRANSLATE("Croatia (Hrvatska)")},
    {"HT", wxTRANSLATE("Haiti")},
    {"HU", wxTRANSLATE("Hungary")},
    {"ID", wxTRANSLATE("Indonesia")},
    {"IE", wxTRANSLATE("Ireland")},
    {"IL", wxTRANSLATE("Israel")},
    {"IN", wxTRANSLATE("India")},
    {"IO", wxTRANSLATE("British Indian Ocean Territory")},
    {"IQ", wxTRANSLATE("Iraq")},
    {"IR", wxTRANSLATE("Iran")},
    {"IS", wxTRANSLATE("Iceland")},
    {"IT", wxTRANSLATE("Italy")},
    {"JM", wxTRANSLATE("Jamaica")},
    {"JO", wxTRANSLATE("Jordan")},
    {"JP", wxTRANSLATE("Japan")},
    {"KE", wxTRANSLATE("Kenya")},
    {"KG", wxTRANSLATE("Kyrgyzstan (Kyrgyz Republic)")},
    {"KH", wxTRANSLATE("Cambodia")},
    {"KI", wxTRANSLATE("Kiribati")},
    {"KM", wxTRANSLATE("Comoros")},
    {"KN", wxTRANSLATE("Saint Kitts and Nevis")},
    {"KP", wxTRANSLATE("Korea (North) (People's Republic)")},
    {"KR", wxTRANSLATE("Korea (South) (Republic)")},
    {"KW", wxTRANSLATE("Kuwait")},
    {"KY", wxTRANSLATE("Cayman Islands")},
    {"KZ", wxTRANSLATE("Kazakhstan")},
    {"LA", wxTRANSLATE("Laos")},
    {"LB", wxTRANSLATE("Lebanon")},
    {"LC", wxTRANSLATE("Saint Lucia")},
    {"LI", wxTRANSLATE("Liechtenstein")},
    {"LK", wxTRANSLATE("Sri Lanka")},
    {"LR", wxTRANSLATE("Liberia")},
    {"LS", wxTRANSLATE("Lesotho")},
    {"LT", wxTRANSLATE("Lithuania")},
    {"LU", wxTRANSLATE("Luxembourg")},
    {"LV", wxTRANSLATE("Latvia")},
    {"LY", wxTRANSLATE("Libya")},
    {"MA", wxTRANSLATE("Morocco")},
    {"MC", wxTRANSLATE("Monaco")},
    {"MD", wxTRANSLATE("Moldova")},
    {"ME", wxTRANSLATE("Montenegro")},
    {"MG", wxTRANSLATE("Madagascar")},
    {"MH", wxTRANSLATE("Marshall Islands")},
    {"MK", wxTRANSLATE("Macedonia")},
    {"ML", wxTRANSLATE("Mali")},
    {"MM", wxTRANSLATE("Myanmar")},
    {"MN", wxTRANSLATE("Mongolia")},
    {"MO", wxTRANSLATE("Macau")},
    {"MP", wxTRANSLATE("Northern Mariana Islands")},
    {"MQ", wxTRANSLATE("Martinique")},
    {"MR", wxTRANSLATE("Mauritania")},
    {"MS", wxTRANSLATE("Montserrat")},
    {"MT", wxTRANSLATE("Malta")},
    {"MU", wxTRANSLATE("Mauritius")},
    {"MV", wxTRANSLATE("Maldives")},
    {"MW", wxTRANSLATE("Malawi")},
    {"MX", wxTRANSLATE("Mexico")},
    {"MY", wxTRANSLATE("Malaysia")},
    {"MZ", wxTRANSLATE("Mozambique")},
    {"NA", wxTRANSLATE("Namibia")},
    {"NC", wxTRANSLATE("New Caledonia")},
    {"NE", wxTRANSLATE("Niger")},
    {"NF", wxTRANSLATE("Norfolk Island")},
    {"NG", wxTRANSLATE("Nigeria")},
    {"NI", wxTRANSLATE("Nicaragua")},
    {"NL", wxTRANSLATE("Netherlands")},
    {"NO", wxTRANSLATE("Norway")},
    {"NP", wxTRANSLATE("Nepal")},
    {"NR", wxTRANSLATE("Nauru")},
    {"NT", wxTRANSLATE("Neutral Zone (Saudia Arabia/Iraq)")},
    {"NU", wxTRANSLATE("Niue")},
    {"NZ", wxTRANSLATE("New Zealand")},
    {"OM", wxTRANSLATE("Oman")},
    {"PA", wxTRANSLATE("Panama")},
    {"PE", wxTRANSLATE("Peru")},
    {"PF", wxTRANSLATE("French Polynesia")},
    {"PG", wxTRANSLATE("Papua New Guinea")},
    {"PH", wxTRANSLATE("Philippines")},
    {"PK", wxTRANSLATE("Pakistan")},
    {"PL", wxTRANSLATE("Poland")},
    {"PM", wxTRANSLATE("St. Pierre and Miquelon")},
    {"PN", wxTRANSLATE("Pitcairn")},
    {"PR", wxTRANSLATE("Puerto Rico")},
    {"PT", wxTRANSLATE("Portugal")},
    {"PW", wxTRANSLATE("Palau")},
    {"PY", wxTRANSLATE("Paraguay")},
    {"QA", wxTRANSLATE("Qatar")},
    {"RE", wxTRANSLATE("Reunion")},
    {"RO", wxTRANSLATE("Romania")},
    {"RS", wxTRANSLATE("Serbia")},
    {"RU", wxTRANSLATE("Russian Federation")},
    {"RW", wxTRANSLATE("Rwanda")},
    {"SA", wxTRANSLATE("Saudi Arabia")},
    {"SB", wxTRANSLATE("Solomon Islands")},
    {"SC", wxTRANSLATE("Seychelles")},
    {"SD", wxTRANSLATE("Sudan")},
    {"SE", wxTRANSLATE("Sweden")},
    {"SG", wxTRANSLATE("Singapore")},
    {"SH", wxTRANSLATE("St. Helena")},
    {"SI", wxTRANSLATE("Slovenia")},
    {"SJ", wxTRANSLATE("Svalbard and Jan Mayen Islands")},
    {"SK", wxTRANSLATE("Slovakia (Slovak Republic)")},
    {"SL", wxTRANSLATE("Sierra Leone")},
    {"SM", wxTRANSLATE("San Marino")},
    {"SN", wxTRANSLATE("Senegal")},
    {"SO", wxTRANSLATE("Somalia")},
    {"SR", wxTRANSLATE("Suriname")},
    {"ST", wxTRANSLATE("Sao Tome and Principe")},
    {"SU", wxTRANSLATE("Soviet Union (former)")},
    {"SV", wxTRANSLATE("El Salvador")},
    {"SY", wxTRANSLATE("Syria")},
    {"SZ", wxTRANSLATE("Swaziland")},
    {"TC", wxTRANSLATE("Turks and Caicos Islands")},
    {"TD", wxTRANSLATE("Chad")},
    {"TF", wxTRANSLATE("French Southern Territories")},
    {"TG", wxTRANSLATE("Togo")},
    {"TH", wxTRANSLATE("Thailand")},
    {"TJ", wxTRANSLATE("Tajikistan")},
    {"TK", wxTRANSLATE("Tokelau")},
    {"TM", wxTRANSLATE("Turkmenistan")},
    {"TN", wxTRANSLATE("Tunisia")},
    {"TO", wxTRANSLATE("Tonga")},
    {"TP", wxTRANSLATE("East Timor")},
    {"TR", wxTRANSLATE("Turkey")},
    {"TT", wxTRANSLATE("Trinidad and Tobago")},
    {"TV", wxTRANSLATE("Tuvalu")},
    {"TW", wxTRANSLATE("Taiwan")},
    {"TZ", wxTRANSLATE("Tanzania")},
    {"UA", wxTRANSLATE("Ukraine")},
    {"UG", wxTRANSLATE("Uganda")},
    {"UM", wxTRANSLATE("US Minor Outlying Islands")},
    {"US", wxTRANSLATE("United States")},
    {"UY", wxTRANSLATE("Uruguay")},
    {"UZ", wxTRANSLATE("Uzbekistan")},
    {"VA", wxTRANSLATE("Vatican City State (Holy See)")},
    {"VC", wxTRANSLATE("Saint Vincent and The Grenadines")},
    {"VE", wxTRANSLATE("Venezuela")},
    {"VG", wxTRANSLATE("Virgin Islands (British)")},
    {"VI", wxTRANSLATE("Virgin Islands (US)")},
    {"VN", wxTRANSLATE("Viet Nam")},
    {"VU", wxTRANSLATE("Vanuatu")},
    {"WF", wxTRANSLATE("Wallis and Futuna Islands")},
    {"WS", wxTRANSLATE("Samoa")},
    {"YE", wxTRANSLATE("Yemen")},
    {"YT", wxTRANSLATE("Mayotte")},
    {"YU", wxTRANSLATE("Yugoslavia")},
    {"ZA", wxTRANSLATE("South Africa")},
    {"ZM", wxTRANSLATE("Zambia")},
    {"ZR", wxTRANSLATE("Zaire")},
    {"ZW", wxTRANSLATE("Zimbabwe")},};

// The map sits inside a function so that it is constructed at the first call, whatever the order
// in which other static objects are set up. It is returned by reference because the filler and the
// lookup must work on the same map.
std::map<wxString, wxString>& CountryNames()
{
    static std::map<wxString, wxString> names;
    return names;
}

// Copies the table into the map once. The translation is taken at that moment, so the locale and
// its catalogues must be in place before the first name is asked for; a language chosen later does
// not change names already stored.
void FillCountryNames()
{
    auto& names = CountryNames();
    // The table has rows, so an empty map can only mean that it has not been filled yet. No
    // separate flag is needed.
    if (!names.empty())
        return;
    // The untranslated name is the fallback, since wxGetTranslation returns its argument when the
    // catalogue has no entry. Were a code listed twice, the later row would win, because the
    // assignment overwrites.
    for (const CountryName& row : kCountryNames)
        names[wxString::FromUTF8(row.code)] = wxGetTranslation(wxString::FromUTF8(row.name));
}

} // namespace

// The lookup compares the code exactly as given: "DE" finds Germany's name, while "de" gives "de"
// followed by the not-found text. An empty code takes the same path, leaving only the space and
// that text.
wxString GetFullCountryName(const wxString& code)
{
    // This has to come before the search, because an unfilled map would make every code look
    // unknown.
    FillCountryNames();
    const auto& names = CountryNames();
    // The search uses find because indexing a map inserts missing keys, and unknown codes coming
    // from users would then pile up in it as empty names.
    const auto it = names.find(code);
    if (it != names.end() && !it->second.empty())
        return it->second;
    // Unlike the names, this text is translated at each call, and the code is kept in front so
    // that the user still sees what was received.
    return code + " " + _("(Full country name not found)");
}

// Draws the whole table into the list at once. As long as each picture takes one cell, the flag at
// position n lands at the returned index plus n: if the first is given 40, the fourth row is at
// 43.
int AddFlagImages(wxImageList& images)
{
    // Stays -1 when the table holds nothing but its closing row. It is also the result when the
    // list refuses the first picture, since Add reports failure with -1.
    int first = -1;
    // The null code of the closing row stops the loop before its null picture pointer could be
    // used.
    for (const FlagData* row = kFlags; row->code; ++row) {
        const int index = images.Add(wxBitmap(row->xpm));
        if (row == kFlags)
            first = index;
    }
    return first;
}

// Counts by walking to the closing row, because the size of kFlags is not visible through its
// extern declaration. The closing row is not counted, so valid positions run from 0 to the result
// minus 1. The walk is repeated at each call, so keep the result when looping.
int GetFlagCount()
{
    int count = 0;
    while (kFlags[count].code)
        ++count;
    return count;
}

// Builds a new bitmap from the XPM data at each call and keeps nothing. The index must lie between
// 0 and GetFlagCount() - 1 and is not checked here: the -1 that GetFlagIndex gives for a missing
// flag has to be ruled out by the caller.
wxBitmap GetFlagBitmap(int index)
{
    return wxBitmap(kFlags[index].xpm);
}

// Codes of exactly two capitals are answered from a table built once; any other form is compared
// with the rows one by one. Both ways give the first matching row, so the faster one does not
// change the result.
int GetFlagIndex(const wxString& code)
{
    // A user without a country is an ordinary case, so it returns before the message at the end
    // can be logged.
    if (code.empty())
        return -1;
    // Every user's country is looked up as he logs on: two capitals go through a table.
    static const std::vector<short> by_letters = [] {
        // There is one slot for each pair of capitals, 676 in all. Empty slots hold -1 because 0
        // is a real position, that of the first flag.
        std::vector<short> table(26 * 26, -1);
        for (int i = 0; kFlags[i].code; ++i) {
            const char* flag = kFlags[i].code;
            // The order of these tests matters: each character is read only after the one before
            // it proved to be a letter, so a shorter code stops at its terminating null. Codes of
            // another form get no slot and are left to the scan below.
            if (flag[0] >= 'A' && flag[0] <= 'Z' && flag[1] >= 'A' && flag[1] <= 'Z' && flag[2] == 0) {
                // The first letter picks a block of 26 and the second a place in it: "AD" gives 0
                // * 26 + 3 = 3, "DE" gives 3 * 26 + 4 = 82 and "ZZ" gives 675, the last slot.
                short& slot = table[static_cast<std::size_t>((flag[0] - 'A') * 26 + (flag[1] - 'A'))];
                // Only a free slot is written, so for a code listed twice the first row stays,
                // just as the scan would return it.
                if (slot < 0)
                    slot = static_cast<short>(i);
            }
        }
        return table;
    }();
    // This must accept the same form of code as the test that filled the table. Letters outside A
    // to Z, including lower case, would give a slot number that belongs to another code or lies
    // outside the table.
    if (code.length() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z') {
        // A negative value here is final: each two-capital code in kFlags has its slot filled, so
        // a scan could not find more, and control goes on to the message.
        const int index = by_letters[static_cast<std::size_t>((code[0] - 'A') * 26 + (code[1] - 'A'))];
        if (index >= 0)
            return index;
    } else {
        // Handles codes such as "de" or ones of three letters. The whole string is compared with
        // case respected, so "de" does not match a row "DE".
        for (int i = 0; kFlags[i].code; ++i)
            if (wxString::FromUTF8(kFlags[i].code) == code)
                return i;
    }
    // Reached by both ways of searching when nothing matched. It is logged on each such call, as
    // misses are not remembered.
    wxLogMessage("%s flag not found!", code);
    return -1;
}
