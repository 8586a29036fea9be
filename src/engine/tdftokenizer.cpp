/*
 * Cuts the bytes of a stack of streams into tokens on request, keeping the line and column of
 * each. The first byte after white space decides the kind of token, and comments are dropped on
 * the way. Reading relies on Good(), which makes m_buffer the buffer of a stream with a byte
 * waiting and discards exhausted streams, so an interrupted stream resumes when the one above it
 * ends. Peeked tokens wait in a queue that GetToken and Step empty before reading further. Section
 * depth is merely counted here; the loader has to pair the calls.
 */
#include "engine/tdftokenizer.h"

#include <wx/log.h>

namespace {

bool IsWhitespace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

constexpr int Eof = std::streambuf::traits_type::eof();

} // namespace

wxString Token::GetPosition() const
{
    if (line < 0)
        return "EOF";
    if (line == 0)
        return wxEmptyString;
    wxString position;
    if (!stream.empty())
        position << stream << " , ";
    position << "line " << line << " , column " << column;
    return position;
}

void Token::swap(Token& other)
{
    std::swap(type, other.type);
    text.swap(other.text);
    stream.swap(other.stream);
    std::swap(line, other.line);
    std::swap(column, other.column);
}

Tokenizer::Tokenizer() : m_buffer(nullptr), m_skip_eol(false), m_errors(0), m_section_depth(0)
{
}

void Tokenizer::EnterStream(std::istream& stream, const wxString& name)
{
    // A pending second half of a line break belongs to the interrupted stream and must not affect
    // the count for the new one's first byte.
    m_skip_eol = false;
    m_buffer = nullptr; // the new stream is the top one from now on
    StreamEntry entry;
    entry.name = name;
    entry.stream = &stream;
    m_stream_stack.push_back(entry);
}

Token Tokenizer::GetToken()
{
    Token token;
    if (m_token_buffer.empty()) {
        ReadToken(token);
    } else {
        token.swap(m_token_buffer.front());
        m_token_buffer.pop_front();
    }
    return token;
}

Token Tokenizer::PeekToken(int offset)
{
    if (offset < 0)
        return Token();
    // With an empty queue, offset 2 reads three tokens and returns a copy of the third. The end
    // token is not queued, so a stream entered later can still supply tokens.
    while (m_token_buffer.size() <= static_cast<size_t>(offset)) {
        Token token;
        ReadToken(token);
        if (token.IsEOF())
            return token;
        m_token_buffer.emplace_back();
        m_token_buffer.back().swap(token);
    }
    return m_token_buffer[static_cast<size_t>(offset)];
}

void Tokenizer::Step(int count)
{
    for (; count > 0; --count) {
        if (m_token_buffer.empty()) {
            Token skipped;
            ReadToken(skipped);
        } else {
            m_token_buffer.pop_front();
        }
    }
}

void Tokenizer::ReportError(const Token& token, const wxString& message)
{
    wxLogMessage("TDF parsing error at (%s), on token \"%s\" : %s", token.GetPosition(), token.text, message);
    ++m_errors;
}

bool Tokenizer::EnterSection()
{
    // At a limit of 100 the hundredth nested section still enters; the next is refused with the
    // count unchanged, so LeaveSection may follow only a true result.
    if (m_section_depth >= max_section_depth)
        return false;
    ++m_section_depth;
    return true;
}

void Tokenizer::LeaveSection()
{
    --m_section_depth;
}

// Reading goes through the top stream's buffer, byte by byte: the stream's own state is
// only looked at when a stream becomes the top one.
bool Tokenizer::UnwindStack()
{
    while (!m_stream_stack.empty()) {
        std::istream& stream = *m_stream_stack.back().stream;
        std::streambuf* buffer = stream.good() ? stream.rdbuf() : nullptr;
        // sgetc looks at the next byte without taking it, so testing a stream loses nothing.
        if (buffer && buffer->sgetc() != Eof) {
            m_buffer = buffer;
            return true;
        }
        m_stream_stack.pop_back();
    }
    m_buffer = nullptr;
    return false;
}

unsigned char Tokenizer::GetNextChar()
{
    // A zero byte in the input looks the same as the end, so callers that must tell them apart ask
    // Good() first.
    return Good() ? TakeChar() : 0;
}

