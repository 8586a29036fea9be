// The Lua parser of the library: opening and running Lua text, walking its tables and
// building tables for it. The parser's state is the library's; each member is one call.
// Texts go to the parser in the current locale's encoding.

#include "content/tarnelcorvanelib.h"

#include "content/tarnelcorvaneframe.h"

namespace {

// Gives the library's C-style functions an explicit int for a bool: true is sent as 1 and false as
// 0. The answers come back by the opposite rule, compared with 0, so any non-zero int counts as
// true.
int Flag(bool value)
{
    return value ? 1 : 0;
}

} // namespace

void TarnelCorvaneLib::lpClose()
{
    CORVANE_FRAME(lpClose);
    m_lpClose();
}

// Each of the three texts is converted into its own temporary, which lives until the end of the
// return statement. The pointers are therefore valid for the length of the call and must not be
// stored in variables that outlive the statement.
bool TarnelCorvaneLib::lpOpenFile(const wxString& fileName, const wxString& fileModes, const wxString& accessModes)
{
    CORVANE_FRAME(lpOpenFile);
    return m_lpOpenFile(CorvaneLocaleText(fileName).c_str(), CorvaneLocaleText(fileModes).c_str(), CorvaneLocaleText(accessModes).c_str()) != 0;
}

// The source goes over as a plain character pointer without a length, so a null character inside
// the text ends it for the parser.
bool TarnelCorvaneLib::lpOpenSource(const wxString& source, const wxString& accessModes)
{
    CORVANE_FRAME(lpOpenSource);
    return m_lpOpenSource(CorvaneLocaleText(source).c_str(), CorvaneLocaleText(accessModes).c_str()) != 0;
}

// Takes no handle or text: it works on whatever an earlier open call left in the parser's state,
// so it belongs after lpOpenFile or lpOpenSource.
bool TarnelCorvaneLib::lpExecute()
{
    CORVANE_FRAME(lpExecute);
    return m_lpExecute() != 0;
}

// The library's character pointer is turned into a wxString within the same statement, so callers
// never hold memory that belongs to the library.
wxString TarnelCorvaneLib::lpErrorLog()
{
    CORVANE_FRAME(lpErrorLog);
    return CorvaneToString(m_lpErrorLog());
}

// Nothing comes back from the library, so a caller cannot learn from this call whether the table
// was added. The same holds for the other members that add entries.
void TarnelCorvaneLib::lpAddTableInt(int key, bool override)
{
    CORVANE_FRAME(lpAddTableInt);
    m_lpAddTableInt(key, Flag(override));
}

void TarnelCorvaneLib::lpAddTableStr(const wxString& key, bool override)
{
    CORVANE_FRAME(lpAddTableStr);
    m_lpAddTableStr(CorvaneLocaleText(key).c_str(), Flag(override));
}

// No depth is counted on this side. Matching each end with an earlier lpAddTableInt or
// lpAddTableStr is left to the caller.
void TarnelCorvaneLib::lpEndTable()
{
    CORVANE_FRAME(lpEndTable);
    m_lpEndTable();
}

void TarnelCorvaneLib::lpAddIntKeyIntVal(int key, int val)
{
    CORVANE_FRAME(lpAddIntKeyIntVal);
    m_lpAddIntKeyIntVal(key, val);
}

void TarnelCorvaneLib::lpAddStrKeyIntVal(const wxString& key, int val)
{
    CORVANE_FRAME(lpAddStrKeyIntVal);
    m_lpAddStrKeyIntVal(CorvaneLocaleText(key).c_str(), val);
}

// The value travels as the int made by Flag, so the library sees 1 or 0 here.
void TarnelCorvaneLib::lpAddIntKeyBoolVal(int key, bool val)
{
    CORVANE_FRAME(lpAddIntKeyBoolVal);
    m_lpAddIntKeyBoolVal(key, Flag(val));
}

void TarnelCorvaneLib::lpAddStrKeyBoolVal(const wxString& key, bool val)
{
    CORVANE_FRAME(lpAddStrKeyBoolVal);
    m_lpAddStrKeyBoolVal(CorvaneLocaleText(key).c_str(), Flag(val));
}

void TarnelCorvaneLib::lpAddIntKeyFloatVal(int key, float val)
{
    CORVANE_FRAME(lpAddIntKeyFloatVal);
    m_lpAddIntKeyFloatVal(key, val);
}

void TarnelCorvaneLib::lpAddStrKeyFloatVal(const wxString& key, float val)
{
    CORVANE_FRAME(lpAddStrKeyFloatVal);
    m_lpAddStrKeyFloatVal(CorvaneLocaleText(key).c_str(), val);
}

void TarnelCorvaneLib::lpAddIntKeyStrVal(int key, const wxString& val)
{
    CORVANE_FRAME(lpAddIntKeyStrVal);
    m_lpAddIntKeyStrVal(key, CorvaneLocaleText(val).c_str());
}

// Key and value are two separate temporaries, both alive until the library returns.
void TarnelCorvaneLib::lpAddStrKeyStrVal(const wxString& key, const wxString& val)
{
    CORVANE_FRAME(lpAddStrKeyStrVal);
    m_lpAddStrKeyStrVal(CorvaneLocaleText(key).c_str(), CorvaneLocaleText(val).c_str());
}

bool TarnelCorvaneLib::lpRootTable()
{
    CORVANE_FRAME(lpRootTable);
    return m_lpRootTable() != 0;
}

bool TarnelCorvaneLib::lpRootTableExpr(const wxString& expr)
{
    CORVANE_FRAME(lpRootTableExpr);
    return m_lpRootTableExpr(CorvaneLocaleText(expr).c_str()) != 0;
}

