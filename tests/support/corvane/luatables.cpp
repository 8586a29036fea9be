// Data-only Lua: a source is run by evaluating the table it returns ("return { ... }"),
// which is all that game and map description files hold. No Lua code is executed.
#include "standin.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace standin {

// Turns Lua table text into nested maps and lets callers walk them with a cursor. Execute runs the
// recursive-descent Parser over the stored source and keeps the resulting tree in the root;
// RootTable or RootTableExpr must then select a current table before lookups find anything. The
// cursor is a stack of raw pointers into that tree, so it is cleared whenever the tree is replaced
// or closed. Lookups go through Find, which reads the table on top of the stack. A separate set of
// calls builds tables by hand, using its own stack of open tables.
struct LuaTables::Value {
    Type type = Nil;
    double number = 0;
    bool boolean = false;
    std::string text;
    std::shared_ptr<TableData> table;
};

// Integer and string keys live apart, so [1] and ["1"] are different entries. Both maps are
// sorted, which gives the key lists a fixed order that does not depend on the order in the source.
struct LuaTables::TableData {
    std::map<int, Value> ints;
    std::map<std::string, Value> strs;
};

namespace {

using Value = LuaTables::Value;
using TableData = LuaTables::TableData;

// One-pass parser over a single source. Every method leaves m_pos between 0 and the source's size,
// which the compare calls rely on: std::string::compare throws when its start lies past the end.
class Parser {
public:
    explicit Parser(const std::string& s) : m_s(s) {}

    // Accepts an optional "return", one table and at most one ";". The output is assigned only
    // after all checks have passed, so a failed parse leaves the caller's pointer as it was.
    bool ParseChunk(std::shared_ptr<TableData>& out, std::string& error)
    {
        Skip();
        if (Word("return"))
            Skip();
        Value v;
        if (!ParseValue(v))
            return Fail(error);
        Skip();
        if (m_pos < m_s.size() && m_s[m_pos] == ';')
            ++m_pos;
        Skip();
        if (m_pos != m_s.size()) {
            m_error = "unexpected text after the returned value";
            return Fail(error);
        }
        if (v.type != LuaTables::Table) {
            m_error = "the source does not return a table";
            return Fail(error);
        }
        out = v.table;
        return true;
    }

private:
    bool Fail(std::string& error)
    {
        int line = 1;
        for (size_t i = 0; i < m_pos && i < m_s.size(); ++i)
            line += m_s[i] == '\n';
        error = "line " + std::to_string(line) + ": " + (m_error.empty() ? "syntax error" : m_error);
        return false;
    }