// Takes the waiting byte; a stream must be left.
unsigned char Tokenizer::TakeChar()
{
    StreamEntry& entry = m_stream_stack.back();
    const int c = m_buffer->sbumpc();
    // CR LF and LF CR are one line break: the pair's second byte moves neither line nor column.
    if (!m_skip_eol && (c == '\r' || c == '\n')) {
        ++entry.line;
        entry.column = 1;
        // For CR LF the CR advances the line and sets the flag, then the LF only clears it. Two
        // LFs are no such pair and count as two lines.
        const int next = m_buffer->sgetc();
        if ((c == '\r' && next == '\n') || (c == '\n' && next == '\r'))
            m_skip_eol = true;
    } else {
        if (!m_skip_eol)
            ++entry.column;
        m_skip_eol = false;
    }
    return static_cast<unsigned char>(c);
}

void Tokenizer::SkipSpaces()
{
    while (Good() && IsWhitespace(m_buffer->sgetc()))
        TakeChar();
}

// Adds bytes to the token's text until the waiting byte is the stop byte or the input ends.
void Tokenizer::ReadUntil(int stop)
{
    // The stop byte stays unread: "=" then begins the value token and ";" becomes a token of its
    // own.
    while (Good() && m_buffer->sgetc() != stop)
        m_text += static_cast<wchar_t>(TakeChar());
}

// The rest of a "//" comment line, through its LF, read straight from the stream.
void Tokenizer::SkipLine()
{
    StreamEntry& entry = m_stream_stack.back();
    // The first byte taken is the comment's second slash. This bypasses TakeChar, so line and
    // column are set by hand afterwards. A CR alone does not end the comment.
    for (int c = m_buffer->sbumpc(); c != Eof && c != '\n'; c = m_buffer->sbumpc()) {
    }
    ++entry.line;
    entry.column = 1;
}

void Tokenizer::ReadToken(Token& token)
{
    for (;;) {
        SkipSpaces();
        token.text.clear();
        if (!Good()) {
            token.type = Token::type_eof;
            token.line = -1;
            return;
        }
        const StreamEntry& entry = m_stream_stack.back();
        // The position is copied before any byte is taken, since reading on may pop this stream's
        // entry and leave the reference dangling.
        token.stream = entry.name;
        token.line = entry.line;
        token.column = entry.column;

        const unsigned char first = GetNextChar();
        m_text.clear();
        m_text += static_cast<wchar_t>(first);
        switch (first) {
        case '{':
            token.type = Token::type_enter_section;
            break;
        case '}':
            token.type = Token::type_leave_section;
            break;
        case ';':
            token.type = Token::type_semicolon;
            break;
        case '=':
            token.type = Token::type_entry_value;
            m_text.clear();
            // Everything up to ";" belongs to the value, including spaces, line breaks, braces and
            // comment marks.
            ReadUntil(';');
            break;
        case '[': {
            token.type = Token::type_section_name;
            m_text.clear();
            bool closed = false;
            while (Good()) {
                unsigned char c = GetNextChar();
                if (c == ']') {
                    closed = true;
                    break;
                }
                // The byte after a backslash is taken literally, so "[a\]b]" gives the name "a]b".
                if (c == '\\') {
                    if (!Good())
                        break;
                    c = GetNextChar();
                } else if (c == 0) {
                    c = ' ';
                }
                m_text += static_cast<wchar_t>(c);
            }
            // The text is set before the error is reported because the message quotes it. An
            // unclosed name is still returned as a section name.
            token.text.assign(m_text.data(), m_text.size());
            if (!closed)
                ReportError(token, "Quotes not closed before end of file");
            return;
        }
        case '/':
            if (Good() && PeekNextChar() == '/') {
                SkipLine();
                continue;
            }
            if (Good() && PeekNextChar() == '*') {
                unsigned char last = GetNextChar();
                while (Good()) {
                    if (last == '*' && PeekNextChar() == '/') {
                        GetNextChar();
                        break;
                    }
                    last = GetNextChar();
                }
                continue;
            }
            [[fallthrough]];
        default:
            token.type = Token::type_entry_name;
            // The first byte is already in m_text, a lone "/" included; whatever precedes "="
            // joins it, even line breaks.
            ReadUntil('=');
            break;
        }
        token.text.assign(m_text.data(), m_text.size());
        return;
    }
}