// The result is the only sign of whether the library entered the table. Later reads name no table,
// so they depend on the parser's current position.
bool TarnelCorvaneLib::lpSubTableInt(int key)
{
    CORVANE_FRAME(lpSubTableInt);
    return m_lpSubTableInt(key) != 0;
}

bool TarnelCorvaneLib::lpSubTableStr(const wxString& key)
{
    CORVANE_FRAME(lpSubTableStr);
    return m_lpSubTableStr(CorvaneLocaleText(key).c_str()) != 0;
}

bool TarnelCorvaneLib::lpSubTableExpr(const wxString& expr)
{
    CORVANE_FRAME(lpSubTableExpr);
    return m_lpSubTableExpr(CorvaneLocaleText(expr).c_str()) != 0;
}

// Gives no result and checks no depth here, so the caller has to keep count of the tables it
// entered.
void TarnelCorvaneLib::lpPopTable()
{
    CORVANE_FRAME(lpPopTable);
    m_lpPopTable();
}

bool TarnelCorvaneLib::lpGetKeyExistsInt(int key)
{
    CORVANE_FRAME(lpGetKeyExistsInt);
    return m_lpGetKeyExistsInt(key) != 0;
}

bool TarnelCorvaneLib::lpGetKeyExistsStr(const wxString& key)
{
    CORVANE_FRAME(lpGetKeyExistsStr);
    return m_lpGetKeyExistsStr(CorvaneLocaleText(key).c_str()) != 0;
}

// The library's type code is passed on as it is, with no translation into a type of the program.
int TarnelCorvaneLib::lpGetIntKeyType(int key)
{
    CORVANE_FRAME(lpGetIntKeyType);
    return m_lpGetIntKeyType(key);
}

int TarnelCorvaneLib::lpGetStrKeyType(const wxString& key)
{
    CORVANE_FRAME(lpGetStrKeyType);
    return m_lpGetStrKeyType(CorvaneLocaleText(key).c_str());
}

int TarnelCorvaneLib::lpGetIntKeyListCount()
{
    CORVANE_FRAME(lpGetIntKeyListCount);
    return m_lpGetIntKeyListCount();
}

// The index is not compared with lpGetIntKeyListCount here; keeping it in range is up to the
// caller.
int TarnelCorvaneLib::lpGetIntKeyListEntry(int index)
{
    CORVANE_FRAME(lpGetIntKeyListEntry);
    return m_lpGetIntKeyListEntry(index);
}

int TarnelCorvaneLib::lpGetStrKeyListCount()
{
    CORVANE_FRAME(lpGetStrKeyListCount);
    return m_lpGetStrKeyListCount();
}

// The text key at a position of the current table's text-key list.
wxString TarnelCorvaneLib::lpGetStrKeyListEntry(int index)
{
    CORVANE_FRAME(lpGetStrKeyListEntry);
    return CorvaneToString(m_lpGetStrKeyListEntry(index));
}

// The default is handed to the library and the answer is not compared with it. A result equal to
// defval therefore does not tell whether the key was there; lpGetKeyExistsInt asks that directly.
int TarnelCorvaneLib::lpGetIntKeyIntVal(int key, int defval)
{
    CORVANE_FRAME(lpGetIntKeyIntVal);
    return m_lpGetIntKeyIntVal(key, defval);
}

int TarnelCorvaneLib::lpGetStrKeyIntVal(const wxString& key, int defval)
{
    CORVANE_FRAME(lpGetStrKeyIntVal);
    return m_lpGetStrKeyIntVal(CorvaneLocaleText(key).c_str(), defval);
}

// The default makes a round trip: true goes out as 1, and an answer of 1 becomes true again.
bool TarnelCorvaneLib::lpGetIntKeyBoolVal(int key, bool defval)
{
    CORVANE_FRAME(lpGetIntKeyBoolVal);
    return m_lpGetIntKeyBoolVal(key, Flag(defval)) != 0;
}

bool TarnelCorvaneLib::lpGetStrKeyBoolVal(const wxString& key, bool defval)
{
    CORVANE_FRAME(lpGetStrKeyBoolVal);
    return m_lpGetStrKeyBoolVal(CorvaneLocaleText(key).c_str(), Flag(defval)) != 0;
}

float TarnelCorvaneLib::lpGetIntKeyFloatVal(int key, float defval)
{
    CORVANE_FRAME(lpGetIntKeyFloatVal);
    return m_lpGetIntKeyFloatVal(key, defval);
}

float TarnelCorvaneLib::lpGetStrKeyFloatVal(const wxString& key, float defval)
{
    CORVANE_FRAME(lpGetStrKeyFloatVal);
    return m_lpGetStrKeyFloatVal(CorvaneLocaleText(key).c_str(), defval);
}

// The default is converted to the locale's encoding and any answer is converted back, so even a
// returned default has passed through both conversions. Keeping it all in one statement matters:
// should the library answer with the very pointer it was given, the temporary behind it still
// exists while CorvaneToString reads it.
wxString TarnelCorvaneLib::lpGetIntKeyStrVal(int key, const wxString& defval)
{
    CORVANE_FRAME(lpGetIntKeyStrVal);
    return CorvaneToString(m_lpGetIntKeyStrVal(key, CorvaneLocaleText(defval).c_str()));
}

wxString TarnelCorvaneLib::lpGetStrKeyStrVal(const wxString& key, const wxString& defval)
{
    CORVANE_FRAME(lpGetStrKeyStrVal);
    return CorvaneToString(m_lpGetStrKeyStrVal(CorvaneLocaleText(key).c_str(), CorvaneLocaleText(defval).c_str()));
}