    void Skip()
    {
        for (;;) {
            while (m_pos < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[m_pos])))
                ++m_pos;
            // The block form has to be tested before the plain "--", which is a prefix of it;
            // otherwise only the first line of a block comment would be skipped. An unclosed block
            // runs to the end of the source.
            if (m_s.compare(m_pos, 4, "--[[") == 0) {
                const size_t end = m_s.find("]]", m_pos + 4);
                m_pos = end == std::string::npos ? m_s.size() : end + 2;
            } else if (m_s.compare(m_pos, 2, "--") == 0) {
                const size_t end = m_s.find('\n', m_pos);
                m_pos = end == std::string::npos ? m_s.size() : end + 1;
            } else {
                return;
            }
        }
    }

    // Consumes the word only when no letter, digit or underscore follows, so "return{" matches but
    // "returned" does not. On a mismatch m_pos stays put, which lets callers try several words in
    // turn.
    bool Word(const char* w)
    {
        const std::string word = w;
        if (m_s.compare(m_pos, word.size(), word) != 0)
            return false;
        const size_t after = m_pos + word.size();
        if (after < m_s.size() && (std::isalnum(static_cast<unsigned char>(m_s[after])) || m_s[after] == '_'))
            return false;
        m_pos = after;
        return true;
    }

    bool Name(std::string& out)
    {
        const size_t start = m_pos;
        if (m_pos >= m_s.size() || !(std::isalpha(static_cast<unsigned char>(m_s[m_pos])) || m_s[m_pos] == '_'))
            return false;
        while (m_pos < m_s.size() && (std::isalnum(static_cast<unsigned char>(m_s[m_pos])) || m_s[m_pos] == '_'))
            ++m_pos;
        out = m_s.substr(start, m_pos - start);
        return true;
    }

    // Expects m_pos to be on the opening quote, and remembers it so that the other kind of quote
    // can appear inside unescaped.
    bool ParseString(std::string& out)
    {
        const char quote = m_s[m_pos++];
        out.clear();
        while (m_pos < m_s.size() && m_s[m_pos] != quote) {
            char c = m_s[m_pos++];
            if (c == '\n') {
                m_error = "unfinished string";
                return false;
            }
            // The escaped character is consumed here, so the loop condition never sees it and \"
            // does not end the string. Characters without a case of their own, such as the
            // backslash and both quotes, stand for themselves.
            if (c == '\\' && m_pos < m_s.size()) {
                c = m_s[m_pos++];
                switch (c) {
                case 'n': c = '\n'; break;
                case 't': c = '\t'; break;
                case 'r': c = '\r'; break;
                default: break;
                }
            }
            out += c;
        }
        if (m_pos >= m_s.size()) {
            m_error = "unfinished string";
            return false;
        }
        ++m_pos;
        return true;
    }

    // Picks the kind of value from its first character and tries numbers last, so anything
    // unrecognised ends as "value expected".
    bool ParseValue(Value& v)
    {
        Skip();
        if (m_pos >= m_s.size()) {
            m_error = "value expected";
            return false;
        }
        const char c = m_s[m_pos];
        if (c == '{') {
            // Tables nest by recursion; a bound keeps hostile input off the stack's end.
            if (m_depth >= kMaxDepth) {
                m_error = "tables nested too deeply";
                return false;
            }
            ++m_depth;
            // The result is held back so that the depth is restored on failure as well as on
            // success.
            const bool ok = ParseTable(v);
            --m_depth;
            return ok;
        }
        if (c == '"' || c == '\'') {
            v.type = LuaTables::String;
            return ParseString(v.text);
        }
        if (Word("true") || Word("false")) {
            v.type = LuaTables::Boolean;
            // Word has already moved past the match, so the two characters before m_pos tell the
            // words apart: "true" ends in "ue", "false" in "se".
            v.boolean = m_s[m_pos - 1] == 'e' && m_s[m_pos - 2] == 'u';
            return true;
        }
        if (Word("nil")) {
            v.type = LuaTables::Nil;
            return true;
        }
        const char* begin = m_s.c_str() + m_pos;
        const char* end = begin;
        double number = 0;
        // Infinities and NaN are refused, so number keys reach the floor and range tests in
        // ParseTable as finite values.
        if (!ParseNumber(begin, m_s.c_str() + m_s.size(), number, &end) || !std::isfinite(number)) {
            m_error = "value expected";
            return false;
        }
        m_pos += static_cast<size_t>(end - begin);
        v.type = LuaTables::Number;
        v.number = number;
        return true;
    }

    // Expects m_pos to be on the opening brace. An entry can be [key] = value, name = value or a
    // bare value; a key given twice keeps the later value.
    bool ParseTable(Value& v)
    {
        ++m_pos;
        v.type = LuaTables::Table;
        v.table = std::make_shared<TableData>();
        // Counts bare values only: { 10, x = 1, 20 } stores 10 under 1 and 20 under 2.
        int next = 1;
        for (;;) {
            Skip();
            if (m_pos >= m_s.size()) {
                m_error = "'}' expected";
                return false;
            }
            if (m_s[m_pos] == '}') {
                ++m_pos;
                return true;
            }
            Value key, value;
            // A leading name may be a key or the start of a value, and only the "=" after it
            // decides. For { true }, Name reads "true", finds no "=", and m_pos returns here so
            // that ParseValue can read it again.
            const size_t mark = m_pos;
            std::string name;
            bool keyed = false;
            if (m_s[m_pos] == '[') {
                ++m_pos;
                if (!ParseValue(key))
                    return false;
                Skip();
                if (m_pos >= m_s.size() || m_s[m_pos] != ']') {
                    m_error = "']' expected";
                    return false;
                }
                ++m_pos;
                keyed = true;
            } else if (Name(name)) {
                Skip();
                // The "=" is left unread, because the check below consumes it for both named and
                // bracketed keys.
                if (m_pos < m_s.size() && m_s[m_pos] == '=' && m_s.compare(m_pos, 2, "==") != 0) {
                    key.type = LuaTables::String;
                    key.text = name;
                    keyed = true;
                } else {
                    m_pos = mark;
                }
            }
            if (keyed) {
                Skip();
                if (m_pos >= m_s.size() || m_s[m_pos] != '=') {
                    m_error = "'=' expected";
                    return false;
                }
                ++m_pos;
            }
            if (!ParseValue(value))
                return false;
            if (!keyed) {
                // A key such as 2.0 is whole and becomes integer key 2, while 2.5 falls through to
                // the error. The range is tested before the cast because converting an
                // out-of-range double to int is undefined.
                v.table->ints[next++] = value;
            } else if (key.type == LuaTables::Number && key.number == std::floor(key.number) &&
                       key.number >= std::numeric_limits<int>::min() && key.number <= std::numeric_limits<int>::max()) {
                v.table->ints[static_cast<int>(key.number)] = value;
            } else if (key.type == LuaTables::String) {
                v.table->strs[key.text] = value;
            } else {
                m_error = "unsupported table key";
                return false;
            }
            Skip();
            if (m_pos < m_s.size() && (m_s[m_pos] == ',' || m_s[m_pos] == ';'))
                ++m_pos;
        }
    }

    static constexpr int kMaxDepth = 200;

    // A reference, not a copy: the source string must outlive the parser and stay unchanged while
    // it runs.
    const std::string& m_s;
    size_t m_pos = 0;
    int m_depth = 0;
    std::string m_error;
};

}  // namespace

