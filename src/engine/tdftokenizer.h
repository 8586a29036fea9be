#ifndef VX_ENGINE_TDFTOKENIZER_H
#define VX_ENGINE_TDFTOKENIZER_H

// Cuts TDF text into tokens. Bytes are not decoded: each byte becomes the character of
// that code, so UTF-8 text arrives as one character per byte. Errors are logged with
// their position and counted; nothing is thrown for bad text.

#include <wx/string.h>

#include <deque>
#include <istream>
#include <string>
#include <vector>

struct Token
{
    enum Type {
        type_section_name = 1, // text between "[" and "]", escapes resolved
        type_enter_section,    // "{"
        type_leave_section,    // "}"
        type_entry_name,       // text up to the next "="
        type_entry_value,      // text after "=" up to the next ";"
        type_semicolon,        // ";"
        type_eof
    };

    int type = type_eof;
    wxString text;
    // Where the token starts, kept as numbers and formatted only for an error message: a
    // document has thousands of tokens. Line 0 is no position, -1 the end of the input.
    wxString stream;
    int line = 0;
    int column = 0;

    bool IsEOF() const { return type == type_eof; }
    // "line 3 , column 1", after the stream's name and " , " when it has one; "EOF".
    wxString GetPosition() const;
    // wxString cannot move; tokens change hands by swapping.
    void swap(Token& other);
};

struct StreamEntry
{
    wxString name; // shown in positions when not empty
    int line = 1;
    int column = 1; // of the next byte to read
    std::istream* stream = nullptr; // borrowed
};

class Tokenizer
{
public:
    // Sections read may nest this deep; a deeper one is reported and its body skipped,
    // so text from other players cannot exhaust the stack.
    static constexpr int max_section_depth = 100;

    Tokenizer();

    // The stream must outlive the tokenizer's reading.
    void EnterStream(std::istream& stream, const wxString& name = wxEmptyString);

    // The buffer holds only the tokens peeked at and not yet taken: thousands of scripts
    // are read when the replays are listed. So offsets below 0 give the end of input, and
    // Step goes forward only.
    Token GetToken();
    Token PeekToken(int offset = 0);
    void Step(int count = 1);

    // Whether a stream with another byte is left.
    bool Good()
    {
        return (m_buffer && m_buffer->sgetc() != std::streambuf::traits_type::eof()) || UnwindStack();
    }

    void ReportError(const Token& token, const wxString& message);
    int NumErrors() const { return m_errors; }

    // Bracket the reading of one section's body; false (nothing entered) at the depth limit.
    bool EnterSection();
    void LeaveSection();

private:
    bool UnwindStack();
    unsigned char GetNextChar();
    unsigned char TakeChar();
    void ReadUntil(int stop);
    unsigned char PeekNextChar() { return Good() ? static_cast<unsigned char>(m_buffer->sgetc()) : 0; }
    void SkipSpaces();
    void SkipLine();
    void ReadToken(Token& token);

    std::vector<StreamEntry> m_stream_stack;
    std::streambuf* m_buffer; // the top stream's, while it holds another byte; else null
    std::wstring m_text;      // the token being read, so its text is allocated once
    std::deque<Token> m_token_buffer;
    bool m_skip_eol; // the next byte is the second of a CR LF or LF CR pair
    int m_errors;
    int m_section_depth;
};

#endif
