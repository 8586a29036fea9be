#ifndef VX_ENGINE_TDFCONTAINER_H
#define VX_ENGINE_TDFCONTAINER_H

// The TDF tree: sections (DataList) holding entries (DataLeaf) and further sections in
// document order. Children are found by name regardless of case and keep their case.
// Nodes are shared: a node lives while a pointer or its parent's index holds it.

#include "core/refcounted.h"
#include "engine/tdfwriter.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <cstddef>
#include <cwchar>
#include <istream>
#include <map>

class DataList;
class Tokenizer;

class Node : public RefcountedContainer
{
public:
    Node() = default;
    ~Node() override = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    virtual void Save(TDFWriter& writer);
    virtual void Load(Tokenizer& tokenizer);

    wxString GetName() const { return m_name; }
    // Inside a list this is the list's Rename (which lower-cases the name).
    bool SetName(const wxString& name);
    DataList* GetParent() const { return m_parent; }
    bool IsDescendantOf(const Node* other) const;

protected:
    friend class DataList;

    DataList* m_parent = nullptr;
    Node* m_prev = nullptr;
    Node* m_next = nullptr;
    wxString m_name;
};

typedef RefcountedPointer<Node> PNode;

class DataLeaf : public Node
{
public:
    wxString GetValue() const { return m_value; }
    void SetValue(const wxString& value) { m_value = value; }

    void Save(TDFWriter& writer) override;
    void Load(Tokenizer& tokenizer) override;

protected:
    wxString m_value;
};

class DataList : public Node
{
public:
    DataList();
    ~DataList() override;

    // Iteration in document order runs from First() until End(); in an empty list all three
    // are the chain's anchor.
    PNode First();
    PNode Last();
    PNode End();
    PNode Next(const PNode& node);
    PNode Prev(const PNode& node);

    // "." is the list itself and ".." its parent.
    PNode Find(const wxString& name);
    // Slash-separated; a leading "/" starts at the root.
    PNode FindByPath(const wxString& path);

    // False when the name (regardless of case) is taken, or when the node still belongs to
    // a list, is this list or one of its ancestors, or the sibling is no child of this list.
    bool Insert(PNode node);
    bool InsertBefore(PNode node, PNode sibling);
    // As Insert, trying the names "name!0" to "name!9999" while the name is taken.
    void insertRename(PNode node);
    void InsertRenameBefore(PNode node, PNode sibling);
    bool Remove(PNode node);
    bool Remove(const wxString& name);
    // The child keeps its place; its new name is the given one in lower case.
    bool Rename(const wxString& old_name, const wxString& new_name);

    // Writes the children only: a section's name is written by its parent.
    void Save(TDFWriter& writer) override;
    void Load(Tokenizer& tokenizer) override;

    // Each reads the leaf of that name (not a path); ok tells whether it was found and
    // converted. Numbers are read with "." as decimal point whatever the locale.
    wxString GetString(const wxString& name, const wxString& default_value = wxEmptyString, bool* ok = nullptr);
    // A 32-bit value: numbers outside that range fail and give the nearest limit.
    long GetInt(const wxString& name, long default_value = 0, bool* ok = nullptr);
    double GetDouble(const wxString& name, double default_value = 0, bool* ok = nullptr);
    // Up to n numbers separated by white space; returns how many converted.
    int GetDoubleArray(const wxString& name, int n, double* values);
    // Three numbers from 0 to 1 for red, green and blue.
    wxColour GetColour(const wxString& name, const wxColour& default_colour = wxColour(0, 0, 0), bool* ok = nullptr);

protected:
    // A child's name lower-cased where the key is built, so filing a child copies no text.
    // ASCII letters are lowered by the ASCII rule whatever the locale: the names are ASCII
    // words, and "IsHost" must be found as "ishost" under a Turkish locale too.
    struct LowerName
    {
        explicit LowerName(const wxString& name);
        // Only the chain orders the children, so the index may order its keys by length first.
        bool operator<(const LowerName& other) const
        {
            if (text.length() != other.text.length())
                return text.length() < other.text.length();
            return std::wmemcmp(text.wc_str(), other.text.wc_str(), text.length()) < 0;
        }
        wxString text;
    };

    // Owns the children, filed by their names lower-cased.
    std::map<LowerName, PNode> m_nodes;
    // Closes the circular chain of children; referenced once for the list's life.
    Node m_list_loop;

private:
    bool CanInsert(const PNode& node, const Node* before) const;
    bool FileNode(const PNode& node, Node* before);
    void Unlink(Node* node);
};

typedef RefcountedPointer<DataList> PDataList;
typedef RefcountedPointer<DataLeaf> PDataLeaf;

// A leaf's text read as GetInt reads it; text[length] must be 0.
long TDFIntValue(const wchar_t* text, std::size_t length, bool* ok = nullptr);

// Reads TDF text into a new root; errors are logged with their position and counted into
// *error_count, and reading goes on, so a (possibly partial) tree is always returned.
PDataList ParseTDF(std::istream& stream, int* error_count = nullptr);

#endif
