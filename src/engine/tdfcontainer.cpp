/*
 * Keeps a tree of named sections and text entries, reads it from tokens and hands it to a writer.
 * Each list tracks its children twice: a map keyed by lower-cased name owns them and answers
 * lookups, while a circular chain of raw pointers, closed by an anchor node, gives document order.
 * The two must agree, so a child enters through CanInsert and then FileNode, and leaves through
 * Unlink together with an erase from the map. Loading recurses through nested lists with one
 * shared tokenizer. Values stay text until a typed getter converts them.
 */
#include "engine/tdfcontainer.h"

#include "core/checks.h"
#include "engine/tdftokenizer.h"

#include <wx/log.h>
#include <wx/tokenzr.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <tuple>

namespace {

wchar_t LowerChar(wchar_t c)
{
    if (c < 128)
        return c >= 'A' && c <= 'Z' ? static_cast<wchar_t>(c - 'A' + 'a') : c;
    // The result depends on the C locale, which therefore has to stay the same while a tree is in
    // use: index keys are lowered when a child is filed, lookup keys when it is sought.
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

// Whether the name lower-cased is the key, without building the lower-cased copy.
bool LowersTo(const wxString& name, const wxString& key)
{
    // Lowering maps one character to one, so unequal lengths settle the matter and the loop can
    // index both buffers with one bound.
    if (name.length() != key.length())
        return false;
    const wchar_t* a = name.wc_str();
    const wchar_t* b = key.wc_str();
    for (size_t i = 0; i < name.length(); ++i) {
        if (LowerChar(a[i]) != b[i])
            return false;
    }
    return true;
}

} // namespace

DataList::LowerName::LowerName(const wxString& name) : text(name)
{
    for (wxString::iterator it = text.begin(); it != text.end(); ++it)
        *it = LowerChar(*it);
}

void Node::Save(TDFWriter&)
{
}

void Node::Load(Tokenizer&)
{
}

bool Node::SetName(const wxString& name)
{
    // A filed child's name is also its key in the parent's index, so the parent has to change
    // both.
    if (m_parent)
        return m_parent->Rename(m_name, name);
    m_name = name;
    return true;
}

bool Node::IsDescendantOf(const Node* other) const
{
    // The walk starts at the parent, so a node does not count as its own descendant; CanInsert
    // tests for that case itself.
    for (const DataList* parent = m_parent; parent; parent = parent->m_parent) {
        if (parent == other)
            return true;
    }
    return false;
}

void DataLeaf::Save(TDFWriter& writer)
{
    writer.Append(m_name, m_value);
}

void DataLeaf::Load(Tokenizer& tokenizer)
{
    // An entry name ends just before "=" or at the end of the input, so in DataList::Load this
    // token is the value or an empty end token.
    Token value = tokenizer.GetToken();
    m_value.swap(value.text);
    const Token end = tokenizer.GetToken();
    // The value runs up to ";", so this fails when the input ends first, as in "a=1" with nothing
    // after it. The leaf keeps its value and the caller still inserts it.
    if (end.text != L";")
        tokenizer.ReportError(end, "; expected");
}

DataList::DataList()
{
    // With this list as its parent the anchor passes CanInsert as a place, and linked to itself it
    // makes an empty chain need no special case.
    m_list_loop.m_parent = this;
    m_list_loop.m_prev = &m_list_loop;
    m_list_loop.m_next = &m_list_loop;
    // Counted pointers to the anchor come and go through End(); this extra reference keeps the
    // last of them from releasing a member of the list.
    m_list_loop.Reference();
}

DataList::~DataList()
{
    // Children that callers still hold survive as detached nodes.
    for (Node* node = m_list_loop.m_next; node != &m_list_loop;) {
        Node* next = node->m_next;
        node->m_parent = nullptr;
        node->m_prev = nullptr;
        node->m_next = nullptr;
        node = next;
    }
    m_list_loop.m_prev = &m_list_loop;
    m_list_loop.m_next = &m_list_loop;
    // The index lets go last, because the walk above needs the nodes alive and a child without
    // other holders ends here.
    m_nodes.clear();
}

PNode DataList::First()
{
    return PNode(m_list_loop.m_next);
}

PNode DataList::Last()
{
    return PNode(m_list_loop.m_prev);
}

PNode DataList::End()
{
    return PNode(&m_list_loop);
}

PNode DataList::Next(const PNode& node)
{
    // From End() this wraps round to the first child, and from a removed node it gives null, so a
    // loop that removes must fetch the next node beforehand.
    return node.ok() ? PNode(node->m_next) : PNode();
}

PNode DataList::Prev(const PNode& node)
{
    return node.ok() ? PNode(node->m_prev) : PNode();
}

PNode DataList::Find(const wxString& name)
{
    // Both special names are answered before the index is asked; ".." on a root gives a null
    // pointer.
    if (name == L"..")
        return PNode(m_parent);
    if (name == L".")
        return PNode(this);
    const LowerName key(name);
    const auto it = m_nodes.find(key);
    if (it == m_nodes.end())
        return PNode();
    ASSERT_LOGIC(LowersTo(it->second->m_name, key.text), "Internal TDF tree consistency (3)");
    return it->second;
}

PNode DataList::FindByPath(const wxString& path)
{
    if (path.empty())
        return PNode(this);
    DataList* current = this;
    wxString::const_iterator it = path.begin();
    if (*it == '/') {
        while (current->m_parent)
            current = current->m_parent;
        ++it;
    }
    // For "/a//b/c" the loop enters a, ignores the empty step, enters b and leaves "c" for the
    // final Find, which may return a leaf. For "a/" nothing is left over and the list a itself is
    // returned.
    wxString step;
    for (; it != path.end(); ++it) {
        if (*it != '/') {
            step += *it;
            continue;
        }
        if (step == L"..") {
            if (!current->m_parent)
                return PNode();
            current = current->m_parent;
        } else if (!step.empty() && step != L".") {
            const PDataList next(current->Find(step));
            if (!next.ok())
                return PNode();
            // The raw pointer stays good after next is gone, since the parent's index still holds
            // the section.
            current = next.get();
        }
        step.clear();
    }
    if (!step.empty())
        return current->Find(step);
    return PNode(current);
}

// A node still in a list, or this list or one of its ancestors, would corrupt a chain or
// make a cycle; a place must be in this list's own chain.
bool DataList::CanInsert(const PNode& node, const Node* before) const
{
    if (!node.ok() || node->m_parent || node.get() == this || IsDescendantOf(node.get()))
        return false;
    return before->m_prev && before->m_parent == this;
}

bool DataList::FileNode(const PNode& node, Node* before)
{
    // The index goes first: if the name is taken, neither node nor chain has changed and the
    // caller may retry under another name. CanInsert must have passed before.
    if (!m_nodes.emplace(std::piecewise_construct, std::forward_as_tuple(node->m_name), std::forward_as_tuple(node))
             .second)
        return false;
    node->m_parent = this;
    node->m_prev = before->m_prev;
    node->m_next = before;
    // The old neighbour is reached through before->m_prev, so that link is overwritten last.
    // Putting X before B in A, B sets A's next to X and then B's previous to X.
    before->m_prev->m_next = node.get();
    before->m_prev = node.get();
    return true;
}

// Takes the node out of the chain only; the caller erases the index entry. Clearing the parent is
// what lets CanInsert accept the node again.
void DataList::Unlink(Node* node)
{
    node->m_prev->m_next = node->m_next;
    node->m_next->m_prev = node->m_prev;
    node->m_prev = nullptr;
    node->m_next = nullptr;
    node->m_parent = nullptr;
}

bool DataList::Insert(PNode node)
{
    return CanInsert(node, &m_list_loop) && FileNode(node, &m_list_loop);
}

bool DataList::InsertBefore(PNode node, PNode sibling)
{
    return sibling.ok() && CanInsert(node, sibling.get()) && FileNode(node, sibling.get());
}

void DataList::insertRename(PNode node)
{
    InsertRenameBefore(node, End());
}

void DataList::InsertRenameBefore(PNode node, PNode sibling)
{
    if (!sibling.ok() || !CanInsert(node, sibling.get()))
        return;
    if (FileNode(node, sibling.get()))
        return;
    const wxString base = node->m_name;
    // Each try starts from the base name, giving "a!0", "a!1" and so on, not "a!0!1". When all are
    // taken the node stays outside the list under the last name tried.
    for (int i = 0; i < 10000; ++i) {
        node->m_name = base + "!" + IntToString(i);
        if (FileNode(node, sibling.get()))
            return;
    }
    wxLogError("insertRename: iterated over 10 000 names, way too many");
}

bool DataList::Remove(PNode node)
{
    if (!node.ok() || node->m_parent != this)
        return false;
    const auto it = m_nodes.find(LowerName(node->m_name));
    if (it == m_nodes.end() || it->second != node)
        return false;
    Unlink(node.get());
    m_nodes.erase(it);
    return true;
}

bool DataList::Remove(const wxString& name)
{
    // For "." and ".." this finds the list itself or its parent, which the other Remove refuses
    // because neither is a child of this list.
    const PNode node = Find(name);
    return node.ok() && Remove(node);
}

bool DataList::Rename(const wxString& old_name, const wxString& new_name)
{
    const LowerName new_key(new_name);
    // The child being renamed counts as well, so changing "Foo" to "foo" gives false.
    if (m_nodes.count(new_key))
        return false;
    const LowerName old_key(old_name);
    const auto it = m_nodes.find(old_key);
    if (it == m_nodes.end())
        return false;
    // This pointer keeps the node alive between the erase and the emplace, while the index does
    // not hold it. The chain is left alone, which preserves the child's place.
    const PNode node = it->second;
    ASSERT_LOGIC(node.ok(), "Internal TDF tree consistency (1)");
    ASSERT_LOGIC(LowersTo(node->m_name, old_key.text), "Internal TDF tree consistency (2)");
    node->m_name = new_key.text;
    m_nodes.erase(it);
    ASSERT_LOGIC(m_nodes.emplace(LowerName(node->m_name), node).second, "DataList::Rename failed");
    return true;
}

void DataList::Save(TDFWriter& writer)
{
    for (Node* node = m_list_loop.m_next; node != &m_list_loop; node = node->m_next) {
        if (DataList* list = dynamic_cast<DataList*>(node)) {
            writer.EnterSection(list->m_name);
            list->Save(writer);
            writer.LeaveSection();
        } else if (DataLeaf* leaf = dynamic_cast<DataLeaf*>(node)) {
            leaf->Save(writer);
        }
    }
}

namespace {

// The body of a section read no further: braces are counted, not recursed into.
void SkipSectionBody(Tokenizer& tokenizer)
{
    // The opening brace is already taken, hence 1. A brace inside a value is part of that value's
    // token and is not counted.
    int depth = 1;
    while (depth > 0) {
        const Token token = tokenizer.GetToken();
        if (token.IsEOF())
            return;
        if (token.type == Token::type_enter_section)
            ++depth;
        else if (token.type == Token::type_leave_section)
            --depth;
    }
}

} // namespace

void DataList::Load(Tokenizer& tokenizer)
{
    while (tokenizer.Good()) {
        Token token = tokenizer.GetToken();
        switch (token.type) {
        case Token::type_section_name: {
            if (tokenizer.GetToken().type != Token::type_enter_section) {
                tokenizer.ReportError(token, "'{' expected");
                break;
            }
            // The depth is raised only on success, so the refused branch must not call
            // LeaveSection. It skips the body because that body's "}" would otherwise end the
            // current list.
            if (!tokenizer.EnterSection()) {
                tokenizer.ReportError(token, wxString::Format("sections nested deeper than %d levels",
                                                              Tokenizer::max_section_depth));
                SkipSectionBody(tokenizer);
                break;
            }
            // The new node is detached, so its name is set as such, by swapping.
            PDataList list(new DataList);
            list->m_name.swap(token.text);
            list->Load(tokenizer);
            tokenizer.LeaveSection();
            // The result is ignored: when the name is already taken, by a section or an entry, the
            // earlier child stays and this one is released with its contents.
            Insert(PNode(list));
            break;
        }
        // Either one ends the body without an error, so a section cut short by the end of the
        // input keeps what was read.
        case Token::type_leave_section:
        case Token::type_eof:
            return;
        case Token::type_entry_name: {
            PDataLeaf leaf(new DataLeaf);
            leaf->m_name.swap(token.text);
            leaf->Load(tokenizer);
            Insert(PNode(leaf));
            break;
        }
        default:
            tokenizer.ReportError(token, "[sectionname] or entryname= expected.");
            break;
        }
    }
}

wxString DataList::GetString(const wxString& name, const wxString& default_value, bool* ok)
{
    const PDataLeaf leaf(Find(name));
    if (ok)
        *ok = leaf.ok();
    return leaf.ok() ? leaf->GetValue() : default_value;
}

long DataList::GetInt(const wxString& name, long default_value, bool* ok)
{
    const PDataLeaf leaf(Find(name));
    if (!leaf.ok()) {
        if (ok)
            *ok = false;
        return default_value;
    }
    const wxString text = leaf->GetValue();
    // The default serves only a missing leaf: "abc" gives 0 and "12abc" gives 12, both with ok
    // false.
    return TDFIntValue(text.wc_str(), text.length(), ok);
}

long TDFIntValue(const wchar_t* text, std::size_t length, bool* ok)
{
    // As strtol: the leading digits count (0 when there are none), which the replay list
    // relies on; wxString::ToLong would leave the default there.
    wchar_t* end = nullptr;
    // wcstol sets errno on overflow but does not reset it, so an old ERANGE would make a good
    // number fail.
    errno = 0;
    long value = std::wcstol(text, &end, 10);
    bool converted = end != text && end == text + length && errno != ERANGE;
    // long has 64 bits here; the value read is a 32-bit one, as on the platforms the scripts
    // come from.
    if (value > INT32_MAX) {
        // "3000000000" fits a 64-bit long and passes the tests above; it becomes 2147483647 and is
        // marked as failed here.
        value = INT32_MAX;
        converted = false;
    } else if (value < INT32_MIN) {
        value = INT32_MIN;
        converted = false;
    }
    if (ok)
        *ok = converted;
    return value;
}

double DataList::GetDouble(const wxString& name, double default_value, bool* ok)
{
    const PDataLeaf leaf(Find(name));
    if (!leaf.ok()) {
        if (ok)
            *ok = false;
        return default_value;
    }
    double value = default_value;
    const bool converted = leaf->GetValue().ToCDouble(&value);
    if (ok)
        *ok = converted;
    return value;
}

int DataList::GetDoubleArray(const wxString& name, int n, double* values)
{
    const PDataLeaf leaf(Find(name));
    if (!leaf.ok())
        return 0;
    wxStringTokenizer pieces(leaf->GetValue(), " \t\r\n");
    int taken = 0;
    int converted = 0;
    while (taken < n && pieces.HasMoreTokens()) {
        // A piece that fails still uses up its slot, so "1 x 3" puts 3 into values[2] and returns
        // 2. Callers should fill the array beforehand.
        if (pieces.GetNextToken().ToCDouble(&values[taken]))
            ++converted;
        ++taken;
    }
    return converted;
}

namespace {

// The channel is the low 8 bits of the product truncated toward zero, so values above 1 wrap
// (1.5 gives 127); fmod keeps that exact for every finite number.
unsigned char ColourChannel(double fraction)
{
    double wrapped = std::fmod(std::trunc(fraction * 255.99), 256.0);
    // fmod keeps the sign of its first argument: -0.5 gives -127, which becomes 129. Without this
    // the cast of a negative double would be undefined.
    if (wrapped < 0)
        wrapped += 256.0;
    return static_cast<unsigned char>(wrapped);
}

} // namespace

wxColour DataList::GetColour(const wxString& name, const wxColour& default_colour, bool* ok)
{
    double values[3] = {0, 0, 0};
    bool good = GetDoubleArray(name, 3, values) == 3;
    // The product is tested, not the value, since a huge finite number can overflow to infinity
    // when multiplied, and ColourChannel needs a finite one.
    for (double value : values)
        good = good && std::isfinite(value * 255.99);
    if (ok)
        *ok = good;
    if (!good)
        return default_colour;
    return wxColour(ColourChannel(values[0]), ColourChannel(values[1]), ColourChannel(values[2]), 255);
}

PDataList ParseTDF(std::istream& stream, int* error_count)
{
    Tokenizer tokenizer;
    tokenizer.EnterStream(stream);
    PDataList root(new DataList);
    root->Load(tokenizer);
    if (error_count)
        *error_count = tokenizer.NumErrors();
    return root;
}