// Only stores the text, after dropping all earlier state including tables built by hand. Syntax
// errors therefore surface in Execute, not here.
bool LuaTables::OpenSource(const std::string& source, const std::string& name)
{
    Close();
    m_source = source;
    m_sourceName = name;
    return true;
}

// Can be run again on the same source, since the text is kept. Any earlier position is lost,
// because the stack points into the tree being released. Errors read as "name: line N: message".
bool LuaTables::Execute()
{
    m_root.reset();
    m_stack.clear();
    std::string error;
    Parser parser(m_source);
    if (!parser.ParseChunk(m_root, error)) {
        m_error = m_sourceName + ": " + error;
        m_root.reset();
        return false;
    }
    m_error.clear();
    return true;
}

void LuaTables::Close()
{
    m_source.clear();
    m_sourceName.clear();
    m_error.clear();
    m_root.reset();
    m_built.clear();
    m_input.reset();
    m_stack.clear();
}

// Opens a table inside the innermost open one, or at the top level when none is open. It stays
// open for further additions until EndTable. A non-null strKey takes precedence over intKey, here
// and in the other keyed calls.
void LuaTables::AddTable(const std::string* strKey, int intKey)
{
    auto table = std::make_shared<TableData>();
    Value v;
    v.type = Table;
    v.table = table;
    if (!m_input)
        m_input = std::make_shared<TableData>();
    TableData& parent = m_built.empty() ? *m_input : *m_built.back();
    if (strKey)
        parent.strs[*strKey] = v;
    else
        parent.ints[intKey] = v;
    // The parent's entry and this stack share one TableData, so whatever is added later also
    // appears in the parent.
    m_built.push_back(table);
}

