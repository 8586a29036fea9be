/*
 * Turns bytes into Base64 text, taking three bytes at a time as one 24-bit number and writing it
 * as four 6-bit digits.
 */
#include "core/base64.h"

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

wxString Base64Encode(const unsigned char* data, unsigned int length)
{
    std::string out;
    // The exact final size, with the groups rounded up: 4 bytes give (4 + 2) / 3 * 4 = 8
    // characters.
    out.reserve((length + 2) / 3 * 4);
    unsigned int i = 0;
    for (; i + 3 <= length; i += 3) {
        const unsigned int v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One byte fills two digits, the second padded with zero bits: "M" gives "TQ==". Two bytes
    // fill three: "Ma" gives "TWE=".
    if (length - i == 1) {
        const unsigned int v = data[i] << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (length - i == 2) {
        const unsigned int v = (data[i] << 16) | (data[i + 1] << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return wxString::FromAscii(out.c_str());
}
