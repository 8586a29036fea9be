// Reads any bytes as TDF text, as the replay list reads the start scripts of other players'
// replays, then checks what it built: the tree's links, every typed getter on every entry,
// and that saved text reads back into the same tree.
#include "engine/tdfcontainer.h"
#include "engine/tdftokenizer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "TDF check failed: %s\n", what);
    std::abort();
}

wxString Saved(const PDataList& root)
{
    wxString text;
    TDFWriter writer(text);
    root->Save(writer);
    return text;
}

// The reader makes one character of each byte, so saved text goes back to the same bytes.
std::string Bytes(const wxString& text)
{
    std::string bytes;
    bytes.reserve(text.length());
    for (wxUniChar c : text) {
        if (c.GetValue() > 0xFF)
            Fail("a character above 255 in text read from bytes");
        bytes += static_cast<char>(c.GetValue());
    }
    return bytes;
}

// Whether the writer's text of this tree reads back as the same tree: section names are
// written without escapes, so "]", "\" and NUL (read as a blank) in one change the reading.
bool ReadsBack(const PDataList& list)
{
    for (PNode node = list->First(); node != list->End(); node = list->Next(node)) {
        const PDataList section(node);
        if (!section.ok())
            continue;
        const wxString name = section->GetName();
        if (name.find_first_of(wxString("]\\\0", 3)) != wxString::npos || !ReadsBack(section))
            return false;
    }
    return true;
}

void Walk(const PDataList& list, int depth)
{
    if (depth > Tokenizer::max_section_depth)
        Fail("sections nested deeper than the reader allows");
    for (PNode node = list->First(); node != list->End(); node = list->Next(node)) {
        if (node->GetParent() != list.get())
            Fail("a child whose parent is another list");
        if (list->Next(list->Prev(node)) != node)
            Fail("the chain's links disagree");
        const wxString name = node->GetName();
        if (name != "." && name != ".." && list->Find(name) != node)
            Fail("a child that its own name does not find");
        list->FindByPath(name);

        const PDataList section(node);
        if (section.ok()) {
            Walk(section, depth + 1);
            continue;
        }
        bool ok = false;
        list->GetString(name, wxEmptyString, &ok);
        const long number = list->GetInt(name, 0, &ok);
        if (number > 2147483647L || number < -2147483647L - 1)
            Fail("an integer outside the 32-bit range");
        list->GetDouble(name, 0, &ok);
        double values[4] = {0, 0, 0, 0};
        if (list->GetDoubleArray(name, 4, values) > 4)
            Fail("more numbers converted than asked for");
        list->GetColour(name, wxColour(1, 2, 3), &ok);
    }
}

// Moves the first child out and back in, which must keep the tree consistent.
void Reinsert(const PDataList& root)
{
    const PNode first = root->First();
    if (first == root->End())
        return;
    const wxString name = first->GetName();
    if (!root->Remove(first) || first->GetParent())
        Fail("a child that cannot be removed");
    if (root->Remove(first))
        Fail("a child removed twice");
    root->insertRename(first);
    if (first->GetParent() != root.get())
        Fail("a removed child that cannot be filed again");
    if (name != "." && name != ".." && root->Find(name) != first)
        Fail("a child filed again under another name although its own was free");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    int errors = -1;
    const PDataList root = ParseTDF(in, &errors);
    if (!root.ok() || errors < 0)
        Fail("no tree or no error count");

    Walk(root, 0);

    const wxString saved = Saved(root);
    std::istringstream again(Bytes(saved));
    int errors_again = -1;
    const PDataList reread = ParseTDF(again, &errors_again);
    if (ReadsBack(root)) {
        if (errors_again != 0)
            Fail("saved text read back with errors");
        if (Saved(reread) != saved)
            Fail("saved text read back into another tree");
    }

    Reinsert(root);
    Walk(root, 0);
    return 0;
}