// Closing more tables than were opened has no effect.
void LuaTables::EndTable()
{
    if (!m_built.empty())
        m_built.pop_back();
}

void LuaTables::AddValue(const std::string* strKey, int intKey, Type type, const std::string& text, double number)
{
    if (!m_input)
        m_input = std::make_shared<TableData>();
    TableData& target = m_built.empty() ? *m_input : *m_built.back();
    Value v;
    v.type = type;
    v.text = text;
    v.number = number;
    // Booleans arrive through the number argument: zero is false, anything else true.
    v.boolean = number != 0;
    if (strKey)
        target.strs[*strKey] = v;
    else
        target.ints[intKey] = v;
}

// Clears the stack first, so after a failure no table is current and lookups report missing keys.
bool LuaTables::RootTable()
{
    m_stack.clear();
    if (!m_root)
        return false;
    m_stack.push_back(m_root.get());
    return true;
}

// Follows the path one key at a time, and each step must land on a table, the last one included.
// "teams[2]" looks up the string key "teams", then integer key 2 inside it. An empty path gives
// the starting table itself, and any failed step gives null.
const LuaTables::TableData* LuaTables::Walk(const TableData* from, const std::string& expr) const
{
    // Paths such as "units.rover", "teams[2].name" or "sides['Meridian']".
    size_t pos = 0;
    const TableData* t = from;
    while (t && pos < expr.size()) {
        const Value* v = nullptr;
        if (expr[pos] == '.') {
            ++pos;
            continue;
        }
        if (expr[pos] == '[') {
            const size_t close = expr.find(']', pos);
            if (close == std::string::npos)
                return nullptr;
            std::string inner = Trim(expr.substr(pos + 1, close - pos - 1));
            pos = close + 1;
            if (inner.size() >= 2 && (inner[0] == '"' || inner[0] == '\'')) {
                // Drops the first and last characters, the quotes: 'Meridian' is 10 characters
                // long, and the 8 from index 1 form the key.
                const auto it = t->strs.find(inner.substr(1, inner.size() - 2));
                v = it == t->strs.end() ? nullptr : &it->second;
            } else {
                const auto it = t->ints.find(std::atoi(inner.c_str()));
                v = it == t->ints.end() ? nullptr : &it->second;
            }
        } else {
            size_t end = pos;
            while (end < expr.size() && expr[end] != '.' && expr[end] != '[')
                ++end;
            const auto it = t->strs.find(Trim(expr.substr(pos, end - pos)));
            v = it == t->strs.end() ? nullptr : &it->second;
            // Leaves pos on the "." or "[" that ended the name, for the next round to handle.
            pos = end;
        }
        if (!v || v->type != Table)
            return nullptr;
        t = v->table.get();
    }
    return t;
}

// Puts only the target on the stack, not the tables passed on the way, so PopTable cannot climb
// from it towards the root.
bool LuaTables::RootTableExpr(const std::string& expr)
{
    m_stack.clear();
    if (!m_root)
        return false;
    const TableData* t = Walk(m_root.get(), expr);
    if (!t)
        return false;
    m_stack.push_back(t);
    return true;
}

// A failed call leaves the current table unchanged, so only a successful one needs a matching
// PopTable.
bool LuaTables::SubTable(const std::string* strKey, int intKey)
{
    const Value* v = Find(strKey, intKey);
    if (!v || v->type != Table)
        return false;
    m_stack.push_back(v->table.get());
    return true;
}

// However long the path is, it adds one stack entry, and a single PopTable undoes it.
bool LuaTables::SubTableExpr(const std::string& expr)
{
    if (m_stack.empty())
        return false;
    const TableData* t = Walk(m_stack.back(), expr);
    if (!t)
        return false;
    m_stack.push_back(t);
    return true;
}

void LuaTables::PopTable()
{
    // The bottom entry stays, so surplus calls cannot leave the walk without a current table.
    if (m_stack.size() > 1)
        m_stack.pop_back();
}

// A null strKey selects the integer key. The pointer returned refers into the table itself, so it
// is valid only as long as that table is.
const LuaTables::Value* LuaTables::Find(const std::string* strKey, int intKey) const
{
    if (m_stack.empty())
        return nullptr;
    const TableData* t = m_stack.back();
    if (strKey) {
        const auto it = t->strs.find(*strKey);
        return it == t->strs.end() ? nullptr : &it->second;
    }
    const auto it = t->ints.find(intKey);
    return it == t->ints.end() ? nullptr : &it->second;
}

bool LuaTables::KeyExists(const std::string* strKey, int intKey) const
{
    return Find(strKey, intKey) != nullptr;
}

// Gives Missing both for an absent key and when no table is current.
int LuaTables::KeyType(const std::string* strKey, int intKey) const
{
    const Value* v = Find(strKey, intKey);
    return v ? v->type : Missing;
}

int LuaTables::IntKeyListCount() const
{
    return m_stack.empty() ? 0 : static_cast<int>(m_stack.back()->ints.size());
}

// The index counts through the keys in ascending order: with keys 1, 2 and 10, index 2 gives 10.
// Zero is also the answer for a bad index, and it can be a real key, so callers should stay below
// IntKeyListCount.
int LuaTables::IntKeyListEntry(int index) const
{
    if (m_stack.empty() || index < 0 || index >= IntKeyListCount())
        return 0;
    auto it = m_stack.back()->ints.begin();
    std::advance(it, index);
    return it->first;
}

int LuaTables::StrKeyListCount() const
{
    return m_stack.empty() ? 0 : static_cast<int>(m_stack.back()->strs.size());
}

std::string LuaTables::StrKeyListEntry(int index) const
{
    if (m_stack.empty() || index < 0 || index >= StrKeyListCount())
        return std::string();
    auto it = m_stack.back()->strs.begin();
    // Map iterators advance one node at a time, so reading a whole list by index takes quadratic
    // time.
    std::advance(it, index);
    return it->first;
}

// Leaves the output untouched when it returns false, as do GetBool and GetString, so a caller can
// preset a default.
bool LuaTables::GetNumber(const std::string* strKey, int intKey, double& out) const
{
    const Value* v = Find(strKey, intKey);
    if (!v)
        return false;
    if (v->type == Number) {
        out = v->number;
        return true;
    }
    if (v->type == String) {
        const char* end = nullptr;
        double d = 0;
        // The whole string has to be a number: "12" converts, "12px" stops early and is refused.
        if (ParseNumber(v->text.data(), v->text.data() + v->text.size(), d, &end) &&
            end == v->text.data() + v->text.size()) {
            out = d;
            return true;
        }
    }
    return false;
}

bool LuaTables::GetBool(const std::string* strKey, int intKey, bool& out) const
{
    const Value* v = Find(strKey, intKey);
    if (!v)
        return false;
    if (v->type == Boolean) {
        out = v->boolean;
        return true;
    }
    // Numbers count as true unless zero; strings are not converted.
    if (v->type == Number) {
        out = v->number != 0;
        return true;
    }
    return false;
}

bool LuaTables::GetString(const std::string* strKey, int intKey, std::string& out) const
{
    const Value* v = Find(strKey, intKey);
    if (!v)
        return false;
    if (v->type == String) {
        out = v->text;
        return true;
    }
    if (v->type == Number) {
        // Whole numbers without a fraction, as Lua writes them.
        const bool whole = v->number == std::floor(v->number) && std::fabs(v->number) < 1e15;
        // Fifteen digits cover every whole number below 1e15, where 14 would push 123456789012345
        // into exponent form. For fractions, 14 digits hide binary rounding, so 0.1 is written as
        // "0.1".
        out = FormatNumber(v->number, whole ? 15 : 14);
        return true;
    }
    return false;
}

}  // namespace standin
